#!/usr/bin/env python3
"""Checks every #include in src/ against the allowed edges between folders, so that an upward
include (the ads manager reaching into the play controller, the engine into the game) fails.

- A game subsystem (flow, levels, drone, monetisation; its sub-folders, such as levels/vehicles/plane,
  are part of it) includes its own headers, the platform's doorway headers (src/platform/*.h) and the
  subsystems it uses (--uses, the table CMakeLists.txt links by), and from the system only standard
  headers (no Bullet, GL, curl, pugixml...).
- src/app, the composition root, may include everything but the window face: the window's own
  folders (src/platform/window, src/app/window, the libraries `platform_window` and `app_window`)
  are for the game programs (src/app/main.cpp, the browser's src/app/web) and the window face alone, so the headless library
  `app` and everything under it link no window, GL or sound library.
- The doorway headers lead into the platform's folders (not the window's); src/platform/engine
  includes only itself; every other platform folder (ads, http, input, ...) its doorway headers and
  the engine; src/platform/window every platform folder.
- Only src/platform/window includes the window's third-party headers (GLFW, GL, Dear ImGui, OpenAL).
"""
import argparse
import os
import re
import sys
import tempfile

GAME = ["flow", "levels", "drone", "monetisation"]
WINDOW = ["platform/window", "app/window"]
WINDOW_HEADERS = ("GL/", "GLES3/", "GLFW/", "epoxy/", "imgui", "backends/imgui", "AL/")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def unit(path):
    """The folder a file under src/ belongs to: "levels", "platform" (the doorway headers),
    "platform/engine"."""
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    if path == "app/main.cpp" or (parts[0] == "app" and len(parts) > 2 and parts[1] in ("window", "web")):
        return "app/window"  # the game program (the desktop's and the browser's) links the window face
    return parts[0]


def allowed(source, target, uses):
    if source == target or source == "app/window":
        return True
    if target in WINDOW:
        return False
    if source in ("app", "platform/window"):
        return True
    if source in GAME:
        return target == "platform" or target in uses.get(source, [])
    if source == "platform":
        return target.startswith("platform/")
    if source == "platform/engine":
        return False
    return target in ("platform", "platform/engine")


def standard_header(name):
    return "/" not in name and "." not in name


def faults(src, uses):
    out = []
    for root, _, files in os.walk(src):
        for f in sorted(files):
            if not f.endswith((".h", ".hpp", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(root, f), src).replace(os.sep, "/")
            source = unit(path)
            with open(os.path.join(root, f), encoding="utf-8") as text:
                for number, line in enumerate(text, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    kind, name = m.groups()
                    where = f"src/{path}:{number}: {line.strip()}"
                    if kind == '"':
                        target = unit(name)
                        if target not in GAME + WINDOW + ["app", "platform"] and not target.startswith("platform/"):
                            out.append(f"{where}: not a path from src/")
                        elif not allowed(source, target, uses):
                            out.append(f"{where}: {source} may not include {target}")
                    elif source in GAME and not standard_header(name):
                        out.append(f"{where}: game code reaches third-party headers only through src/platform")
                    elif name.startswith(WINDOW_HEADERS) and source != "platform/window":
                        out.append(f"{where}: only src/platform/window uses the window's libraries")
    return out


def selftest():
    """A small tree with one fault of each kind, and a clean file, must give exactly those faults."""
    files = {
        "flow/menu.cpp": '#include "levels/goal.h"\n#include "platform/engine.h"\n#include <vector>\n',
        "levels/goal.h": '#include "flow/menu.h"\n#include "platform/engine/registry.h"\n',
        "drone/body.cpp": "#include <btBulletDynamicsCommon.h>\n",
        "levels/vehicles/plane/wing.cpp": '#include "levels/missions/goal.h"\n#include "monetisation/ads.h"\n',
        "platform/engine/world.cpp": '#include "platform/engine/object.h"\n#include "platform/http.h"\n',
        "app/game.cpp": '#include "levels/goal.h"\n#include "platform/engine/render/window.h"\n',
        "app/scenario.cpp": '#include "platform/window/render_module.h"\n',
        "app/main.cpp": '#include "platform/window/render_module.h"\n#include "app/window/face.h"\n',
        "app/window/face.cpp": '#include "platform/window/render_module.h"\n',
        "platform/http/client.cpp": '#include <GLFW/glfw3.h>\n',
        "platform/window/gl.cpp": '#include <epoxy/gl.h>\n#include "platform/input.h"\n#include "platform/engine/log.h"\n',
    }
    with tempfile.TemporaryDirectory() as src:
        for name, text in files.items():
            os.makedirs(os.path.join(src, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(src, name), "w") as f:
                f.write(text)
        found = faults(src, {"levels": ["flow"]})
    expected = ["src/app/scenario.cpp:1", "src/drone/body.cpp:1", "src/flow/menu.cpp:1", "src/levels/goal.h:2", "src/levels/vehicles/plane/wing.cpp:2",
                "src/platform/engine/world.cpp:2", "src/platform/http/client.cpp:1"]
    got = sorted(f.split(": ")[0] for f in found)
    if got != expected:
        print("the check itself is wrong: expected faults at", expected, "got:")
        print("\n".join(found))
        return 1
    print("the check finds an upward include, a bypassed doorway, a third-party header and the window reached headless")
    return 0


def main():
    args = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    args.add_argument("--src", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src"))
    args.add_argument("--uses", nargs="*", default=[], metavar="SUB=USED,USED",
                      help="the subsystems each game subsystem uses, as CMakeLists.txt links them")
    args.add_argument("--selftest", action="store_true")
    a = args.parse_args()
    if a.selftest:
        return selftest()
    uses = {}
    for entry in a.uses:
        sub, _, used = entry.partition("=")
        uses[sub] = [u for u in used.split(",") if u]
    found = faults(a.src, uses)
    for f in found:
        print(f)
    if found:
        print(f"{len(found)} include(s) outside the allowed folder edges (see docs/architecture.md)")
        return 1
    print("every include follows the allowed folder edges")
    return 0


if __name__ == "__main__":
    sys.exit(main())
