#!/usr/bin/env python3
"""Writes the extra scenes content/scenes/DroneLab.json (the drone lab: drones of every body, the walking
robot Orbo, two chase cameras and the demo panel) and content/scenes/Main.json (the helicopter's
free-flight course), and the main menu's way to them, its "Extras" button and panel
(content/scenes/MainMenu/ExtrasButton.json and ExtrasPanel.json, which MainMenu.json includes where
they stand). Edit them here and run scripts/levels/generate.py."""
import json
import math
import os

import effects
import generated
from make_level_scenes import (CONCRETE, GOAL, GRASS, HELI_CEILING, HELI_CUSHION, LINE, WALLS, ZONE_LAYER, box,
                               buildings, flat, flown_helicopter, full_rect, ground, heli_flight_controls, helipad,
                               label, mesh, obj, rect, sun, touch)

DARK = [0.15, 0.15, 0.17, 1]
STEEL = [0.55, 0.57, 0.6, 1]
BLADE = [0.08, 0.08, 0.08, 0.9]


def part(name, kind, pos, scale, color, rot=None):
    return obj(name, pos, rot, scale, comps=[mesh(kind, color)])


def rotor_sound(clip="rotor", volume=0.35):
    return {"type": "AudioSource", "clip": "clip:" + clip, "loop": True, "playOnAwake": True, "volume": volume}


# ---- the four drone models -------------------------------------------------------------------

def quadcopter_model(color):
    """Body, crossed arms, four motors and four two-bladed rotors. The rotors spin about their local z,
    which the quarter turn about x stands upright."""
    arms = [part(f"Arm{i + 1}", "box", [0, 0.02, 0], [1.9, 0.07, 0.12], DARK, rot=[0, 45 + 90 * i, 0]) for i in range(2)]
    motors, rotors = [], []
    for i, (x, z) in enumerate([(0.67, 0.67), (-0.67, 0.67), (-0.67, -0.67), (0.67, -0.67)]):
        motors.append(part(f"Motor{i + 1}", "cylinder", [x, 0.08, z], [0.18, 0.07, 0.18], STEEL))
        rotors.append(obj(f"Rotor{i + 1}", [x, 0.2, z], [90, 0, 0], children=[
            part("Blade", "box", [0, 0, 0], [0.95, 0.09, 0.015], BLADE),
            part("Hub", "cylinder", [0, 0, 0], [0.07, 0.03, 0.07], DARK, rot=[90, 0, 0])]))
    body = [part("Body", "box", [0, 0, 0], [0.62, 0.2, 0.8], color),
            part("Canopy", "sphere", [0, 0.1, 0.05], [0.5, 0.22, 0.6], [0.9, 0.9, 0.95, 1]),
            part("Camera", "sphere", [0, -0.08, 0.42], [0.16, 0.16, 0.16], DARK),
            part("Lens", "sphere", [0, -0.08, 0.49], [0.07, 0.07, 0.04], [0.2, 0.5, 0.9, 1]),
            part("SkidL", "box", [-0.28, -0.17, 0], [0.05, 0.05, 0.8], DARK),
            part("SkidR", "box", [0.28, -0.17, 0], [0.05, 0.05, 0.8], DARK)]
    return obj("Model", children=body + arms + motors + rotors)


def dome_model():
    """A glass dome on a round base, a two-bladed rotor on top (about its up axis) and a pusher
    propeller at the back (about its x axis)."""
    return obj("Model", children=[
        part("Base", "cylinder", [0, -0.05, 0], [1.0, 0.08, 1.0], [0.9, 0.45, 0.1, 1]),
        part("Dome", "sphere", [0, 0.15, 0], [0.9, 0.75, 0.9], [0.55, 0.8, 0.95, 0.7]),
        part("Pilot", "sphere", [0, 0.15, 0.05], [0.3, 0.3, 0.3], [0.95, 0.85, 0.2, 1]),
        part("Mast", "cylinder", [0, 0.6, 0], [0.06, 0.1, 0.06], DARK),
        obj("TopBlade", [0, 0.72, 0], children=[part("Blade", "box", [0, 0, 0], [1.8, 0.03, 0.14], BLADE),
                                                part("Hub", "sphere", [0, 0, 0], [0.12, 0.08, 0.12], DARK)]),
        part("Boom", "box", [0, 0.0, -0.75], [0.08, 0.08, 0.6], DARK),
        obj("TailBlade", [0, 0.0, -1.05], children=[part("Blade", "box", [0, 0, 0], [0.03, 0.7, 0.1], BLADE)]),
    ])


