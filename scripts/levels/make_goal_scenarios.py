#!/usr/bin/env python3
"""Writes the goal-zone scenarios of levels 2 to 8."""
import os
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "tests", "scenarios")

# level: vehicle, wait, first-frame expectations, LateStart expectations, intro (seconds, before, after),
#        step-1 expectations (object, active) / ("renderer", object)
L = {
    2: dict(vehicle="Car", wait=9,
            first=[("PlayerCamera", False), ("LevelCanvas/CarControl", False), ("LevelCanvas/HeliControlls", False),
                   ("LevelCanvas/ShipControlls", False), ("Intro/StartAnimation", False),
                   ("Intro/AnimationCamera", True), ("Intro/Police", True),
                   ("Ending/AnimatedCar", False), ("Ending/EndAnimatedCamera", False), ("Ending/Police", False)],
            late=[("Intro/StartAnimation", True)],
            intro=(6, [("PlayerCamera", False), ("LevelCanvas/CarControl", False), ("Intro/AnimationCamera", True),
                       ("Intro/Police", True)],
                   [("PlayerCamera", True), ("LevelCanvas/CarControl", True), ("Intro/AnimationCamera", False),
                    ("Intro/Police", False), ("Intro/StartAnimation", True)]),
            step1=[("PlayerCamera", False), ("LevelCanvas/CarControl", False), ("Car", False),
                   ("Ending/EndAnimatedCamera", True), ("Ending/AnimatedCar", True), ("Ending/Police", True),
                   ("FinishPoint", True), ("renderer", "FinishPoint")]),
    3: dict(vehicle="Car", wait=10,
            first=[("PlayerCamera", False), ("LevelCanvas/CarControls", False), ("AnmationCamera", True),
                   ("LevelCanvas/HeliControlls", False), ("LevelCanvas/ShipControlls", False),
                   ("StartAnimation", False), ("EndAnimation", False)],
            late=[("StartAnimation", True)],
            intro=(6, [("PlayerCamera", False), ("AnmationCamera", True)],
                   [("AnmationCamera", False), ("PlayerCamera", True), ("LevelCanvas/CarControls", True),
                    ("StartAnimation", True)]),
            step1=[("PlayerCamera", False), ("Car", False), ("LevelCanvas/CarControls", False),
                   ("EndAnimation", True)]),
    4: dict(vehicle="Car", wait=12,
            first=[("PlayerCamera", False), ("LevelCanvas/CarControls", False), ("LevelCanvas/HeliControlls", False),
                   ("LevelCanvas/ShipControlls", False), ("StatingAnimation", True), ("EndAnimation", False)],
            late=[("StatingAnimation", True)],
            intro=(10, [("PlayerCamera", False), ("LevelCanvas/CarControls", False)],
                   [("StatingAnimation", False), ("LevelCanvas/CarControls", True), ("PlayerCamera", True)]),
            step1=[("PlayerCamera", False), ("Car", False), ("LevelCanvas/CarControls", False),
                   ("EndAnimation", True), ("FinishPoint", True), ("renderer", "FinishPoint")]),
    5: dict(vehicle="Ship", wait=15,
            first=[("LevelCanvas/CarControlls", False), ("LevelCanvas/HeliControlls", False),
                   ("LevelCanvas/ShipControlls", False), ("Animation", False), ("PlayerCamera", True)],
            late=[("LevelCanvas/ShipControlls", True)], intro=None,
            step1=[("PlayerCamera", False), ("Ship", False), ("LevelCanvas/ShipControlls", False),
                   ("Animation", True)]),
    7: dict(vehicle="Heli", wait=14,
            first=[("LevelCanvas/CarControlls", False), ("LevelCanvas/ShipControlls", False),
                   ("LevelCanvas/HeliControlls", False), ("EndAnimation", False), ("PlayerCamera", True)],
            late=[("LevelCanvas/HeliControlls", True), ("LevelCanvas/HeliControlls/HelijOystick", False)],
            intro=None,
            step1=[("Heli", False), ("LevelCanvas/HeliControlls", False), ("EndAnimation", True),
                   ("PlayerCamera", False), ("FinishPoint", True), ("renderer", "FinishPoint")]),
    8: dict(vehicle="Bus", wait=10,
            first=[("LevelCanvas/HeliControlls", False), ("LevelCanvas/ShipControlls", False),
                   ("LevelCanvas/CarControlls", False), ("EndingAnimation", False), ("PlayerCamera", True)],
            late=[("LevelCanvas/CarControlls", True)], intro=None,
            step1=[("PlayerCamera", False), ("Bus", False), ("LevelCanvas/CarControlls", False),
                   ("EndingAnimation", True), ("Finishpoint", True), ("renderer", "Finishpoint")]),
}
L[6] = dict(L[5])

