#!/usr/bin/env python3
"""Writes tests/scenes/player/player_yard.json: a walled yard for the player on foot, with a wall to
walk into, a step, a ramp, soldiers in the open and behind a wall (their deaths reported to a sniper mission), a car to get into beside a wall, a closed pen, a shooting zone,
and a goal trigger. The player tests and scenarios play in it."""
import figures as f
import generated

WALL = [0.62, 0.55, 0.48, 1]


def box(name, pos, size, colour, rot=None, comps=None, **kw):
    return f.obj(name, pos, rot, size, [{"type": "MeshRenderer", "mesh": "box", "color": colour},
                                         {"type": "BoxCollider"}] + (comps or []), **kw)


def car(name, pos):
    wheels = []
    for n, (x, z) in zip(("FL", "FR", "RL", "RR"), ((-0.8, 1.3), (0.8, 1.3), (-0.8, -1.3), (0.8, -1.3))):
        wheels.append(f.obj("Wheel" + n, [x, -0.35, z], children=[
            f.obj("Tyre", rot=[0, 0, 90], scale=[0.7, 0.12, 0.7],
                  comps=[{"type": "MeshRenderer", "mesh": "cylinder", "color": [0.1, 0.1, 0.1, 1]}])]))
    return f.obj(name, pos, layer=8, comps=[
        {"type": "RigidBody", "mass": 1200},
        {"type": "BoxCollider", "center": [0, 0.3, 0], "size": [1.8, 0.8, 4.2]},
        {"type": "VehicleController", "wheelObjects": [f"{name}/Wheel{w}" for w in ("FL", "FR", "RL", "RR")]},
        {"type": "VehicleSeat", "controls": "Canvas/CarControlls", "camera": "CarCamera"},
    ], children=[
        f.part("Body", "box", [0, 0.3, 0], [1.8, 0.8, 4.2], [0.8, 0.15, 0.12, 1]),
        f.part("Cabin", "box", [0, 0.95, -0.3], [1.6, 0.55, 2.0], [0.2, 0.25, 0.3, 1])] + wheels)


def yard():
    figure = "Player"
    hud = "Canvas/PlayerHUD"
    objects = [
        f.obj("Sun", rot=[50, -30, 0], comps=[{"type": "Light", "intensity": 1.0}]),
        box("Ground", [0, -0.5, 0], [120, 1, 120], [0.4, 0.55, 0.33, 1]),
        box("Wall", [0, 1.5, 8], [6, 3, 0.4], WALL),
        box("Step", [10, 0.15, -10], [4, 0.3, 4], [0.6, 0.6, 0.62, 1]),
        box("Kerb", [20, 0.5, -10], [4, 1.0, 4], [0.5, 0.5, 0.52, 1]),
        box("Ramp", [-20, 0.9, -14], [4, 0.2, 8], [0.6, 0.6, 0.62, 1], rot=[-15, 0, 0]),
        box("SideWall", [-10.3, 1.5, 0], [0.4, 3, 8], WALL),
        box("Shield", [24, 1.5, 20], [3, 3, 0.4], WALL),
        f.obj("Pen", children=[
            box("PenLeft", [-31.6, 1.5, 20], [0.3, 3, 6.6], WALL), box("PenRight", [-28.4, 1.5, 20], [0.3, 3, 6.6], WALL),
            box("PenFront", [-30, 1.5, 23.3], [3.5, 3, 0.3], WALL), box("PenBack", [-30, 1.5, 16.7], [3.5, 3, 0.3], WALL)]),
        f.player_figure(figure, [0, 0.02, 0], 0, health_bar=hud + "/HealthBack/Healthbar"),
        f.soldier("Soldier1", [14, 0, 20], 180, on_death=[{"target": "Mission", "handler": "MissionDone"}]),
        f.soldier("Soldier2", [18, 0, 20], 180, on_death=[{"target": "Mission", "handler": "MissionDone"}]),
        f.soldier("Hidden", [24, 0, 24], 180, on_death=[{"target": "Mission", "handler": "MissionDone"}]),
        f.obj("Mission", comps=[{"type": "MissionAI", "mission": "Mission6"}]),
        car("Car", [-8, 0.45, 0]),
        f.obj("Ambush", [30, 1, -30], layer="Ignore Raycast", comps=[
            {"type": "BoxCollider", "size": [6, 2, 6], "isTrigger": True},
            {"type": "AudioSource", "clip": "clip:gunfire", "loop": True},
            {"type": "ShhotingTrigger", "Player": figure, "PlayerCamera": "PlayerCamera",
             "PlayerControls": hud + "/PlayerControls", "Healthbar": hud + "/HealthBack/Healthbar"}]),
        f.obj("Goal", [-8, 1, 30], layer="Ignore Raycast", comps=[
            {"type": "BoxCollider", "size": [8, 2, 6], "isTrigger": True},
            {"type": "TriggerEvents", "tag": "Player"}]),
        f.shoulder_camera("PlayerCamera", figure, hud),
        f.obj("CarCamera", active=False, comps=[
            {"type": "Camera", "fieldOfView": 60, "depth": 1},
            {"type": "FollowCamera", "target": "Car", "distance": 7, "height": 1.6, "Angle": 14,
             "lineOfSightMask": 1}]),
        f.obj("Canvas", layer=f.UI_LAYER, comps=[{"type": "Canvas"}], children=[
            f.obj("CarControlls", layer=f.UI_LAYER, active=False, comps=[
                f.rect((0, 0), (1, 1), (0, 0), (0, 0)),
                {"type": "CarControls", "steer": "Horizontal", "gas_brake": "Vertical", "handbrake": "Handbrake"}]),
            f.player_hud("Canvas", figure, "PlayerCamera")]),
    ]
    return {"objects": objects}


def generate(out):
    generated.write_json(out, "tests/scenes/player/player_yard.json", yard(), __file__)


if __name__ == "__main__":
    generate(generated.output_folder(__doc__))