def saucer_children():
    """The ring (the first child, which the saucer spins) with its lights, then the hull and dome."""
    lights = []
    for i in range(8):
        a = 2 * math.pi * i / 8
        lights.append(part(f"Light{i + 1}", "sphere", [1.25 * math.cos(a), 0, 1.25 * math.sin(a)], [0.2, 0.12, 0.2],
                           [1.0, 0.9, 0.3, 1] if i % 2 == 0 else [0.3, 1.0, 0.6, 1]))
    ring = obj("Ring", children=[part("Band", "cylinder", [0, 0, 0], [2.7, 0.04, 2.7], [0.5, 0.52, 0.58, 1])] + lights)
    return [ring,
            part("Hull", "sphere", [0, 0, 0], [2.3, 0.45, 2.3], [0.72, 0.74, 0.8, 1]),
            part("Belly", "cylinder", [0, -0.2, 0], [0.9, 0.06, 0.9], [0.3, 1.0, 0.6, 0.9]),
            part("Dome", "sphere", [0, 0.28, 0], [1.0, 0.6, 1.0], [0.4, 0.9, 0.9, 0.6])]


def four_blade_model(color):
    """An X frame with a blade at each arm's end, each blade spinning about its own up axis."""
    frame = [part(f"Arm{i + 1}", "box", [0, 0, 0], [1.6, 0.06, 0.1], DARK, rot=[0, 45 + 90 * i, 0]) for i in range(2)]
    hub = [part("Core", "cylinder", [0, 0, 0], [0.5, 0.1, 0.5], color),
           part("Battery", "box", [0, 0.12, 0], [0.3, 0.1, 0.45], [0.2, 0.2, 0.22, 1]),
           part("Antenna", "cylinder", [0, 0.3, -0.15], [0.02, 0.15, 0.02], DARK)]
    blades, guards = [], []
    for i, (x, z) in enumerate([(0.57, 0.57), (-0.57, 0.57), (-0.57, -0.57), (0.57, -0.57)]):
        blades.append(obj(f"Blade{i + 1}", [x, 0.1, z], children=[
            part("Prop", "box", [0, 0, 0], [0.7, 0.02, 0.08], BLADE)]))
        guards.append(part(f"Guard{i + 1}", "cylinder", [x, 0.08, z], [0.8, 0.02, 0.8], [color[0], color[1], color[2], 0.35]))
    return obj("Model", children=frame + hub + blades + guards)


def robot_children():
    """Orbo: a torso, a round head with one eye, and legs and arms that swing from hips and shoulders."""
    body = [0.25, 0.45, 0.85, 1]
    limb = [0.85, 0.85, 0.9, 1]
    def hinge(name, pos, length, width):
        return obj(name, pos, children=[part("Part", "box", [0, -length / 2, 0], [width, length, width], limb),
                                        part("End", "sphere", [0, -length, 0], [width * 1.3] * 3, DARK)])
    return [
        part("Torso", "box", [0, 1.2, 0], [0.75, 0.8, 0.45], body),
        part("Chest", "box", [0, 1.3, 0.23], [0.4, 0.25, 0.02], [0.95, 0.75, 0.2, 1]),
        part("Head", "sphere", [0, 1.88, 0], [0.55, 0.55, 0.55], limb),
        part("Eye", "sphere", [0, 1.92, 0.25], [0.2, 0.14, 0.1], [0.9, 0.15, 0.1, 1]),
        part("Antenna", "cylinder", [0, 2.25, 0], [0.03, 0.12, 0.03], DARK),
        part("AntennaTip", "sphere", [0, 2.38, 0], [0.1, 0.1, 0.1], [0.9, 0.15, 0.1, 1]),
        hinge("LegL", [-0.2, 0.8, 0], 0.68, 0.2), hinge("LegR", [0.2, 0.8, 0], 0.68, 0.2),
        hinge("ArmL", [-0.48, 1.52, 0], 0.62, 0.15), hinge("ArmR", [0.48, 1.52, 0], 0.62, 0.15),
    ]


