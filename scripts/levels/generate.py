#!/usr/bin/env python3
"""Writes every generated file of the repository: the level roots of the gameplay scene and their
animation clips, the extra scenes and the main menu's way to them, the settings screen, the player's yard, the goal,
countdown and mission scenarios of the levels, and the HUD's icons. Run it after changing a generator or
scripts/levels/level_table.json, and commit what it writes.

    scripts/levels/generate.py [--out DIR] [--record [--game GAME]]

--out DIR writes the same paths below DIR instead of the repository (levels/generated_files compares
such a run with the committed files). The levels' good runs are recorded by playing the game, which
takes minutes a level: only --record records them again."""
import argparse
import os
import sys

sys.dont_write_bytecode = True
import generated  # noqa: E402

# Each writes its files at their repository paths below the folder it is given.
GENERATORS = ["make_level_scenes", "make_extra_scenes", "make_settings_screen", "make_player_yard",
              "make_goal_scenarios", "make_mission_scenarios", "make_ui_icons"]
RECORDER = "record_good_runs"


def main():
    args = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    args.add_argument("--out", default=generated.ROOT, help="write below DIR instead of the repository")
    args.add_argument("--record", action="store_true", help="also record the good runs again (minutes a level)")
    args.add_argument("--game", default=os.path.join(generated.ROOT, "build", "ci", "mission120"),
                      help="the game the good runs are recorded with")
    a = args.parse_args()
    for name in GENERATORS:
        __import__(name).generate(a.out)
    if a.record:
        __import__(RECORDER).record(a.game, a.out)


if __name__ == "__main__":
    main()
