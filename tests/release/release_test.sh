#!/usr/bin/env bash
# The desktop release, as a packager and a player meet it:
#   install BUILD_DIR SCENARIO   cmake --install into a temporary prefix, then play SCENARIO with the
#                                installed game from another folder (and check it reads the
#                                installed content, not the source tree's)
#   deb BUILD_DIR SCENARIO       cpack's .deb files pass lintian, the desktop entry and the AppStream
#                                metadata validate, and the game unpacked from them plays SCENARIO
#   manpage BINARY MANPAGE       every option --help lists is in the manual page
set -euo pipefail
what=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

plays_from_elsewhere() {  # ROOT_PREFIX SCENARIO
    local game=$1/games/mission120
    [ -x "$game" ] || { echo "no game at $game"; exit 1; }
    mkdir -p "$work/elsewhere"
    (cd "$work/elsewhere" && "$game" --headless --scenario "$2") || { echo "the installed game failed $2"; exit 1; }
    # Without its installed scenes the game must fail naming the installed folder: the run above did
    # not fall back on the source tree.
    rm "$1/share/mission120/scenes/MainMenu.json"
    if out=$(cd "$work/elsewhere" && "$game" --headless --scene MainMenu --frames 1 2>&1); then
        echo "the installed game started without its installed main menu"; exit 1
    fi
    grep -q "$1/share/mission120" <<<"$out" || { echo "the error does not name the installed content: $out"; exit 1; }
}

case "$what" in
install)
    cmake --install "$2" --prefix "$work/prefix" >/dev/null
    for f in share/applications/com.mission120.game.desktop share/metainfo/com.mission120.game.metainfo.xml \
             share/man/man6/mission120.6.gz share/icons/hicolor/16x16/apps/mission120.png \
             share/icons/hicolor/512x512/apps/mission120.png share/doc/mission120/copyright; do
        [ -f "$work/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
    done
    plays_from_elsewhere "$work/prefix" "$3"
    ;;
deb)
    cpack --config "$2/CPackConfig.cmake" -B "$work/packages" >/dev/null
    debs=("$work"/packages/*.deb)
    [ ${#debs[@]} -eq 2 ] || { echo "expected the game and its data package, got: ${debs[*]}"; exit 1; }
    # lintian exits non-zero on errors; warnings are printed for the log.
    lintian --fail-on error --tag-display-limit 0 "${debs[@]}" 2>&1 | grep -v "root privileges" || true
    lintian --fail-on error "${debs[@]}" >/dev/null 2>&1 || { echo "lintian reports errors"; exit 1; }
    for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$work/root"; done
    desktop-file-validate "$work/root/usr/share/applications/com.mission120.game.desktop"
    appstreamcli validate --no-net "$work/root/usr/share/metainfo/com.mission120.game.metainfo.xml"
    plays_from_elsewhere "$work/root/usr" "$3"
    ;;
manpage)
    missing=0
    for option in $("$2" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
        escaped=${option//-/\\\\-}
        grep -qE -- "^\.B[IR]? $escaped( |\"|$)|^\.BR .*$escaped" "$3" || { echo "the manual page lacks $option"; missing=1; }
    done
    exit $missing
    ;;
*)
    echo "usage: release_test.sh install|deb|manpage ..."; exit 2 ;;
esac
