#!/usr/bin/env python3
"""Records a good run of level 2, 3, 6 or 8 as the scenario tests/scenarios/levelN_good_run.play: a
driver steers the level's vehicle with the axes along the level's route (the table below), closing
the loop over repeated runs of the game (the game is deterministic, so each run replays the commands
so far and reads where the vehicle is), and writes the axis commands that win the mission together
with the time it leaves. Run it again after a change to a level's course or to the vehicles:

    scripts/levels/record_good_runs.py [--game build/ci/mission120] [LEVEL ...]

It takes a few minutes a level (two games at a time); scripts/levels/generate.py --record runs it for
every level. With --keys it drives with the arrow keys alone (a steer of 0.3 is the arrow held for 0.3
of each step) and writes the window test tests/levels/window/levelN_keyboard.play, which has to win
with at least 20 s of the countdown left. The first line of each scenario seals the lines below it, so levels/generated_files
notices a recorded run edited by hand."""
import argparse
import concurrent.futures
import math
import os
import re
import subprocess
import tempfile

import generated

STEP = 0.4  # seconds between the driver's looks


def way(x, z, speed, radius, hold=0, then=None, keys_then=None, keys_speed=None):
    """A point of the route (world x, z), the speed to pass it at (`keys_speed` in the keyboard run, if
    given), how near counts as there, how long to stand there, and the scenario lines to play once the
    wait is over (`keys_then` in the keyboard run, where no axis is held and no button clicked)."""
    return dict(x=x, z=z, speed=speed, radius=radius, hold=hold, then=then or [],
                keys_then=keys_then if keys_then is not None else then or [], keys_speed=keys_speed)


# Per level: the vehicle, two of its points along its length (back, front) for its heading, its
# braking (m/s²), the steering gain, and the route, with what the level shows once it is won.
# The keyboard: the arrows steer and drive, Enter presses the briefing's OK and then Start Mission; in
# level 6 Tab shows the HUD's focus, twice more brings it to Plant bomb, and Enter presses it.
LEFT, RIGHT, UP, DOWN, ENTER, TAB = 276, 275, 273, 274, 13, 9
PLANT_BY_KEYS = [line for _ in range(3) for line in (f"key {TAB} down", "frames 1", f"key {TAB} up", "frames 1")] + \
    [f"key {ENTER} down", "frames 1", f"key {ENTER} up", "frames 1"]
