#!/usr/bin/env python3
"""scripts/play builds only the game and needs only the packages it lists: the "play" preset, configured
in a folder of its own, has no test, benchmark or fuzz target, the game program is made from nothing
under tests/, bench/, fuzz/ or tools/, and every library, header folder and data file the configured
build uses belongs to a Debian package listed in scripts/packages.d/game/ (so a fresh machine that ran
`scripts/setup game` builds it)."""
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GAME_LISTS = os.path.join(ROOT, "scripts", "packages.d", "game")


def configure_preset(name, presets=None):
    """A configure preset with what it inherits: its generator and cache variables."""
    if presets is None:
        with open(os.path.join(ROOT, "CMakePresets.json")) as f:
            presets = {p["name"]: p for p in json.load(f)["configurePresets"]}
    preset = presets[name]
    base = configure_preset(preset["inherits"], presets) if "inherits" in preset else {"cacheVariables": {}}
    return {"generator": preset.get("generator", base.get("generator")),
            "cacheVariables": dict(base["cacheVariables"], **preset.get("cacheVariables", {}))}


def listed_packages():
    names = set()
    for path in glob.glob(os.path.join(GAME_LISTS, "*.txt")):
        with open(path) as f:
            for line in f:
                names.update(line.split("#", 1)[0].split())
    return names


def used_paths(build):
    """What the configured build takes from the system: found packages, libraries, header folders, and
    the files its compile definitions name."""
    paths = set()
    with open(os.path.join(build, "CMakeCache.txt")) as f:
        for line in f:
            m = re.match(r"([A-Za-z0-9_]+):(PATH|FILEPATH|INTERNAL)=(.*)$", line.strip())
            if not m:
                continue
            key, _, value = m.groups()
            if key.endswith("_DIR") or key.startswith("pkgcfg_lib_") or key.endswith("_INCLUDE_DIRS"):
                paths.update(p for p in value.split(";") if p.startswith("/usr/"))
    with open(os.path.join(build, "compile_commands.json")) as f:
        for entry in json.load(f):
            paths.update(re.findall(r'="?\\?"(/usr/[^"\\]+)\\?"', entry["command"]))
    return sorted(p for p in paths if os.path.exists(p))


def owners(path):
    out = subprocess.run(["dpkg", "-S", path], capture_output=True, text=True).stdout
    found = set()
    for line in out.splitlines():
        if ": " in line:
            found.update(p.strip().split(":")[0] for p in line.split(": ", 1)[0].split(","))
    return found


def main():
    faults = []
    play = configure_preset("play")
    with tempfile.TemporaryDirectory(prefix="mission120-play-") as build:
        configure = ["cmake", "-S", ROOT, "-B", build, "-G", play["generator"], "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"]
        configure += [f"-D{k}={v}" for k, v in play["cacheVariables"].items()]
        done = subprocess.run(configure, capture_output=True, text=True)
        if done.returncode != 0:
            print("the play preset does not configure:\n" + done.stdout + done.stderr)
            return 1
        targets = subprocess.run(["ninja", "-C", build, "-t", "targets", "all"], capture_output=True,
                                 text=True, check=True).stdout
        for name in re.findall(r"^([^:\s]+): ", targets, re.M):
            base = os.path.basename(name)
            if re.fullmatch(r"(test|fuzz)_\w+|\w+_bench", base):
                faults.append(f"the play build holds the target {name}")
        inputs = subprocess.run(["ninja", "-C", build, "-t", "inputs", "mission120"], capture_output=True,
                                text=True, check=True).stdout.split()
        for path in inputs:
            rel = os.path.relpath(os.path.join(build, path), ROOT)
            if rel.split(os.sep)[0] in ("tests", "bench", "fuzz", "tools"):
                faults.append(f"the game is built from {rel}")
        listed = listed_packages()
        for path in used_paths(build):
            found = owners(path)
            if not found & listed:
                faults.append(f"the game's build uses {path} ({', '.join(sorted(found)) or 'no package'}),"
                              f" which no list in scripts/packages.d/game/ names")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