# ---- the drone lab ---------------------------------------------------------------------------

WAYPOINTS = {  # name: (position, links)
    "WP1": ([-14, 5, -10], ["WP2", "WP5"]),
    "WP2": ([14, 5, -10], ["WP1", "WP3"]),
    "WP3": ([16, 6, 10], ["WP2", "WP4", "WP6"]),
    "WP4": ([-2, 4, 16], ["WP3", "WP5"]),
    "WP5": ([-16, 5, 8], ["WP4", "WP1"]),
    "WP6": ([24, 7, 22], ["WP3"]),
}


def waypoints():
    out = []
    for name, (pos, links) in WAYPOINTS.items():
        out.append(obj(name, pos, layer=ZONE_LAYER, comps=[{"type": "DroneWaypointScript",
                                                            "waypointList": ["Waypoints/" + n for n in links]}],
                       children=[part("Marker", "sphere", [0, 0, 0], [0.5, 0.5, 0.5], [1.0, 0.85, 0.1, 0.6]),
                                 part("Pole", "cylinder", [0, -pos[1] / 2, 0], [0.06, pos[1] / 2, 0.06],
                                      [1.0, 0.85, 0.1, 0.35])]))
    return obj("Waypoints", children=out)


def drone_flight(**fields):
    base = {"type": "FlyingDroneScript", "nextWaypoint": "Waypoints/WP1"}
    base.update(fields)
    return base


def chase_camera(name, target, height, distance, pos):
    return obj(name, pos, active=False, comps=[{"type": "Camera", "fieldOfView": 60, "depth": 1},
                                               {"type": "DroneCameraScript", "target": target, "height": height,
                                                "distance": distance, "damping": 4}])


def menu_button(anchor, pos):
    return obj("MenuButton", layer=5, comps=[rect(anchor, anchor, pos, (130, 50)),
                                             {"type": "Image", "color": [0.18, 0.45, 0.85, 1]},
                                             {"type": "Button", "onClick": [{"target": "MenuLink", "handler": "Open"}]}],
               children=[label("MENU", 22)])