L2, L3, L6, L8 = 40, 80, 200, 280  # each level root's x
E3 = 130  # level 3: the x of its streets' east joins (LEVEL3_EAST in make_level_scenes.py)
ROUTES = {
    2: dict(vehicle="Car", back="Car/WheelRL", front="Car/WheelFL", decel=4, gain=1.2,
            story="the car runs the getaway car down on the long road",
            route=[way(L2 + 1.5, 60, 30, 6), way(L2, 192, 30, 6), way(L2 + 3, 208, 9, 4), way(L2 + 14, 215, 12, 4),
                   way(L2 + 35, 215, 30, 5), way(L2 + 80, 215, 30, 6), way(L2 + 140, 215, 30, 6),
                   way(L2 + 155, 205, 10, 6), way(L2 + 157.5, 190, 14, 5), way(L2 + 157.5, 100, 30, 6)],
            after=['expect log "Mission DOne"', "expect field /Levels/Level2/Getaway.caught true"]),
    # By keys the car runs into the goal flat out: the goal takes it out of play, and the arrows' coarse
    # braking down to the axis run's 10 m/s would cost the 20 s of the countdown the keyboard run keeps.
    3: dict(vehicle="Car", back="Car/WheelRL", front="Car/WheelFL", decel=4, gain=2,
            story="the car keeps to the dark half of each street past the guards and the searchlights",
            route=[way(L3 - 3, 30, 25, 5), way(L3 - 3, 60, 25, 5), way(L3 - 2, 92, 9, 4), way(L3 + 8, 99, 9, 4),
                   way(L3 + 45, 96, 16, 4), way(L3 + 80, 96, 16, 4), way(L3 + E3 - 12, 100, 25, 5), way(L3 + E3 - 1, 106, 9, 4),
                   way(L3 + E3 + 2, 140, 16, 5), way(L3 + E3 + 2, 160, 16, 5), way(L3 + E3 - 1, 194, 9, 4),
                   way(L3 + E3 - 10, 197, 9, 4), way(L3 + E3 - 55, 197, 16, 5), way(L3 + 65, 203, 16, 5),
                   way(L3 + 30, 203, 16, 5), way(L3 + 4, 202, 6, 3), way(L3, 210, 6, 3), way(L3 + 4, 238, 16, 4),
                   way(L3 + 4, 262, 16, 4), way(L3, 290, 20, 5), way(L3 - 1, 297, 6, 3), way(L3 + 8, 302, 9, 3),
                   way(L3 + 50, 303, 20, 5), way(L3 + E3 - 30, 303, 20, 5), way(L3 + E3 - 6, 301, 6, 3),
                   way(L3 + E3, 309, 6, 3), way(L3 + E3 + 4, 338, 16, 4), way(L3 + E3 + 4, 362, 16, 4),
                   way(L3 + E3, 392, 6, 3), way(L3 + E3 - 8, 398, 9, 3), way(L3 + 60, 397, 22, 5), way(L3 + 8, 400, 10, 3, keys_speed=18)],
            after=['expect no-log "Detected"']),
    # The rudder swings at its own rate, so a short press of an arrow turns the ship less than its share:
    # by keys it steers harder and takes the channel a fifth slower, so it comes round each island.
    6: dict(vehicle="Ship", back="Ship/Hull", front="Ship/Bow", decel=2, gain=2, keys_gain=3, keys_fast=0.8,
            story="the ship weaves up the channel, plants the bomb at the pier and sails clear",
            route=[way(L6 - 37, 85, 20, 12), way(L6 - 37, 155, 20, 12), way(L6 + 37, 255, 20, 12), way(L6 + 37, 325, 20, 12),
                   way(L6 - 37, 425, 20, 12), way(L6 - 37, 495, 20, 12), way(L6 + 37, 595, 20, 12), way(L6 + 37, 665, 20, 12),
                   way(L6 + 33, 715, 12, 10),
                   way(L6 + 26, 751, 8, 4, hold=1, then=["click /Levels/Level6/LevelCanvas/PlantBomb", "axis Steer 0",
                                                           "axis Throttle -1", "advance 4"],
                       keys_then=PLANT_BY_KEYS + [f"key {DOWN} down", "advance 6", f"key {DOWN} up"]),
                   way(L6 + 10, 720, 20, 8), way(L6 - 10, 680, 20, 8, hold=20)],
            after=["expect active /Levels/Level6/LevelCanvas/pnBlood false"]),
    8: dict(vehicle="Bus", back="Bus/WheelRL", front="Bus/WheelFL", decel=3, gain=2,
            story="the bus weaves past the roadworks and waits at each stop for its prisoner",
            route=[way(L8 - 4, 80, 18, 6), way(L8 - 4, 110, 14, 6), way(L8 + 4, 140, 14, 6), way(L8 + 4, 160, 14, 6),
                   way(L8 - 4, 200, 14, 3, hold=2.5), way(L8 + 2, 235, 14, 6), way(L8, 310, 18, 6), way(L8 - 3, 333, 7, 4),
                   way(L8 + 14, 347, 7, 6), way(L8 + 60, 343, 14, 6), way(L8 + 95, 349, 14, 6), way(L8 + 125, 349, 14, 6),
                   way(L8 + 150, 349, 14, 3, hold=2.5), way(L8 + 190, 343, 16, 6), way(L8 + 235, 349, 14, 6),
                   way(L8 + 265, 349, 14, 6), way(L8 + 288, 348, 7, 4), way(L8 + 301, 332, 7, 5), way(L8 + 297, 290, 14, 6),
                   way(L8 + 304, 255, 14, 6), way(L8 + 304, 180, 14, 6), way(L8 + 304, 130, 14, 3, hold=4)],
            after=["expect active /Levels/Level8/Bus/PolicemanSittng true"]),
}
ENDS = ("Level Complete Fun", "Game Over Fun", "Detected")
MISSION_CLOCK = "/Levels/Level2/LevelCanvas/MissionClock/txtTimer"

