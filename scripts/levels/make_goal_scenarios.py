#!/usr/bin/env python3
"""Writes the goal-zone scenarios of levels 2 to 8 (tests/scenarios/levelN_goal.play and
levelN_timeout.play); the sniper levels 4 and 5 have no goal zone in play, level 7's opens only after
its course, and levels 2, 6 and 8 have none in their scenes (the level table's "inPlay": false). Also the countdown scenarios of levels 1 and 7 (levelN_countdown.play),
which share one shape."""
import generated
import level_table
from level_table import LEVELS


# What the scene itself holds at the start (objects the level's first frame does not switch), and
# what the intro leaves as it was; the rest comes from the level table.
HELD_BY_SCENE = {
    2: [("Intro/AnimationCamera", True), ("Intro/Police", True)],
    3: [("EndAnimation", False)],
    4: [("StatingAnimation", True), ("EndAnimation", False)],
    5: [("LevelCanvas/ShipControlls", False), ("PlayerCamera", True)],
    7: [("LevelCanvas/HeliControlls", False), ("PlayerCamera", True)],
    8: [("LevelCanvas/CarControlls", False), ("PlayerCamera", True)],
}
HELD_BY_SCENE[6] = HELD_BY_SCENE[5]
# Level 7's joystick stays hidden when the controls come on, until the first climb.
AFTER_LATE_START = {7: [("LevelCanvas/HeliControlls/HelijOystick", False)]}


def states(part, key, fields=None):
    """(object path below the level root, active) for a list of switches of the table; a hidden
    marker stays active with its renderer off."""
    fields = fields or part["fields"]
    out = []
    for field, turn in level_table.switches(part, key):
        out.append((fields[field], turn != "off"))
        if turn == "hidden":
            out.append(("renderer", fields[field]))
    return out


def facts(n):
    """The scenario's expectations of level n, from the level table."""
    script, zone = LEVELS[n]["script"], LEVELS[n]["zone"]
    d = dict(zone=zone["type"], vehicle=zone["fields"][zone["vehicle"]], wait=zone["wait"],
             first=states(script, "firstFrame") + states(zone, "firstFrame") + HELD_BY_SCENE.get(n, []),
             late=states(script, "lateStart") + AFTER_LATE_START.get(n, []), intro=None,
             step1=states(zone, "closing"))
    intro = script.get("intro")
    if intro:
        after = states(intro, "after", script["fields"])
        switched = {o for o, _ in after}
        # What the mission button switched on holds after the intro, unless the intro switches it.
        kept = [(o, v) for o, v in d["late"] if o not in switched]
        d["intro"] = (intro["wait"], [(o, not v) for o, v in after], after + kept)
    return d


# The sniper levels are won by shooting their soldiers; their goal zones are out of play.
SNIPER_LEVELS = (4, 5)
# Level 7's pad zone opens only with the course's last gate, which completes the level first; the
# course scenarios (level7_mission, level7_flight) play it.
COURSE_LEVELS = (7,)
L = {n: facts(n) for n in range(2, 9) if n not in SNIPER_LEVELS + COURSE_LEVELS and level_table.zone_in_play(n)}

# Levels whose 120 s countdown runs while the player heads for an objective that completes at once:
# what the objective is, how the player gets ready, and the steps that reach it (after the countdown).
COUNTDOWN = {
    1: ("the bay", ["place /Levels/Level1/Player -2.5 0.02 -1", "frames 1", "call VehicleEntry.GetIn"],
        ["place /Levels/Level1/Car at /Levels/Level1/Parking", "frames 3"]),
    7: ("the course's last gate", [],
        [step for k in range(1, 12) for step in (f"place /Levels/Level7/Heli at /Levels/Level7/Gate{k}", "frames 3")] +
        ["place /Levels/Level7/Heli at /Levels/Level7/PadBeacon", "frames 3"]),
}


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
    lines = [f"# Level {n}: the mission button starts the countdown once, the goal zone ({d['zone']}) takes the",
             f"# vehicle out of play, waits {W} s of game time and completes the level; a crate is not the player;",
             "# a countdown that ends during the wait refuses the completion.",
             f"prefs level {n}", f"prefs levelUnlock {n}", "start GamePlay", "frames 2",
             "call MissionUI.btnCloseBriefing",
             f"expect active {R} true"]
    lines += expects(n, d["first"])
    lines += ["", "# The first click starts the countdown, and the button leaves the screen.",
              "expect field GameManager.timer false",
              f"click {R}/LevelCanvas/MissionButton", "expect field GameManager.timer true",
              "expect field GameManager.m_leftTime 120", f"expect active {R}/LevelCanvas/MissionButton false"]
    lines += expects(n, d["late"])
    lines += ["advance 2", "expect field GameManager.m_leftTime 118~0.1"]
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
             f"prefs level {n}", f"prefs levelUnlock {n}", "start GamePlay", "frames 2",
             "call MissionUI.btnCloseBriefing",
             f"click {R}/LevelCanvas/MissionButton", "set GameManager.m_leftTime 2",
              f"place {veh} at {R}/Parking", "frames 2", f"expect active {veh} false", f"advance {W + 0.5:g}",
              'expect log "Game Over Fun"', "expect active /Canvas/pnGameOver true",
              "expect active /Canvas/pnLevelComplete false", f"expect active {R}/MiniMap false",
              f"expect prefs levelUnlock {n}"]
    return "\n".join(lines) + "\n"


def countdown(n, objective, ready, reach):
    R = f"/Levels/Level{n}"
    lines = [f"# Level {n}: the countdown runs out before {objective}: game over at 120 s, and reaching it",
             "# afterwards completes nothing; the level stays locked.",
             f"prefs level {n}", f"prefs levelUnlock {n}", "start GamePlay", "frames 2",
             "call MissionUI.btnCloseBriefing"] + ready + [
             f"click {R}/LevelCanvas/MissionButton", "advance 119.5", 'expect no-log "Game Over Fun"',
             "advance 1", 'expect log "Game Over Fun"', "expect active /Canvas/pnGameOver true"] + reach + [
             "advance 2", "expect active /Canvas/pnLevelComplete false", f"expect prefs levelUnlock {n}"]
    return "\n".join(lines) + "\n"


def generate(out):
    for n, d in L.items():
        generated.write_play(out, f"tests/scenarios/level{n}_goal.play", scenario(n, d), __file__)
        generated.write_play(out, f"tests/scenarios/level{n}_timeout.play", timeout(n, d), __file__)
    for n, (objective, ready, reach) in COUNTDOWN.items():
        generated.write_play(out, f"tests/scenarios/level{n}_countdown.play", countdown(n, objective, ready, reach),
                             __file__)


if __name__ == "__main__":
    generate(generated.output_folder(__doc__))