def drone_lab():
    world = [sun(), ground(0, 5, 70, 60, around="Countryside")]
    world += buildings("Obstacle", [(0, -2, 6, 6, 9), (-8, 12, 4, 4, 5), (10, 6, 4, 8, 3), (22, -6, 5, 5, 7)])
    world += [flat("Pad", -10, -20, 6, 6, CONCRETE, y=0.02), waypoints()]
    drone = obj("Drone", [-10, 0.35, -20], layer=ZONE_LAYER, comps=[
        {"type": "SphereCollider", "radius": 0.5},
        {"type": "RigidBody", "useGravity": False, "drag": 1, "angularDrag": 2},
        {"type": "QuadCopterScript", "blade1": "Drone/Model/Rotor1", "blade2": "Drone/Model/Rotor2",
         "blade3": "Drone/Model/Rotor3", "blade4": "Drone/Model/Rotor4", "rayStart": 0.3, "rayLength": 0.3},
        drone_flight(userMode="Patrol", userFollowMode="Direct", hoverHeight=6, heightAboveWaypoint=0.5),
        {"type": "DroneTiltScript", "assembly": "Drone/Model", "tiltMode": "Velocity", "tiltVelocFactor": 60},
        rotor_sound(),
    ], children=[quadcopter_model([0.85, 0.2, 0.15, 1])])
    saucer = obj("Saucer", [14, 6, -10], layer=ZONE_LAYER, comps=[
        {"type": "FlyingSaucerScript"},
        drone_flight(userMode="Patrol", nextWaypoint="Waypoints/WP2", userTravelMode="TurnThenMove",
                     journeyDeltaHoriz=0.002, journeyDeltaRotate=0.004, heightAboveWaypoint=2.5),
        rotor_sound("saucer", 0.25),
    ], children=saucer_children())
    dome = obj("DomeDrone", [-22, 4, -4], [0, 60, 0], layer=ZONE_LAYER, comps=[
        {"type": "DomeDroneScript", "blade1": "DomeDrone/Model/TopBlade", "blade2": "DomeDrone/Model/TailBlade"},
        drone_flight(userMode="Hover", hoverHeight=3.5, userMotionMode="Simple", motionMagMax=0.25),
        {"type": "DroneTiltScript", "assembly": "DomeDrone/Model", "tiltMode": "Bank"},
        rotor_sound("rotor", 0.2),
    ], children=[dome_model()])
    four = obj("FourBlade", [16, 6, 10], layer=ZONE_LAYER, comps=[
        {"type": "ThirdPartyDroneScript", "blade1": "FourBlade/Model/Blade1", "blade2": "FourBlade/Model/Blade2",
         "blade3": "FourBlade/Model/Blade3", "blade4": "FourBlade/Model/Blade4"},
        drone_flight(userMode="Patrol", nextWaypoint="Waypoints/WP3", userTravelMode="Direct",
                     journeyDeltaHoriz=0.0015, journeyDeltaRotate=0.01, heightAboveWaypoint=-1.5,
                     userMotionMode="Simple", motionMagMax=0.3),
        {"type": "DroneTiltScript", "assembly": "FourBlade/Model"},
        rotor_sound("rotor", 0.2),
    ], children=[four_blade_model([0.2, 0.75, 0.35, 1])])
    orbo = obj("Orbo", [4, 0, -16], [0, -30, 0], layer=ZONE_LAYER, comps=[
        {"type": "Animator"}, {"type": "WalkingRobotScript"},
        {"type": "RobotWalkAnimator", "leftLeg": "Orbo/LegL", "rightLeg": "Orbo/LegR",
         "leftArm": "Orbo/ArmL", "rightArm": "Orbo/ArmR"},
    ], children=robot_children())
    cameras = [
        obj("LabCamera", [-2, 13, -36], [20, 4, 0], comps=[
            {"type": "Camera", "fieldOfView": 60, "depth": 0},
            {"type": "SampleSceneGUI", "theDrone": "Drone", "saucerDrone": "Saucer", "Orbo": "Orbo",
             "saucerCam": "SaucerCam", "OrboCam": "OrboCam"}]),
        chase_camera("SaucerCam", "Saucer", 3, 8, [14, 9, -18]),
        chase_camera("OrboCam", "Orbo", 2.2, 5, [4, 2, -22]),
    ]
    controls = obj("DroneControls", layer=5, comps=[full_rect()], children=[
        touch("Up", (1, 0), (-80, 170), (110, 80), "DroneUpDown", 1, "UP"),
        touch("Down", (1, 0), (-80, 80), (110, 80), "DroneUpDown", -1, "DOWN"),
        touch("TurnLeft", (1, 0), (-320, 80), (100, 80), "DroneRotate", -1, "TURN <"),
        touch("TurnRight", (1, 0), (-205, 80), (100, 80), "DroneRotate", 1, "TURN >"),
        touch("Boost", (1, 0), (-262, 170), (215, 80), "DroneForce", 1, "BOOST"),
        obj("DroneStick", layer=5, comps=[
            rect((0, 0), (0, 0), (130, 170), (190, 190)), {"type": "Image", "color": [0.1, 0.1, 0.1, 0.4]},
            {"type": "TouchJoystick", "horizontalAxis": "DroneRightLeft", "verticalAxis": "DroneForwardBack",
             "radius": 90}], children=[label("FLY")]),
        obj("OrboStick", layer=5, comps=[
            rect((1, 0.5), (1, 0.5), (-95, 40), (150, 150)), {"type": "Image", "color": [0.1, 0.2, 0.4, 0.4]},
            {"type": "TouchJoystick", "horizontalAxis": "Horizontal", "verticalAxis": "Vertical",
             "radius": 70}], children=[label("ORBO", 22)]),
        obj("Help", layer=5, comps=[rect((0, 1), (0, 1), (20, -50), (760, 30), pivot=(0, 0.5)),
                                    {"type": "TextLabel", "fontSize": 18, "text":
                                     "Manual: W S A D fly, Q E turn, UP DOWN climb, Shift boost. Orbo walks with W S A D."}]),
        menu_button((1, 1), (-85, -60)),
    ])
    ui = obj("Canvas", layer=5, comps=[{"type": "Canvas", "sortingOrder": 1}], children=[controls])
    link = obj("MenuLink", comps=[{"type": "SceneLink", "sceneName": "MainMenu"}])
    return {"objects": world + [drone, saucer, dome, four, orbo] + cameras + [ui, link]}