FRAMES = round(STEP * 60)  # frames of a driver's step
KEY_START = ["start GamePlay", "frames 2", f"key {ENTER} down", "frames 1", f"key {ENTER} up", "frames 2",
             f"key {ENTER} down", "frames 1", f"key {ENTER} up"]


class Driver:
    def __init__(self, game, n, work, keys=False):
        self.game, self.n, self.work, self.keys = game, n, work, keys
        self.level = ROUTES[n]
        self.root = f"/Levels/Level{n}/"
        self.lines = [f"prefs level {n}", f"prefs levelUnlock {n}"] + (KEY_START if keys else [
            "start GamePlay", "frames 2", "call MissionUI.btnCloseBriefing", f"click {self.root}LevelCanvas/MissionButton"])
        self.held = set()  # the keys down at the end of the lines so far
        self.pool = concurrent.futures.ThreadPoolExecutor(2)
        self.verbose = False

    def where(self, part, slot):
        """The world position of a part of the vehicle after the commands so far, and how the level ended."""
        path = os.path.join(self.work, f"look{slot}.play")
        with open(path, "w") as f:
            f.write("\n".join(self.lines + [f"expect position {self.root}{part} 9999 9999 9999 ~0.001"]) + "\n")
        run = subprocess.run([self.game, "--headless", "--scenario", path, "--verbose"], capture_output=True, text=True)
        out = run.stdout + run.stderr
        got = re.findall(r"got \(([-\d.e]+), ([-\d.e]+), ([-\d.e]+)\)", out)
        if not got:
            raise SystemExit(f"level {self.n}: the look did not run:\n{out[-600:]}")
        ended = [e for e in ENDS if f"[info] {e}" in out]
        return [float(v) for v in got[-1]], ended

    def clock_text(self):
        """What level 2's mission clock shows once the level is complete after the commands so far."""
        path = os.path.join(self.work, "clock.play")
        with open(path, "w") as f:
            f.write("\n".join(self.lines + ['until-log "Level Complete Fun" 5', f"expect text {MISSION_CLOCK} \"?\""]) + "\n")
        run = subprocess.run([self.game, "--headless", "--scenario", path], capture_output=True, text=True)
        got = re.findall(r'expected text "\?", got "(\d+)"', run.stdout + run.stderr)
        if not got:
            raise SystemExit(f"level {self.n}: the mission clock was not read:\n{(run.stdout + run.stderr)[-600:]}")
        return int(got[-1])

    def drive(self):
        t, i, until, prev, steer, gas = 0.0, 0, None, None, None, None
        route = self.level["route"]
        while i < len(route) and t < 125:
            (back, ended), (front, _) = self.pool.map(lambda a: self.where(*a), [(self.level["back"], 0), (self.level["front"], 1)])
            if ended:
                return t, ended
            speed = 0 if prev is None else math.hypot(back[0] - prev[0], back[2] - prev[2]) / STEP
            prev = back
            p = route[i]
            dx, dz = p["x"] - back[0], p["z"] - back[2]
            dist = math.hypot(dx, dz)
            passed = False
            if not p["hold"] and i + 1 < len(route):
                q = route[i + 1]
                passed = dist < 3 * p["radius"] and (back[0] - p["x"]) * (q["x"] - p["x"]) + (back[2] - p["z"]) * (q["z"] - p["z"]) > 0
            if dist < p["radius"] or passed:
                if self.verbose and (until is None or t >= until):
                    print(f"level {self.n} {t:5.1f} s: at ({back[0]:.1f}, {back[2]:.1f}), {speed:.1f} m/s, point {i + 1}")
                if p["hold"] and until is None:
                    until = t + p["hold"]
                if until is None or t >= until:
                    then = p["keys_then"] if self.keys else p["then"]
                    if self.keys:
                        self.release(self.held)
                    self.lines += then
                    t += sum(float(line.split()[1]) for line in then if line.startswith("advance "))
                    steer = gas = None
                    i, until = i + 1, None
                    continue
            hx, hz = front[0] - back[0], front[2] - back[2]
            angle = math.atan2(hx * dz - hz * dx, hx * dx + hz * dz)  # > 0: the point is to the left
            gain = self.level.get("keys_gain", self.level["gain"]) if self.keys else self.level["gain"]
            s = round(max(-1.0, min(1.0, -angle * gain)), 2)
            target = 0 if until is not None else self.speed_at(p)
            if until is None and i + 1 < len(route):
                following = 0 if p["hold"] else self.speed_at(route[i + 1])
                target = min(target, math.sqrt(following ** 2 + 2 * self.level["decel"] * max(0, dist - p["radius"])))
            if p["hold"] and dist < 30:
                target = min(target, max(2, dist * 0.4))
            g = 1.0 if speed < target - 1 else -1.0 if speed > target + 1.5 and speed > 2 else (0.2 if target > 0 else 0.0)
            if self.keys:
                self.press_for_step({LEFT if s < 0 else RIGHT: abs(s), UP if g > 0 else DOWN: abs(g)})
                t += STEP
                continue
            if s != steer:
                self.lines.append(f"axis Steer {s:g}")
                steer = s
            if g != gas:
                self.lines.append(f"axis Throttle {g:g}")
                gas = g
            self.lines.append(f"advance {STEP:g}")
            t += STEP
        return t, []

    def speed_at(self, p):
        """The speed to pass a point at; the keyboard run may take the straights faster or slower
        (`keys_fast`), or a point at a speed of its own (`keys_speed`)."""
        if self.keys and p["keys_speed"] is not None:
            return p["keys_speed"]
        if self.keys and p["speed"] >= 14:
            return p["speed"] * self.level.get("keys_fast", 1)
        return p["speed"]

    def release(self, keys):
        for k in sorted(keys):
            self.lines.append(f"key {k} up")
        self.held -= set(keys)

    def press_for_step(self, shares):
        """One step of the keyboard run: each key held for its share of the step (a steer of 0.3 is the
        arrow held for 0.3 of it), a key held the whole step left down into the next."""
        frames = {k: round(v * FRAMES) for k, v in shares.items() if round(v * FRAMES) > 0}
        self.release(self.held - frames.keys())
        for k in sorted(frames.keys() - self.held):
            self.lines.append(f"key {k} down")
        self.held |= frames.keys()
        at = 0
        for n in sorted(set(n for n in frames.values() if n < FRAMES)):
            self.lines.append(f"frames {n - at}")
            self.release({k for k, m in frames.items() if m == n})
            at = n
        self.lines.append(f"frames {FRAMES - at}")

    def give_up(self, what, name, t, ended):
        """Stops the recording of a run that did not win, keeping its lines for a look."""
        failed = os.path.join(tempfile.gettempdir(), f"level{self.n}_failed_{name}.play")
        with open(failed, "w") as f:
            f.write("\n".join(self.lines) + "\n")
        raise SystemExit(f"level {self.n}: the {what} ended with {ended or 'nothing'} after {t:.1f} s (see {failed})")

    def merged(self, command):
        """The lines so far with each run of `command` lines (advance or frames) added up into one."""
        out = []
        for line in self.lines:
            if line.startswith(command) and out and out[-1].startswith(command):
                total = float(out[-1].split()[1]) + float(line.split()[1])
                out[-1] = f"{command} {total:g}"
            else:
                out.append(line)
        return out

    def keyboard_scenario(self, t, ended):
        n = self.n
        left, clock = 120 - t, "the countdown"
        checks = [f"expect field GameManager.m_leftTime {left:.1f}~0.5"]
        if n == 2:
            left, clock = self.clock_text(), "the 30-second mission clock"
            checks = [f'expect text {MISSION_CLOCK} "{left}"']
        if ended != ["Level Complete Fun"] or left < self.level.get("keys_least_left", 20.5 - (n == 2)):
            self.give_up("keyboard run", "keys", t, ended)
        merged = self.merged("frames")
        # A software renderer draws a frame in tens of milliseconds: one in eight is drawn.
        merged.insert(2, "draw every 8")
        half = len(merged) // 2
        merged.insert(half, f"screenshot level{n}_keyboard_way.png")
        tail = [f"key {k} up" for k in sorted(self.held)] + [
            'until-log "Level Complete Fun" 5', "expect active /Canvas/pnLevelComplete true",
            f"expect prefs levelUnlock {n + 1}"] + checks + \
            self.level["after"] + [f"screenshot level{n}_keyboard_complete.png"]
        tab = any(line == f"key {TAB} down" for line in merged)
        head = [f"# Level {n} won in the window with the keyboard alone: Enter closes the briefing and presses",
                "# Start Mission, " + ("Tab brings the HUD's focus to a button and Enter presses it, " if tab else "")
                + f"and the arrows drive: {self.level['story']}.",
                f"# It wins with about {left:.0f} s of {clock} left; record it again after a change to the course."]
        return "\n".join(head + merged + tail) + "\n"

    def scenario(self, t, ended):
        n = self.n
        if ended != ["Level Complete Fun"]:
            self.give_up("run", "run", t, ended)
        merged = self.merged("advance")
        left = 120 - t
        clock = "the countdown"
        tail = ['expect log "Level Complete Fun"', f"expect prefs levelUnlock {n + 1}",
                f"expect field GameManager.m_leftTime {left:.1f}~2"] + self.level["after"]
        if n == 2:
            left = self.clock_text()
            clock = "the 30-second mission clock"
            tail.append(f'expect text {MISSION_CLOCK} "{left}"')
        head = [f"# Level {n} won as a player would, with the axes alone:", f"# {self.level['story']}.",
                f"# It wins with about {left:.0f} s of {clock} left; record it again after a change to the course."]
        return "\n".join(head + merged + tail) + "\n"