NAMES = {2: "Level_2.Parking", 3: "Level_3.PArking", 4: "Level_4.Parking", 5: "Level_5.Parking",
         6: "Level_6.Parking", 7: "Level_7.Parking", 8: "Level_8.Parking"}


def expects(n, items):
    out = []
    for o, v in items:
        if o == "renderer":
            out.append(f"expect enabled /Levels/Level{n}/{v} renderer false")
        else:
            out.append(f"expect active /Levels/Level{n}/{o} {'true' if v else 'false'}")
    return out


def scenario(n, d):
    R = f"/Levels/Level{n}"
    W = d["wait"]
    veh = f"{R}/{d['vehicle']}"
    lines = [f"# Level {n}: the mission button starts the countdown once, the goal zone ({NAMES[n]}) takes the",
             f"# vehicle out of play, waits {W} s of game time and completes the level; a crate is not the player;",
             "# a countdown that ends during the wait refuses the completion.",
             f"prefs level {n}", f"prefs levelUnlock {n}", "start GamePlay", "frames 2",
             f"expect active {R} true"]
    lines += expects(n, d["first"])
    lines += ["", "# Only the first click starts the countdown.", "expect field GameManager.timer false",
              f"click {R}/LevelCanvas/MissionButton", "expect field GameManager.timer true",
              "expect field GameManager.m_leftTime 120"]
    lines += expects(n, d["late"])
    lines += ["advance 2", f"click {R}/LevelCanvas/MissionButton", "expect field GameManager.m_leftTime 118~0.1"]
    if d["intro"]:
        secs, before, after = d["intro"]
        lines += ["", f"# The intro ends {secs} s after it began."]
        lines += [f"advance {secs - 2 - 0.6:g}"] + expects(n, before) + ["advance 1"] + expects(n, after)
    lines += ["", "# Something that is not the player changes nothing.",
              f"place {R}/Crate at {R}/Parking", "frames 20", f"expect active {veh} true",
              f"expect active {R}/MiniMap true", f"place {R}/Crate {40 * (n - 1)} -5 0"]
    lines += ["", "# The player's vehicle reaches the goal.", f"place {veh} at {R}/Parking", "frames 2"]
    lines += expects(n, d["step1"])
    lines += [f"advance {W - 1:g}", 'expect no-log "Level Complete Fun"',
              "# The wait stands still while the game is paused.", "call GameManager.btn_pause", "expect timescale 0",
              "advance 3", 'expect no-log "Level Complete Fun"', "call GameManager.btn_resume", "advance 1.5",
              'expect log "Level Complete Fun"', f"expect active {R}/MiniMap false",
              "expect active /Canvas/pnLevelComplete true", f"expect prefs levelUnlock {n + 1}"]
    return "\n".join(lines) + "\n"


def timeout(n, d):
    R = f"/Levels/Level{n}"
    W = d["wait"]
    veh = f"{R}/{d['vehicle']}"
    lines = [f"# Level {n}: the countdown runs out during the goal zone's {W}-second wait: game over, and the",
             "# completion that follows is refused; the minimap still goes off.",
             f"prefs level {n}", f"prefs levelUnlock {n}", "start GamePlay", "frames 2", f"click {R}/LevelCanvas/MissionButton", "set GameManager.m_leftTime 2",
              f"place {veh} at {R}/Parking", "frames 2", f"expect active {veh} false", f"advance {W + 0.5:g}",
              'expect log "Game Over Fun"', "expect active /Canvas/pnGameOver true",
              "expect active /Canvas/pnLevelComplete false", f"expect active {R}/MiniMap false",
              f"expect prefs levelUnlock {n}"]
    return "\n".join(lines) + "\n"


for n, d in L.items():
    with open(f"{OUT}/level{n}_goal.play", "w") as f:
        f.write(scenario(n, d))
    with open(f"{OUT}/level{n}_timeout.play", "w") as f:
        f.write(timeout(n, d))