# ---- the helicopter's course -----------------------------------------------------------------

COURSE = [("Gate1", [0, 10, 45]), ("Gate2", [35, 15, 85]), ("Gate3", [75, 12, 45]), ("Gate4", [45, 8, -5])]


def gate(name, pos, yaw):
    return obj(name, pos, [0, yaw, 0], layer=ZONE_LAYER, comps=[
        {"type": "BoxCollider", "size": [11.5, 7.5, 2], "isTrigger": True}, {"type": "Checkpoint"}], children=[
        box("Left", [-6, 0, 0], [0.5, 8, 0.5], GOAL, solid=False),
        box("Right", [6, 0, 0], [0.5, 8, 0.5], GOAL, solid=False),
        box("Top", [0, 4, 0], [12.5, 0.5, 0.5], GOAL, solid=False)])


def retarget(node):
    """Level 7's control set, moved to this scene's canvas; RETRY restarts the course."""
    text = json.dumps(node).replace("Levels/{level}/", "")
    text = text.replace('{"target": "GameManager", "handler": "btn_Replay"}',
                        '{"target": "LevelCanvas/HeliControlls/HeliHud", "handler": "RestartGame"}')
    out = json.loads(text)
    out.pop("active", None)
    return out


def main_course():
    world = [sun(), ground(35, 40, 130, 150, ceiling=HELI_CEILING, cushion=HELI_CUSHION, around="Countryside"), helipad("StartPad", 0, 0)]
    world += buildings("Tower", [(-14, 40, 10, 10, 24), (20, 62, 10, 12, 30), (55, 80, 12, 10, 20),
                                 (60, 20, 10, 10, 26), (30, 25, 8, 8, 14)])
    points = [p for _, p in COURSE] + [[0, 11, 0]]
    gates = []
    prev = [0, 0, 0]
    for name, p in COURSE:
        yaw = math.degrees(math.atan2(p[0] - prev[0], p[2] - prev[2]))
        gates.append(gate(name, p, round(yaw, 1)))
        prev = p
    beacon = obj("PadBeacon", [0, 11, 0], layer=ZONE_LAYER, comps=[
        {"type": "BoxCollider", "size": [12, 10, 12], "isTrigger": True}, {"type": "Checkpoint"}],
        children=[box("Light", [0, 5, 0], [1, 1, 1], GOAL, solid=False)])
    course = obj("Course", comps=[{"type": "CheckpointController", "Arrow": "Heli/Arrow",
                                   "CheckpointsList": [n for n, _ in COURSE] + ["PadBeacon"]}])
    heli, camera = flown_helicopter("")
    controls = retarget(heli_flight_controls())
    ui = obj("LevelCanvas", layer=5, comps=[{"type": "Canvas", "sortingOrder": 1}],
             children=[controls, menu_button((0, 1), (85, -40))])
    link = obj("MenuLink", comps=[{"type": "SceneLink", "sceneName": "MainMenu"}])
    return {"objects": world + gates + [beacon, course, heli, camera, ui, link]}


# ---- the main menu's way in -------------------------------------------------------------------

def menu_entry(name, pos, text, color, comps):
    return obj(name, layer=5, comps=[rect((0.5, 0.5), (0.5, 0.5), pos, (300, 70)), {"type": "Image", "color": color}]
               + comps, children=[label(text, 28)])