def record(game, out, levels=None, verbose=False, keys=False):
    """Records the good runs of `levels` (all by default) into OUT/tests/scenarios, or with `keys` their
    keyboard wins into OUT/tests/levels/window."""
    for n in levels or sorted(ROUTES):
        with tempfile.TemporaryDirectory() as work:
            driver = Driver(game, n, work, keys)
            driver.verbose = verbose
            t, ended = driver.drive()
            text = driver.keyboard_scenario(t, ended) if keys else driver.scenario(t, ended)
        path = f"tests/levels/window/level{n}_keyboard.play" if keys else f"tests/scenarios/level{n}_good_run.play"
        generated.write_recorded(out, path, text, __file__)
        print(f"level {n}: won after {t:.1f} s")


def main():
    args = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    args.add_argument("--game", default=os.path.join(generated.ROOT, "build", "ci", "mission120"))
    args.add_argument("--out", default=generated.ROOT, help="write below DIR instead of the repository")
    args.add_argument("--verbose", action="store_true", help="print each point of the route as it is reached")
    args.add_argument("--keys", action="store_true",
                      help="drive with the arrow keys alone and write tests/levels/window/levelN_keyboard.play")
    args.add_argument("levels", nargs="*", type=int, default=sorted(ROUTES))
    a = args.parse_args()
    record(a.game, a.out, a.levels, a.verbose, a.keys)


if __name__ == "__main__":
    main()
