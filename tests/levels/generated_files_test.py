#!/usr/bin/env python3
"""The committed level scenes, animation clips and goal scenarios are what the generators write:
runs both into a temporary folder and compares file by file. After a deliberate change to a
generator or to scripts/levels/level_table.json, run the generator (without arguments) and commit
what it writes."""
import difflib
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
LEVELS = os.path.join(ROOT, "scripts", "levels")

# (generator, its output option, the committed folder)
RUNS = [
    ("make_level_scenes.py", "--scenes", os.path.join(ROOT, "content", "scenes", "GamePlay")),
    ("make_level_scenes.py", "--animations", os.path.join(ROOT, "content", "animations")),
    ("make_goal_scenarios.py", "--scenarios", os.path.join(ROOT, "tests", "scenarios")),
    ("make_mission_scenarios.py", "--scenarios", os.path.join(ROOT, "tests", "scenarios")),
]


def generate(tmp):
    """Runs each generator once with every output option it takes aimed into `tmp`."""
    outputs = {}
    for script, option, _ in RUNS:
        outputs.setdefault(script, []).extend([option, os.path.join(tmp, script, option.lstrip("-"))])
    for script, args in outputs.items():
        for i in range(1, len(args), 2):
            os.makedirs(args[i])
        subprocess.run([sys.executable, os.path.join(LEVELS, script)] + args, check=True, cwd=tmp,
                       env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))


def compare(tmp):
    faults = []
    for script, option, committed in RUNS:
        fresh = os.path.join(tmp, script, option.lstrip("-"))
        names = sorted(os.listdir(fresh))
        if not names:
            faults.append(f"{script} {option} wrote nothing")
        for name in names:
            theirs = os.path.join(committed, name)
            with open(os.path.join(fresh, name)) as f:
                new = f.readlines()
            old = []
            if os.path.exists(theirs):
                with open(theirs) as f:
                    old = f.readlines()
            if new != old:
                rel = os.path.relpath(theirs, ROOT)
                diff = list(difflib.unified_diff(old, new, rel, f"{script} {option}"))
                faults.append(f"{rel} differs from what {script} writes:\n" + "".join(diff[:40]))
    # Nothing may land beside the folders the generators were given.
    stray = sorted(set(os.listdir(tmp)) - {script for script, _, _ in RUNS})
    if stray:
        faults.append(f"the generators wrote outside their output folders: {stray}")
    return faults


def main():
    with tempfile.TemporaryDirectory() as tmp:
        generate(tmp)
        faults = compare(tmp)
    for fault in faults:
        print(fault)
    if faults:
        print("regenerate with: python3 scripts/levels/make_level_scenes.py && "
              "python3 scripts/levels/make_goal_scenarios.py && python3 scripts/levels/make_mission_scenarios.py")
        return 1
    print("the level scenes, clips and goal scenarios match their generators")
    return 0


if __name__ == "__main__":
    sys.exit(main())