def link_button(name, pos, text, scene):
    """The extras show no ads: the menu's banner goes with the press, so it covers none of their controls."""
    path = "Canvas/ExtrasPanel/" + name
    return menu_entry(name, pos, text, [0.2, 0.65, 0.3, 1], [
        {"type": "Button", "onClick": [{"target": "MainMenuUI", "handler": "PlaySound"}, {"target": path, "handler": "Open"}]},
        {"type": "SceneLink", "sceneName": scene, "hideBanner": True}])


def switch_button(name, path, pos, size, text, show, hide):
    b = menu_entry(name, pos, text, [0.18, 0.45, 0.85, 1], [
        {"type": "Button", "onClick": [{"target": "MainMenuUI", "handler": "PlaySound"}, {"target": path, "handler": "Switch"}]},
        {"type": "PanelSwitch", "show": [show], "hide": [hide]}])
    b["components"][0]["size"] = list(size)
    return b


def extras_button():
    return switch_button("ExtrasButton", "Canvas/MainMenu/ExtrasButton", (420, -250), (220, 70), "Extras",
                         "Canvas/ExtrasPanel", "Canvas/MainMenu")


def extras_panel():
    return obj("ExtrasPanel", layer=5, active=False, comps=[full_rect(), {"type": "Image", "color": [0.05, 0.08, 0.15, 1]}],
               children=[
                   obj("Title", layer=5, comps=[rect((0.5, 0.5), (0.5, 0.5), (0, 230), (800, 80)),
                                                {"type": "TextLabel", "text": "Extras", "fontSize": 48}]),
                   link_button("DroneLabButton", (0, 90), "Drone Lab", "DroneLab"),
                   link_button("HelicopterButton", (0, -10), "Helicopter Course", "Main"),
                   switch_button("CreditsButton", "Canvas/ExtrasPanel/CreditsButton", (0, -110), (300, 70), "Credits",
                                 "Canvas/CreditsPanel", "Canvas/ExtrasPanel"),
                   switch_button("BackButton", "Canvas/ExtrasPanel/BackButton", (0, -250), (300, 70), "Back",
                                 "Canvas/MainMenu", "Canvas/ExtrasPanel")])


CREDITS_FILE = os.path.join(os.path.dirname(__file__), "..", "..", "content", "credits.txt")


def credits_panel():
    """The libraries the game is made with and their licences, as content/credits.txt lists them."""
    with open(CREDITS_FILE, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f if line.strip()]
    heading, rest = lines[:2], lines[2:]
    return obj("CreditsPanel", layer=5, active=False, comps=[full_rect(), {"type": "Image", "color": [0.05, 0.08, 0.15, 1]}],
               children=[
                   obj("Title", layer=5, comps=[rect((0.5, 0.5), (0.5, 0.5), (0, 300), (900, 60)),
                                                {"type": "TextLabel", "text": "Credits", "fontSize": 44}]),
                   obj("Heading", layer=5, comps=[rect((0.5, 0.5), (0.5, 0.5), (0, 225), (1100, 70)),
                                                  {"type": "TextLabel", "text": "\n".join(heading), "fontSize": 22}]),
                   obj("Libraries", layer=5, comps=[rect((0.5, 0.5), (0.5, 0.5), (0, -10), (1180, 380)),
                                                    {"type": "TextLabel", "text": "\n".join(rest), "fontSize": 19,
                                                     "color": [0.85, 0.88, 0.95, 1]}]),
                   switch_button("BackButton", "Canvas/CreditsPanel/BackButton", (0, -290), (300, 70), "Back",
                                 "Canvas/ExtrasPanel", "Canvas/CreditsPanel")])


def generate(out):
    generated.write_json(out, "content/scenes/DroneLab.json", drone_lab(), __file__)
    generated.write_json(out, "content/scenes/Main.json", main_course(), __file__)
    generated.write_json(out, "content/scenes/MainMenu/ExtrasButton.json", extras_button(), __file__)
    generated.write_json(out, "content/scenes/MainMenu/ExtrasPanel.json", extras_panel(), __file__)
    generated.write_json(out, "content/scenes/MainMenu/CreditsPanel.json", credits_panel(), __file__)


if __name__ == "__main__":
    generate(generated.output_folder(__doc__))
