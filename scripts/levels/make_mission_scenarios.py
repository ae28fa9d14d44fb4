#!/usr/bin/env python3
"""Writes the ways to lose the missions of levels 2, 3, 6 and 8 (tests/scenarios/levelN_fail_WHY.play).
Every one plays the same shape: the level opens, the briefing closes, the mission button starts the
countdown, the player does part of the mission, and the level ends in game over without a completion;
the rows say what the player does and what else shows the loss. The runs that win are recorded by
record_good_runs.py."""
import generated

# The game-over panel says why: here, the level's 120-second countdown ran out.
COUNTDOWN_OUT = 'expect text /Canvas/pnGameOver/Reason "Out of time: the countdown ran out."'

# (level, why, what it shows, the player's part, the wait, what else holds at the end)
FAILS = [
    (2, "clock", "the getaway car not caught within the 30-second mission clock, which starts when the intro "
     "hands over the car, gets away",
     ["advance 36.9", 'expect text /Levels/Level2/LevelCanvas/MissionClock/txtTimer "1"', 'expect no-log "Game Over Fun"'],
     0.2, ['expect text /Levels/Level2/LevelCanvas/MissionClock/txtTimer "0"',
           "expect field /Levels/Level2/Getaway.caught false", "expect field GameManager.m_leftTime 83~0.5",
           'expect text /Canvas/pnGameOver/Reason "The getaway car escaped: the 30-second clock ran out."',
           'expect text /Canvas/pnGameOver/TimeLeft "Mission clock 0:00"']),
    (3, "seen", "the car driven up the road's watched half is seen by the guard there",
     ["advance 6.2", "place /Levels/Level3/Car 83 0.8 20", "axis Throttle 1", "advance 1", 'expect no-log "Detected"'],
     3, ['expect log "Detected"', 'expect text /Canvas/pnGameOver/Reason "You were seen by a guard or a searchlight."']),
    (3, "clock", "the goal not reached within the countdown: the car waits in the dark half of a street",
     ["advance 6.2", "place /Levels/Level3/Car 100 0.8 203", "advance 100", 'expect no-log "Game Over Fun"'],
     14, ['expect no-log "Detected"', COUNTDOWN_OUT, 'expect text /Canvas/pnGameOver/TimeLeft "Time left 0:00"']),
    (6, "blast", "a ship still beside the pier when the bomb goes off is caught in the blast",
     ["place /Levels/Level6/Ship 220 0.3 755", "frames 2", "click /Levels/Level6/LevelCanvas/PlantBomb"],
     19.2, ["expect active /Levels/Level6/LevelCanvas/pnBlood true",
            'expect text /Canvas/pnGameOver/Reason "You were too close to the blast."']),
    (6, "clock", "the bomb still on board when the countdown runs out",
     ["place /Levels/Level6/Ship 228 0.3 720", "frames 2", "expect active /Levels/Level6/LevelCanvas/PlantBomb false",
      "advance 110", 'expect no-log "Game Over Fun"'],
     10.5, ["expect active /Levels/Level6/Ship/_Time_Bomb true", "expect active /Levels/Level6/LevelCanvas/pnBlood false",
            COUNTDOWN_OUT]),
    (8, "clock", "a prisoner still waiting at the third stop when the countdown runs out",
     ["place /Levels/Level8/Bus 276 1.1 200", "advance 3", "expect active /Levels/Level8/Bus/PrisonerSitting1 true",
      "place /Levels/Level8/Bus 430 1.1 349", "advance 3", "expect active /Levels/Level8/Bus/PrisonerSitting2 true",
      "advance 110", 'expect no-log "Game Over Fun"'],
     4.5, ["expect active /Levels/Level8/PrisonerWalking3 true", "expect active /Levels/Level8/Bus/PrisonerSitting3 false",
           COUNTDOWN_OUT]),
]

KINDS = {2: "Mission2", 3: "Mission4", 6: "Mission5", 8: "Mission1"}


def scenario(n, why, shows, part, wait, after):
    lines = [f"# Level {n}: {shows}; the level ends in game over.",
             f"prefs level {n}", f"prefs levelUnlock {n}", "start GamePlay", "frames 2",
             "call MissionUI.btnCloseBriefing", f"click /Levels/Level{n}/LevelCanvas/MissionButton", "frames 1"]
    lines += part
    logs = [a for a in after if a.startswith("expect log ")]
    lines += [f"advance {wait:g}"] + logs + ['expect log "Game Over Fun"', 'expect no-log "Level Complete Fun"',
              "expect active /Canvas/pnGameOver true", "expect active /Canvas/pnLevelComplete false",
              f"expect prefs levelUnlock {n}"]
    lines += [a for a in after if a not in logs] + [f"expect field MissionAI.mission {KINDS[n]}"]
    return "\n".join(lines) + "\n"


def generate(out):
    for n, why, *rest in FAILS:
        generated.write_play(out, f"tests/scenarios/level{n}_fail_{why}.play", scenario(n, why, *rest), __file__)


if __name__ == "__main__":
    generate(generated.output_folder(__doc__))
