#!/usr/bin/env python3
"""Writes content/scenes/GamePlay/Level1..9.json (the nine level roots of the gameplay scene) and their
animation clips in content/animations, with the figures' clips of figures.py. Edit the levels here and
run scripts/levels/generate.py."""
import math

import effects
import figures
import generated
import level_table
import vehicles
from level_table import LEVELS

SPACING = 40.0  # the spawn points of the scene stand 40 m apart along x
VEHICLE_LAYER = vehicles.VEHICLE_LAYER
ZONE_LAYER = "Ignore Raycast"
SIGHT_MASK = 1  # only the Default layer (buildings, walls) blocks the follow camera

GRASS = [0.36, 0.55, 0.3, 1]
ROAD = [0.25, 0.25, 0.27, 1]
LINE = [0.95, 0.95, 0.9, 1]
SAND = [0.85, 0.78, 0.55, 1]
WATER = [0.15, 0.4, 0.65, 1]
CONCRETE = [0.6, 0.6, 0.62, 1]
GOAL = [1.0, 0.85, 0.1, 0.8]
WALLS = [[0.75, 0.62, 0.5, 1], [0.55, 0.6, 0.7, 1], [0.8, 0.8, 0.75, 1], [0.6, 0.45, 0.4, 1]]


BOUNDARY_THICKNESS = 10
HELI_CEILING = 130  # above the helicopter's lift, which falls to nothing at 100 m
HELI_CUSHION = 12

rnd = figures.rnd
obj = figures.obj


def material_of(color):
    """The renderer's procedural look for the level's palette: roads, markings, ground and walls."""
    if color in WALLS:
        return "Building"
    return {tuple(ROAD): "Asphalt", tuple(LINE): "Marking", tuple(GRASS): "Grass", tuple(SAND): "Sand",
            tuple(WATER): "Water", tuple(CONCRETE): "Pavement"}.get(tuple(color))


def mesh(kind, color):
    m = {"type": "MeshRenderer", "mesh": kind, "color": color}
    if material_of(color):
        m["material"] = material_of(color)
    return m


def box(name, pos, size, color, solid=True, rot=None, comps_extra=None, **kw):
    comps = [mesh("box", color)]
    if solid:
        comps.append({"type": "BoxCollider"})
    comps += comps_extra or []
    return obj(name, pos, rot, size, comps, **kw)


def flat(name, x, z, sx, sz, color, y=0.01, rot=None):
    return box(name, [x, y, z], [sx, 0.02, sz], color, solid=False, rot=rot)


def shaped(name, pos, size, model, solid=True):
    """A box-shaped solid drawn by one of the game's stretchable meshes (its renderer `model`)."""
    comps = [model] + ([{"type": "BoxCollider"}] if solid else [])
    return obj(name, pos, None, size, comps)


def beyond(kind, color):
    """What lies round a ground or sea of `color` to the horizon, drawn on the ground's own box:
    "Countryside" (a verge of trees, hills and woods), "Outskirts" (the verge and a distant city), round
    a sea "FarShore" (hills and woods) or "OpenSea" (nothing)."""
    return figures.model(kind, color, material_of(color))


def ground(cx, cz, sx, sz, color=GRASS, ceiling=16, cushion=0, around="Outskirts"):
    """The level's ground with a low wall round its edge, so that no vehicle drives off the world, and
    from the wall outward an unseen boundary `ceiling` metres high and 10 m thick: it holds what flies over
    the wall (the helicopter's needs to reach past its lift's 100 m) and stops the follow camera's line
    of sight, so the camera stays inside the wall. With `cushion`, a band that wide inside the wall, up
    to the ceiling, turns a flying player back before it touches the wall (`BoundaryCushion`). The land beyond the wall
    runs on to the horizon (`around`, see `beyond`)."""
    wall = figures.model("Wall", [0.5, 0.5, 0.48, 1], "Brick")
    t = BOUNDARY_THICKNESS
    # Each boundary starts at its wall's inner face, so nothing passes over the wall either.
    edges = [("North", cx, cz + sz / 2 - 0.5 + t / 2, sx + 2 * t, t), ("South", cx, cz - sz / 2 + 0.5 - t / 2, sx + 2 * t, t),
             ("East", cx + sx / 2 - 0.5 + t / 2, cz, t, sz), ("West", cx - sx / 2 + 0.5 - t / 2, cz, t, sz)]
    return obj("Ground", children=[
        box("Field", [cx, -0.5, cz], [sx, 1, sz], color, comps_extra=[beyond(around, color)]),
        shaped("WallNorth", [cx, 1, cz + sz / 2], [sx, 2, 1], wall),
        shaped("WallSouth", [cx, 1, cz - sz / 2], [sx, 2, 1], wall),
        shaped("WallEast", [cx + sx / 2, 1, cz], [1, 2, sz], wall),
        shaped("WallWest", [cx - sx / 2, 1, cz], [1, 2, sz], wall)] + [
        obj("Boundary" + side, [x, ceiling / 2 - 1, z], comps=[{"type": "BoxCollider", "size": [w, ceiling + 2, d]}])
        for side, x, z, w, d in edges] + ([
        obj("Cushion" + side, [x, ceiling / 2, z], [0, yaw, 0], layer=ZONE_LAYER, comps=[
            {"type": "BoxCollider", "size": [length, ceiling, cushion], "isTrigger": True}, {"type": "BoundaryCushion"}])
        for side, x, z, yaw, length in [("North", cx, cz + sz / 2 - cushion / 2, 180, sx), ("South", cx, cz - sz / 2 + cushion / 2, 0, sx),
                                        ("East", cx + sx / 2 - cushion / 2, cz, -90, sz), ("West", cx - sx / 2 + cushion / 2, cz, 90, sz)]]
        if cushion else []))


def sun():
    return obj("Sun", rot=[42, 55, 0], comps=[{"type": "Light", "intensity": 1.0}])


def building_model(i, w, d, h):
    """The look of the i-th building of a row, w × d and h high: towers of office glass from 18 m up,
    houses under a pitched roof when low and small, blocks of flats and shops between, in brick for
    one colour of the palette in four."""
    color = WALLS[i % len(WALLS)]
    if h >= 18:
        return figures.model("BuildingTower", color, "Office")
    if h <= 7 and max(w, d) <= 14:
        return figures.model("BuildingHouse", color, "Building")
    return figures.model("BuildingBlock", color, "Brick" if i % len(WALLS) == 3 else "Building")


def buildings(prefix, spots):
    """Solid buildings (x, z, width, depth, height): a box collider under the shaped mesh of its look."""
    return [shaped(f"{prefix}{i + 1}", [x, h / 2, z], [w, h, d], building_model(i, w, d, h))
            for i, (x, z, w, d, h) in enumerate(spots)]


def road_z(name, x, z0, z1, width=8):
    return [flat(name, x, (z0 + z1) / 2, width, abs(z1 - z0), ROAD),
            flat(name + "Line", x, (z0 + z1) / 2, 0.25, abs(z1 - z0), LINE, y=0.025)]


def road_x(name, z, x0, x1, width=8):
    return [flat(name, (x0 + x1) / 2, z, abs(x1 - x0), width, ROAD),
            flat(name + "Line", (x0 + x1) / 2, z, abs(x1 - x0), 0.25, LINE, y=0.025)]


# ---- vehicles ------------------------------------------------------------------------------

def sound(clip, loop=False, volume=1.0):
    """A generated clip (src/platform/engine/audio); loops start with their object."""
    return {"type": "AudioSource", "clip": "clip:" + clip, "volume": volume, "loop": loop, "playOnAwake": loop}


def vehicle_sound(engine, tyres, crash, top):
    fields = {"type": "VehicleSound", "engine": engine, "crash": crash, "topSpeed": top}
    if tyres:
        fields["tyres"] = tyres
    return fields


def car(name, pos, yaw, color, mass=1200, bus=False, tag="Player"):
    if bus:
        length, width, body_h, base, track = 11.0, 2.5, 2.6, 6.5, 2.1
        ctrl = {"type": "VehicleController", "engineForce": 26000, "maxSpeed": 18, "brakeForce": 45000,
                "handbrakeForce": 30000, "maxSteerAngle": 30, "wheelBase": base, "trackWidth": track,
                "wheelRadius": 0.5, "suspensionRestLength": 0.4,
                "wheelObjects": [f"{{path}}/Wheel{w}" for w in ("FL", "FR", "RL", "RR")]}
        radius = 0.5
    else:
        length, width, body_h, base, track = 4.2, 1.8, 0.8, 2.6, 1.6
        ctrl = {"type": "VehicleController",
                "wheelObjects": [f"{{path}}/Wheel{w}" for w in ("FL", "FR", "RL", "RR")]}
        radius = 0.35
    # The tyres' squeal sits on the body and the crash on the cabin (the bus's windows): each object
    # holds one source.
    parts = vehicles.bus_parts if bus else vehicles.car_parts
    children = parts([sound("tyres", loop=True, volume=0)], [sound("crash")])
    children += vehicles.wheels(track, base, radius, 0)
    body = vehicles.body_model("Bus" if bus else "Car", color)
    # At rest on its wheels the car's origin rides 0.62 m above the road, the bus's 0.82 m.
    sprays, effects_driver = effects.car_effects("{path}", length, track, base, -0.82 if bus else -0.62,
                                                 18 if bus else 30)
    return obj(name, pos, [0, yaw, 0], tag=tag, layer=VEHICLE_LAYER, comps=[
        body, {"type": "RigidBody", "mass": mass * (6 if bus else 1), "collisionDetectionMode": "Continuous"},
        {"type": "BoxCollider", "center": [0, body_h / 2 - 0.1, 0], "size": [width, body_h, length]},
        ctrl, sound("engine", loop=True, volume=0.5),
        vehicle_sound("{path}", "{path}/Body", "{path}/" + children[1]["name"], top=18 if bus else 30),
        effects_driver,
    ], children=children + sprays)


def box_inertia(mass, size):
    """The inertia of a solid box: what a body with that box for its only collider turns with."""
    x, y, z = size
    return rnd([mass / 12 * (y * y + z * z), mass / 12 * (x * x + z * z), mass / 12 * (x * x + y * y)])


def boat(name, pos, yaw):
    # The bow's collider reaches past the hull; the ship still turns as its hull did.
    sprays, effects_driver = effects.boat_effects("{path}", 14)
    return obj(name, pos, [0, yaw, 0], tag="Player", layer=VEHICLE_LAYER, comps=[
        vehicles.body_model("Boat", vehicles.HULL), {"type": "RigidBody", "mass": 2000, "angularDrag": 0.5, "collisionDetectionMode": "Continuous",
         "inertiaTensor": box_inertia(2000, [3.0, 1.0, 8.0])},
        {"type": "BoxCollider", "size": [3.0, 1.0, 8.0]},
        {"type": "BoatController", "thrust": 18000, "turnRate": 45},
        sound("engine", loop=True, volume=0.5), vehicle_sound("{path}", None, "{path}/Hull", top=14),
        {"type": "Wake", "trail": "{path}/Wake", "fullSpeed": 10}, effects_driver,
    ], children=vehicles.boat_parts([sound("crash")]) + sprays)


def helicopter_model():
    """A helicopter that is not flown (the landing that closes level 7): its rotors turn by looping clips."""
    return vehicles.helicopter_parts([sound("rotor", loop=True, volume=0.6), spin("Heli_RotorSpin", "Y", 0.3)],
                                     [spin("Heli_TailRotorSpin", "X", 0.12)])


def spin(name, axis, turn_time):
    """A looping clip that turns its object once about `axis` every `turn_time` seconds, in thirds so
    that each step is the short way round."""
    keys = [{"time": round(turn_time * k / 3, 3), "value": [120 * k if axis == "X" else 0, 120 * k if axis == "Y" else 0, 0]}
            for k in range(4)]
    CLIPS[name] = {"length": turn_time, "wrapMode": "Loop", "tracks": [{"path": "", "rotation": keys}]}
    return {"type": "Animation", "clip": "animation:" + name}


def plane_model(color):
    """The plane's mesh on its fuselage, and where its wings and tail stood."""
    return [
        obj("Fuselage", [0, 0, 0], comps=[vehicles.body_model("Plane", color)]),
        vehicles.spot("Wings", [0, 0, 0.5]),
        vehicles.spot("Tailplane", [0, 0.2, -3.6]),
        vehicles.spot("Fin", [0, 1.0, -3.6]),
    ]


def follow_camera(name, target, distance=7, height=1.6, angle=14, active=None, views=None, depth=1):
    """The play camera behind the vehicle: pulled in 0.3 m short of a wall, and raised over the vehicle
    when a wall leaves it less than half its distance behind."""
    return obj(name, active=active, comps=[
        {"type": "Camera", "fieldOfView": 60, "depth": depth},
        {"type": "FollowCamera", "target": target, "distance": distance, "height": height, "Angle": angle,
         "lineOfSightMask": SIGHT_MASK, "cameraSwitchView": views or [], "margin": 0.3, "minDistance": distance / 2},
    ])


def still_camera(name, pos, look_at, active=None, depth=2, children=None, comps=None):
    dx, dy, dz = (look_at[i] - pos[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return obj(name, pos, [pitch, yaw, 0], active=active,
               comps=[{"type": "Camera", "fieldOfView": 55, "depth": depth}] + (comps or []), children=children)


def minimap(player_path):
    return obj("MiniMap", tag="MiniMap", comps=[
        {"type": "Minimap", "viewSize": 120, "screenRect": [0.02, 0.04, 0.2, 0.24]},
        {"type": "MapController", "Player": player_path},
    ])


def zone(n, pos, size):
    return obj("Parking", pos, layer=ZONE_LAYER, comps=[
        {"type": "BoxCollider", "size": size, "isTrigger": True},
        level_table.component(LEVELS[n]["zone"], P),
    ])


def crate(pos):
    """A crate with a body that is not the player, standing on a pallet at `pos` (its centre when set
    down). The body is kinematic and clear of the ground, so it touches nothing until it is moved."""
    x, y, z = pos
    return box("Crate", [x, y + 0.3, z], [1, 1, 1], [0.6, 0.42, 0.2, 1],
               comps_extra=[{"type": "RigidBody", "mass": 20, "isKinematic": True}],
               children=[box("Pallet", [0, -0.65, 0], [1.1, 0.3, 1.1], [0.45, 0.33, 0.2, 1], solid=False)])


def rect(amin, amax, pos, size, pivot=(0.5, 0.5)):
    return {"type": "LayoutRect", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "size": list(size)}


def label(text, size=26, color=(1, 1, 1, 1)):
    return obj("Text", layer=5, comps=[rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                        {"type": "TextLabel", "text": text, "fontSize": size,
                                         "color": list(color)}])


def touch(name, anchor, pos, size, axis, value, text, color=(0.1, 0.1, 0.1, 0.55)):
    return obj(name, layer=5, comps=[rect(anchor, anchor, pos, size), {"type": "Image", "color": list(color)},
                                     {"type": "TouchButton", "axis": axis, "value": value}],
               children=[label(text)])


def full_rect():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def car_controls(name, active=None, bus=False):
    """The car's (or bus's) on-screen set: steer left/right, gas and brake on one axis, handbrake."""
    base = "Levels/{level}/LevelCanvas/" + name
    return obj(name, layer=5, active=active, comps=[
        full_rect(),
        {"type": "CarControls", "gasButton": base + "/Gas", "brakeButton": base + "/Brake",
         "leftButton": base + "/Left", "rightButton": base + "/Right", "handbrakeButton": base + "/Handbrake",
         "steer": "Steer", "gas_brake": "Throttle", "handbrake": "Handbrake"},
    ], children=[
        touch("Left", (0, 0), (110, 110), (150, 150), "Steer", -1, "<"),
        touch("Right", (0, 0), (280, 110), (150, 150), "Steer", 1, ">"),
        touch("Gas", (1, 0), (-110, 130), (140, 190), "Throttle", 1, "GAS"),
        touch("Brake", (1, 0), (-270, 110), (140, 150), "Throttle", -1, "BRAKE"),
        touch("Handbrake", (1, 0), (-270, 270), (140, 110), "Handbrake", 1, "HAND"),
    ])


def ship_controls(active=False):
    base = "Levels/{level}/LevelCanvas/ShipControlls"
    return obj("ShipControlls", layer=5, active=active, comps=[
        full_rect(),
        {"type": "CarControls", "gasButton": base + "/Ahead", "brakeButton": base + "/Astern",
         "leftButton": base + "/Port", "rightButton": base + "/Starboard",
         "steer": "Steer", "gas_brake": "Throttle", "handbrake": "Handbrake"},
    ], children=[
        touch("Port", (0, 0), (110, 110), (150, 150), "Steer", -1, "PORT"),
        touch("Starboard", (0, 0), (280, 110), (150, 150), "Steer", 1, "STBD"),
        touch("Ahead", (1, 0), (-110, 130), (140, 190), "Throttle", 1, "AHEAD"),
        touch("Astern", (1, 0), (-270, 110), (140, 150), "Throttle", -1, "ASTERN"),
    ])


def heli_controls(active=False):
    return obj("HeliControlls", layer=5, active=active, comps=[full_rect()], children=[
        touch("Up", (1, 0), (-110, 200), (140, 130), "DroneUpDown", 1, "UP"),
        touch("Down", (1, 0), (-110, 60), (140, 110), "DroneUpDown", -1, "DOWN"),
        touch("TurnLeft", (1, 0), (-420, 80), (130, 110), "DroneRotate", -1, "TURN <"),
        touch("TurnRight", (1, 0), (-270, 80), (130, 110), "DroneRotate", 1, "TURN >"),
        obj("HelijOystick", layer=5, comps=[
            rect((0, 0), (0, 0), (180, 180), (260, 260)), {"type": "Image", "color": [0.1, 0.1, 0.1, 0.45]},
            {"type": "TouchJoystick", "horizontalAxis": "DroneRightLeft", "verticalAxis": "DroneForwardBack",
             "radius": 120}], children=[label("MOVE")]),
    ])


def plane_controls():
    return obj("PlaneControls", layer=5, active=False, comps=[full_rect()], children=[
        touch("ThrottleUp", (1, 0), (-110, 200), (140, 130), "DroneForwardBack", 1, "THR +"),
        touch("ThrottleDown", (1, 0), (-110, 60), (140, 110), "DroneForwardBack", -1, "THR -"),
        touch("NoseUp", (0, 0), (110, 200), (150, 120), "DroneUpDown", 1, "CLIMB"),
        touch("NoseDown", (0, 0), (110, 60), (150, 110), "DroneUpDown", -1, "DIVE"),
        touch("BankLeft", (0, 0), (280, 130), (130, 130), "DroneRotate", -1, "<"),
        touch("BankRight", (0, 0), (430, 130), (130, 130), "DroneRotate", 1, ">"),
    ])


def mission_button():
    """The button leaves the screen with its press (a scene binding), so it no longer covers the vehicle;
    the level script's run-time listener still runs after it."""
    me = "Levels/{level}/LevelCanvas/MissionButton"
    return obj("MissionButton", layer=5, comps=[
        rect((0.5, 0), (0.5, 0), (0, 110), (300, 80)), {"type": "Image", "color": [0.18, 0.45, 0.85, 1]},
        {"type": "Button", "onClick": [{"target": me, "handler": "Switch"}]},
        {"type": "PanelSwitch", "show": [], "hide": [me]}], children=[label("Start Mission", 28)])


def hint(name, text, y):
    """A driving hint at the left, between the minimap above and the steering buttons below, clear of
    the road ahead; `y` counts down from the top row."""
    return obj(name, layer=5, comps=[rect((0, 0.5), (0, 0.5), (20, 250 + y), (460, 40), pivot=(0, 0.5)),
                                     {"type": "Image", "color": [0, 0, 0, 0.5]}], children=[label(text, 22)])


def canvas(children):
    return obj("LevelCanvas", layer=5, comps=[{"type": "Canvas", "sortingOrder": 1}], children=children)


# ---- missions ------------------------------------------------------------------------------

def mission(kind, **fields):
    """The level's mission director; string fields are paths below the level root."""
    comp = {"type": "MissionAI", "mission": kind}
    for k, v in fields.items():
        comp[k] = P + v if isinstance(v, str) and not v.startswith("template:") else v
    return obj("Mission", comps=[comp])


def mission_clock():
    """The mission clock's display, shown by the director while its clock runs."""
    return obj("MissionClock", layer=5, active=False, comps=[
        rect((0.5, 1), (0.5, 1), (0, -125), (200, 56)), {"type": "Image", "color": [0.55, 0.1, 0.1, 0.85]}],
        children=[obj("txtTimer", layer=5, comps=[full_rect(), {"type": "TextLabel", "text": "", "fontSize": 32}])])


def hud_button(name, pos, text, handler, target, active=None, color=(0.85, 0.2, 0.15, 1)):
    return obj(name, layer=5, active=active, comps=[
        rect((0.5, 0), (0.5, 0), pos, (260, 80)), {"type": "Image", "color": list(color)},
        {"type": "Button", "onClick": [{"target": target, "handler": handler}]}], children=[label(text, 28)])


FIGURE_COLORS = {"prisoner": [0.95, 0.5, 0.1, 1], "police": [0.15, 0.2, 0.55, 1], "people": [0.3, 0.6, 0.4, 1],
                 "gangster": [0.15, 0.15, 0.15, 1], "guard": [0.35, 0.4, 0.2, 1]}


def figure_clips():
    """The loops of `figure`: standing, breathing a little, and walking with the legs and arms swinging."""
    def keys(*pairs):
        return [{"time": t, "value": v} for t, v in pairs]

    def swing(angle):
        return keys((0, [angle, 0, 0]), (0.4, [-angle, 0, 0]), (0.8, [angle, 0, 0]))

    still = [{"path": part, "rotation": keys((0, [0, 0, 0]), (2, [0, 0, 0]))} for part in ("LegL", "LegR", "ArmL", "ArmR")]
    return {
        "Figure_Idle": {"length": 2, "wrapMode": "Loop", "tracks": [
            {"path": "Body", "position": keys((0, [0, 1.1, 0]), (1, [0, 1.12, 0]), (2, [0, 1.1, 0]))}] + still},
        "Figure_Walk": {"length": 0.8, "wrapMode": "Loop", "tracks": [
            {"path": "LegL", "rotation": swing(30)}, {"path": "LegR", "rotation": swing(-30)},
            {"path": "ArmL", "rotation": swing(-25)}, {"path": "ArmR", "rotation": swing(25)}]},
    }


def figure(name, pos, yaw=0, kind="people", tag=None, comps=None, active=None, collider=True, sitting=False,
           lift=0.0):
    """A low-poly person: body, head, arms and legs (the parts the Figure_Idle / Figure_Walk clips move),
    its feet `lift` metres below its origin (a character controller's capsule is centred on it)."""
    color = FIGURE_COLORS[kind]
    skin = [0.9, 0.75, 0.6, 1]
    legs = -90 if sitting else 0
    y = -lift
    parts = [box("Body", [0, 1.1 + y, 0], [0.55, 0.75, 0.3], color, solid=False),
             box("Head", [0, 1.7 + y, 0], [0.32, 0.32, 0.32], skin, solid=False),
             obj("ArmL", [-0.38, 1.45 + y, 0], children=[box("Arm", [0, -0.35, 0], [0.16, 0.7, 0.16], color, solid=False)]),
             obj("ArmR", [0.38, 1.45 + y, 0], children=[box("Arm", [0, -0.35, 0], [0.16, 0.7, 0.16], color, solid=False)]),
             obj("LegL", [-0.15, 0.75 + y, 0], [legs, 0, 0], children=[box("Leg", [0, -0.37, 0], [0.2, 0.75, 0.2], BLACK, solid=False)]),
             obj("LegR", [0.15, 0.75 + y, 0], [legs, 0, 0], children=[box("Leg", [0, -0.37, 0], [0.2, 0.75, 0.2], BLACK, solid=False)])]
    extra = []
    if collider:
        extra = [{"type": "RigidBody", "isKinematic": True}, {"type": "BoxCollider", "center": [0, 0.9 + y, 0], "size": [0.7, 1.8, 0.5]}]
    return obj(name, [pos[0], pos[1] + lift, pos[2]], [0, yaw, 0], tag=tag, active=active, comps=extra + (comps or []),
               children=parts)


def detection_zone(name, pos, size, color=(1, 0.2, 0.1, 0.3)):
    """A place watched by a guard or a searchlight: the player entering it is detected (`ontrigger`)."""
    return obj(name, pos, layer=ZONE_LAYER, comps=[
        {"type": "BoxCollider", "center": [0, 1.5, 0], "size": [size[0], 3, size[1]], "isTrigger": True},
        {"type": "ontrigger"}], children=[flat("Light", 0, 0, size[0], size[1], list(color), y=0.05)])


def guard(name, pos, player, yaw=0):
    """A guard who turns to face the player once it is within 30 m (`GangsterChase`)."""
    return figure(name, pos, yaw, "guard", comps=idle([{"type": "GangsterChase", "player": player}]))


def pedestrian(level, name, a, b, period):
    """A person walking between path points a and b (the walk is a position clip): the path point at
    each end (`populationPathDefiner`) turns the walker (`PeopleLookAt`) towards the other one."""
    half = period / 2
    walker = obj(name, [a[0], 0, a[2]], comps=[
        clip(f"Level{level}_{name}", [track("", [(0, a), (half, b), (period, a)])], wrap="Loop") |
        {"playAutomatically": True},
        {"type": "PeopleLookAt", "startTarget": P + name + "B"}], children=[
        figure("Figure", [0, 0, 0], 0, "people", collider=False, comps=[
            {"type": "Animation", "clip": "animation:Figure_Walk", "wrapMode": "Loop", "playAutomatically": True}]),
        obj("Feet", tag="people", comps=[{"type": "RigidBody", "isKinematic": True},
                                         {"type": "SphereCollider", "radius": 0.3, "center": [0, 0.3, 0]}])])
    points = [obj(name + end, [p[0], 0, p[2]], layer=ZONE_LAYER, comps=[
        {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 1, 1], "isTrigger": True},
        {"type": "populationPathDefiner", "NextPoint": P + name + other}])
        for end, other, p in (("A", "B", a), ("B", "A", b))]
    return [walker] + points


def gunner(vehicle, controls, sight, **weapon):
    """The player of a level played from the vehicle's seat alone: the seat (its gun sight at `sight` in
    the vehicle's frame) and the HUD with the weapon and the health bar, to stand under the vehicle's
    control set `controls` (below LevelCanvas), so the HUD seats the player when the level switches
    the set on. `weapon` sets fields of the weapon."""
    hud = figures.player_hud(P + "LevelCanvas/" + controls, None, None, seat=P + vehicle)
    next(c for c in hud["components"] if c["type"] == "Weapon").update(weapon)
    seat = {"type": "VehicleSeat", "controls": P + "LevelCanvas/" + controls, "camera": P + "PlayerCamera",
            "sightPoint": sight}
    return seat, hud


def soldier(name, pos, yaw, field, vehicle, controls):
    """A soldier (tagged "Soldier", facing the player, falling after three hits, his death reported to
    the mission) and his field of fire: a shooting zone on the way below him that drains the player's
    health bar while the vehicle is in it, and goes out once he is down (`GuardPost`)."""
    fx, fz, sx, sz = field
    zone_obj = obj(name + "Fire", [fx, 0, fz], layer=ZONE_LAYER, comps=[
        {"type": "BoxCollider", "center": [0, 1.5, 0], "size": [sx, 3, sz], "isTrigger": True},
        {"type": "AudioSource", "clip": "clip:gunfire", "loop": True, "volume": 0.6},
        {"type": "ShhotingTrigger", "Player": P + vehicle, "PlayerCamera": P + "PlayerCamera",
         "PlayerControls": P + "LevelCanvas/" + controls,
         "Healthbar": P + "LevelCanvas/" + controls + "/PlayerHUD/HealthBack/Healthbar"},
        {"type": "GuardPost", "guard": P + name}],
        children=[flat("Ground", 0, 0, sx, sz, [1, 0.3, 0.1, 0.22], y=0.05)])
    man = figures.soldier(name, pos, yaw, on_death=[{"target": P + "Mission", "handler": "MissionDone"}])
    return [man, zone_obj]


def idle(comps=None):
    return [{"type": "Animation", "clip": "animation:Figure_Idle", "wrapMode": "Loop", "playAutomatically": True}] + (comps or [])


# ---- the levels ----------------------------------------------------------------------------

def fill(node, level):
    """Replaces the {level} and {path} placeholders in reference strings."""
    if isinstance(node, dict):
        return {k: fill(v, level) for k, v in node.items()}
    if isinstance(node, list):
        return [fill(v, level) for v in node]
    if isinstance(node, str):
        return node.replace("{level}", level)
    return node


def fix_paths(node, path=""):
    """{path} in a component field means the path of the object holding the component."""
    if isinstance(node, dict) and "name" in node:
        here = (path + "/" if path else "") + node["name"]
        for c in node.get("components", []):
            for k, v in list(c.items()):
                if isinstance(v, str):
                    c[k] = v.replace("{path}", here)
                elif isinstance(v, list):
                    c[k] = [x.replace("{path}", here) if isinstance(x, str) else x for x in v]
        for ch in node.get("children", []):
            fix_paths(ch, here)


def level_root(n, children, script):
    name = f"Level{n}"
    root = obj(name, pos=[SPACING * (n - 1), 0, 0], comps=[script], children=children)
    fix_paths(root, "Levels")
    return fill(root, name)


P = "Levels/{level}/"
# Level 8's prisoners and policeman walk at 3 m/s (the follower's speed × 10): at the default 60 m/s
# they would cross the stop in a few frames, a jump rather than a walk up to the bus.
FOLLOWER_WALK = 0.3
LEVEL3_EAST = 130  # level 3: the x of the joins at the east end of its streets
TRUCK_3 = 5  # level 3: seconds the intro's truck takes to come down the first street and park
PIER_6 = (30, 760)  # level 6: the enemy pier, beyond the last island
GETAWAY_SPEED = 11.5  # m/s: the car, held up by the intro, runs it down on the long road
GETAWAY_LEAD = 65  # m: where the getaway car waits up the road


# Level 1's way to the bay: up the long road, right along the street and right again down the avenue
# to the car park, about 1.7 km round a block that closes every short cut; flat out some 70 s.
LOOP1 = 1129.2  # the street's z, the far end of the road and the avenue
BAY1 = (200, LOOP1 - 375)


def level1():
    bx, bz = BAY1
    world = [sun(), ground(100, LOOP1 / 2, 260, LOOP1 + 60)]
    world += (road_z("Road", 0, -15, LOOP1 + 4) + road_x("Street", LOOP1, -4, bx + 4) +
              road_z("Avenue", bx, bz + 11, LOOP1 + 4))
    world += [flat("ParkingLot", bx, bz, 26, 22, CONCRETE, y=0.015)]
    for i, x in enumerate([-9, -4.5, 4.5, 9]):
        world.append(flat(f"BayLine{i + 1}", bx + x + (2.25 if x < 0 else -2.25), bz, 0.2, 6, LINE, y=0.03))
    # The block inside the loop, buildings wall to wall, and one south of the start reaching the east
    # wall, so the strip beyond the avenue is reached by the avenue only; a few more outside.
    rows = int((LOOP1 - 26) // 44)
    block = [(bx / 2, 31 + 44 * k, bx - 24, 44, 8 + 5 * (k % 3)) for k in range(rows)]
    block += [(bx / 2 + 21, -10, bx + 18, 38, 6)]
    world += buildings("Block", block)
    world += buildings("Building", [(-14, 10, 8, 12, 9), (-14, 32, 8, 12, 7), (-14, 90, 8, 30, 14),
                                    (-14, 170, 8, 40, 11), (-14, 300, 8, 50, 16), (-14, 450, 8, 60, 12),
                                    (-14, 600, 8, 40, 18), (-14, 760, 8, 50, 10), (-14, 900, 8, 40, 15),
                                    (-14, 1050, 8, 60, 12), (60, LOOP1 + 14, 40, 8, 10),
                                    (140, LOOP1 + 14, 30, 8, 16), (bx + 14, LOOP1 - 70, 8, 40, 12),
                                    (bx + 14, LOOP1 - 200, 8, 30, 9), (bx + 14, LOOP1 - 300, 8, 40, 14)])
    world += [box("ParkedCar1", [bx - 6.75, 0.6, bz], [1.8, 1.2, 4.2], [0.2, 0.4, 0.8, 1]),
              box("ParkedCar2", [bx + 6.75, 0.6, bz], [1.8, 1.2, 4.2], [0.8, 0.8, 0.8, 1])]
    # Cars parked half on the pavement along the way.
    kerb = [(5.5, 70 + 90 * k, 0) for k in range(12)] + [(60, LOOP1 + 5.5, 90), (130, LOOP1 + 5.5, 90)]
    kerb += [(bx + 5.5, LOOP1 - d, 0) for d in (60, 140, 215, 290)]
    colours = [[0.2, 0.5, 0.3, 1], [0.9, 0.85, 0.3, 1], [0.3, 0.3, 0.35, 1], [0.6, 0.2, 0.5, 1]]
    world += [box(f"Kerbside{k + 1}", [x, 0.6, z], [1.8, 1.2, 4.2], colours[k % 4], rot=[0, yaw, 0])
              for k, (x, z, yaw) in enumerate(kerb)]
    # The player starts on foot behind the parked car, which takes the "Player" tag when they get in.
    vehicle = car("Car", [0, 0.8, 0], 0, [0.85, 0.15, 0.1, 1], tag=None)
    vehicle["components"].append({"type": "VehicleSeat", "controls": P + "LevelCanvas/CarControlls",
                                  "camera": P + "PlayerCamera"})
    walker = figures.player_figure("Player", [-2.5, 0.02, -7], 0,
                                   health_bar=P + "LevelCanvas/PlayerHUD/HealthBack/Healthbar")
    foot_camera = figures.shoulder_camera("FootCamera", P + "Player", P + "LevelCanvas/PlayerHUD")
    goal = [obj("FinishPoint", [bx, 0.03, bz], comps=[mesh("box", GOAL)], scale=[3.6, 0.02, 5.6]),
            obj("finalPlace", [bx, 0.62, bz - 0.5], [0, 180, 0]),
            zone(1, [bx, 1, bz], [3.4, 2, 5.0])]
    controls = car_controls("CarControlls")
    # The driving hints come with the car's controls, once the player sits at the wheel.
    controls["children"].append(obj("Cartut", layer=5, comps=[full_rect()], children=[
        hint("gas_tut", "Up arrow or GAS: drive", -160),
        hint("Rev_tut", "Down arrow or BRAKE: brake and reverse", -205),
        hint("brak_tut", "Space or HAND: handbrake", -250),
        hint("left_tut", "Left arrow or <: steer left", -295),
        hint("rigt_tut", "Right arrow or >: steer right", -340),
    ]))
    hud = figures.player_hud(P + "LevelCanvas", P + "Player", P + "FootCamera")
    # In the seat the car's buttons take the lower right: Fire goes above GAS, Get out below Pause.
    for name, pos in (("btnWeapon", (-110, 340)), ("btnGetOut", (-110, -260))):
        node = next(c for c in hud["children"] if c["name"] == name)
        node["components"][0]["anchoredPosition"] = list(pos)
    tutorial = level1_tutorial(hud, controls)
    start_button = mission_button()
    start_button["components"][2]["onClick"].append({"target": P + "Tutorial", "handler": "MissionKey"})
    ui = canvas([start_button, controls, heli_controls(), ship_controls(), hud, tutorial_messages()])
    walkers = (pedestrian(1, "Walker1", [-9, 0, 4], [-9, 0, 44], 32) +
               pedestrian(1, "Walker2", [7, 0, 150], [7, 0, 6], 100) +
               pedestrian(1, "Walker3", [10, 0, LOOP1 + 7], [130, 0, LOOP1 + 7], 90) +
               pedestrian(1, "Walker4", [BAY1[0] + 8, 0, LOOP1 - 20], [BAY1[0] + 8, 0, BAY1[1] + 20], 120))
    cam = follow_camera("PlayerCamera", P + "Car")
    script = level_table.component(LEVELS[1]["script"], P)
    return level_root(1, world + walkers + [crate([6, 0.5, 8]), vehicle, walker, cam, foot_camera,
                                            minimap(P + "Player")] + goal + tutorial + [ui], script)


# Level 1's tutorial: the nine messages in the order of their steps, each saying which control to use,
# with the step handler that the control acknowledges.
TUTORIAL = [
    ("CharacterMove", "Walk: W A S D or the arrow keys,\nor the stick at the bottom left"),
    ("CharacterRotate", "Look round: Q and E, the mouse with\nthe right button held, or drag on the right"),
    ("PickUpCar", "Walk up to the red car\nand press F or Get in"),
    ("GunAimSet", "Aim: hold the right mouse button,\nor press Aim"),
    ("ShootFire", "Fire: Ctrl or the left mouse button,\nor press Fire"),
    ("PlayerHealth", "The red bar at the top left is your health:\nclick it"),
    ("MissionHelp", "Briefing, at the top right, shows your mission:\nopen it, then close it"),
    ("MissionKey", "Press Start Mission:\nthe two-minute countdown starts"),
    ("Radar", "Drive up the road, then right and right again:\npark in the yellow bay at the bottom"),
]


def tutorial_messages():
    """The message cards at the top; each types its text in as it is shown (AutoType, 0.03 s a letter)."""
    return obj("TutorialMessages", layer=5, comps=[full_rect()], children=[
        obj(f"Message{k}", layer=5, active=False, comps=[
            rect((0.5, 1), (0.5, 1), (-20, -135), (600, 84)), {"type": "Image", "color": [0.05, 0.2, 0.45, 0.9]},
            {"type": "AutoType", "letterPause": 0.03}],
            children=[label(text, 24)]) for k, (_, text) in enumerate(TUTORIAL)])


def bind(node, path, target, handler):
    """Adds a click binding to the button at `path` (names below `node`)."""
    for name in path.split("/"):
        node = next(c for c in node["children"] if c["name"] == name)
    button = next(c for c in node["components"] if c["type"] == "Button")
    button["onClick"].append({"target": target, "handler": handler})
    return node


def level1_tutorial(hud, controls):
    """The tutorial's pieces: the `Tutorial` (switched on by the `TutScript` zone the player starts in)
    with the watcher of the steps that keys, mouse and pad acknowledge, the step bindings on the HUD's
    buttons, the zone in the bay that acknowledges the last step as the car arrives, the plain mission
    that the finished tutorial completes, and the `Ponit` arrows from the start to the car."""
    tut = P + "Tutorial"
    hud_path = P + "LevelCanvas/PlayerHUD"
    steps = obj("Tutorial", active=False, comps=[
        {"type": "Tutorial", "tutorials": [P + f"LevelCanvas/TutorialMessages/Message{k}" for k in range(len(TUTORIAL))]},
        {"type": "TutorialInput", "tutorial": tut, "entry": hud_path, "weapon": hud_path}])
    start = obj("TutorialStart", [-2.5, 1, -7], layer=ZONE_LAYER, comps=[
        {"type": "BoxCollider", "size": [4, 2, 4], "isTrigger": True}, {"type": "TutScript", "Tutorial": tut}])
    bay = obj("BayArrival", [BAY1[0], 1, BAY1[1]], layer=ZONE_LAYER, comps=[
        {"type": "BoxCollider", "size": [3.4, 2, 5.0], "isTrigger": True},
        {"type": "PlayerTrigger", "once": False, "onEnter": [{"target": tut, "handler": "Radar"}]}])
    bind(hud, "btnGetIn", tut, "PickUpCar")
    bind(hud, "btnWeapon", tut, "ShootFire")
    bind(hud, "PlayerControls/btnAim", tut, "GunAimSet")
    health = next(c for c in hud["children"] if c["name"] == "HealthBack")
    health["components"].append({"type": "Button", "onClick": [{"target": tut, "handler": "PlayerHealth"}]})
    # From the seat the on-foot set (with its Aim toggle) is off, so the car's set has its own.
    controls["children"].append(obj("Aim", layer=5, comps=[
        rect((1, 0), (1, 0), (-420, 270), (120, 70)), {"type": "Image", "color": [0.1, 0.1, 0.1, 0.6]},
        {"type": "Button", "onClick": [{"target": hud_path, "handler": "ToggleAim"}, {"target": tut, "handler": "GunAimSet"}]}],
        children=[label("Aim")]))
    marks = [obj(f"Point{i + 1}", [-2.2 + 0.6 * i, 0.04, -4.6 + 1.3 * i], [0, 25, 0], scale=[0.5, 0.02, 1.0],
                 comps=[mesh("box", GOAL), {"type": "Ponit"}]) for i in range(3)]
    return [steps, start, bay, mission("Mission1")] + marks


# ---- animation clips (content/animations/NAME.json) ------------------------------------------

CLIPS = {}


def look(pos, target):
    dx, dy, dz = (target[i] - pos[i] for i in range(3))
    return [-math.degrees(math.atan2(dy, math.hypot(dx, dz))), math.degrees(math.atan2(dx, dz)), 0]


def track(path, keys, face=None):
    """keys: (time, position[, rotation]); `face` turns every key to look at a point (cameras)."""
    t = {"path": path, "position": [{"time": k[0], "value": rnd(k[1])} for k in keys]}
    rots = []
    for k in keys:
        if face is not None:
            rots.append({"time": k[0], "value": rnd(look(k[1], face))})
        elif len(k) > 2:
            rots.append({"time": k[0], "value": rnd(k[2])})
    if rots:
        t["rotation"] = rots
    return t


def clip(name, tracks, wrap="Once"):
    length = max(k["time"] for t in tracks for k in t["position"])
    CLIPS[name] = {"length": length, "wrapMode": wrap, "tracks": tracks}
    return {"type": "Animation", "clip": "animation:" + name}


# Where the play camera (follow_camera's defaults) stands behind a car settled at the level's start, as the
# last key of an intro that hands over to it: (time, position, rotation).
PLAY_CAMERA_START = (6, [0, 3.89, -6.79], [14, 0, 0])


def animated_camera(name, clip_name, keys, face, active=None, depth=0):
    """A camera on a clip: keys (time, position) looking at `face`, or (time, position, rotation)."""
    return obj(name, keys[0][1], look(keys[0][1], face) if face is not None else keys[0][2], active=active,
               comps=[{"type": "Camera", "fieldOfView": 55, "depth": depth},
                      clip(clip_name, [track("", keys, face)])])


def still_car(name, pos, yaw, color, police=False):
    children = vehicles.car_parts() + vehicles.wheels(1.6, 2.6, 0.35, 0.2)
    if police:
        children.append(vehicles.spot("Lights", [0, 1.3, -0.3]))  # the light bar is on the police car's mesh
    body = vehicles.body_model("PoliceCar" if police else "ParkedCar", color)
    return obj(name, pos, [0, yaw, 0], comps=[body, {"type": "BoxCollider", "center": [0, 0.3, 0],
                                                      "size": [1.8, 0.8, 4.2]}], children=children)


WHITE = [0.92, 0.92, 0.95, 1]
BLACK = [0.1, 0.1, 0.12, 1]


def common(vehicle_path, cam_kw=None):
    return [follow_camera("PlayerCamera", P + vehicle_path, **(cam_kw or {})), minimap(P + vehicle_path)]


def parked_cars(spots):
    """Cars parked at the kerb (x, z, yaw): solid, so a chase or a bus has to steer round them."""
    colours = [[0.7, 0.15, 0.15, 1], [0.2, 0.3, 0.6, 1], [0.85, 0.85, 0.8, 1], [0.3, 0.3, 0.32, 1]]
    return [still_car(f"ParkedCar{i + 1}", [x, 0.5, z], yaw, colours[i % len(colours)])
            for i, (x, z, yaw) in enumerate(spots)]


def guide_arrow(height, size=1.0):
    """An arrow standing `height` above its vehicle, turned toward the way to go (as level 9's is)."""
    return obj("Arrow", [0, height, 0], comps=[{"type": "LookAtTargetController"}], children=[
        box("Shaft", [0, 0, 0], [0.4 * size, 0.4 * size, 2.0 * size], GOAL, solid=False),
        box("Tip", [0, 0, 1.2 * size], [1.0 * size, 0.4 * size, 1.0 * size], GOAL, solid=False, rot=[0, 45, 0])])


def guide(vehicle_path, targets, until=()):
    """The arrow's guide: it points the vehicle's arrow at the first target still to go (see GuideArrow)."""
    return obj("Guide", comps=[{"type": "GuideArrow", "arrow": P + vehicle_path + "/Arrow",
                                "targets": [P + t for t in targets], "until": [P + u for u in until]}])



# ---- ambient life: it goes round its loop (`AmbientLoop`) with no collider, so it never hinders the player

def ambient_circle(centre, radius, height, sides=12, clockwise=False):
    turn = -1 if clockwise else 1
    return [rnd([centre[0] + radius * math.cos(turn * 2 * math.pi * k / sides), height,
                 centre[1] + radius * math.sin(turn * 2 * math.pi * k / sides)]) for k in range(sides)]


def gull(name, centre, radius, height, speed=9, clockwise=False):
    """A gull gliding round a circle over the water, its wings raised a little."""
    loop = ambient_circle(centre, radius, height, clockwise=clockwise)
    return obj(name, loop[0], scale=[1.6, 1.6, 1.6], comps=[
        figures.model("Gull", [1, 1, 1, 1]), {"type": "AmbientLoop", "points": loop, "speed": speed}], children=[
        obj("WingL", [0.08, 0.05, 0.02], [0, 0, -15], comps=[figures.model("GullWing", [1, 1, 1, 1])]),
        obj("WingR", [-0.08, 0.05, 0.02], [0, 180, 15], comps=[figures.model("GullWing", [1, 1, 1, 1])])])


def gulls(spots):
    """Gulls (x, z, radius, height, speed) over a harbour or the sea."""
    return obj("Gulls", children=[gull(f"Gull{i + 1}", (x, z), r, h, v, clockwise=i % 2 == 1)
                                  for i, (x, z, r, h, v) in enumerate(spots)])


def traffic_car(name, loop, speed, color):
    """A car driving its loop in its lane; it has no collider, so it can neither stop nor push anyone."""
    car_object = still_car(name, loop[0], 0, color)
    car_object["components"] = [c for c in car_object["components"] if c["type"] != "BoxCollider"]
    car_object["components"].append({"type": "AmbientLoop", "points": [rnd(p) for p in loop], "speed": speed})
    return car_object


def traffic(cars):
    """Cars (name, loop, speed, colour, metres along the loop to start) driving where the mission does not go."""
    out = []
    for name, loop, speed, color, start in cars:
        c = traffic_car(name, loop, speed, color)
        c["components"][-1]["travelled"] = start
        out.append(c)
    return obj("Traffic", children=out)


def level2():
    # A loop of streets round a solid block: up the road, along the north street and down the east
    # avenue to the hideout on the south street. The block and the hideout close every short cut, so
    # the getaway car can only be run down from behind.
    world = [sun(), ground(80, 105, 210, 260)]
    world += (road_z("Road", 0, -15, 222, width=10) + road_x("NorthStreet", 215, -5, 165, width=10)
              + road_z("Avenue", 160, 15, 220, width=10) + road_x("SouthStreet", 20, 30, 165, width=10))
    block = [(16, 46, 18, 36, 12), (16, 82, 18, 36, 18), (16, 118, 18, 36, 9), (16, 154, 18, 36, 15),
             (16, 191, 18, 38, 11), (52, 201, 56, 18, 14), (108, 201, 56, 18, 8), (144, 190, 18, 40, 16),
             (144, 154, 18, 36, 10), (144, 118, 18, 36, 13), (144, 82, 18, 36, 9), (144, 46, 18, 36, 17),
             (52, 35, 56, 18, 10), (108, 35, 56, 18, 12), (80, 118, 110, 148, 6)]
    outside = [(-16, 40, 14, 30, 10), (-16, 110, 14, 40, 14), (-16, 180, 14, 30, 9), (40, 229, 40, 10, 12),
               (120, 229, 40, 10, 8), (174, 160, 14, 40, 12), (174, 70, 14, 40, 15), (100, 6, 60, 10, 7)]
    world += buildings("Building", block + outside)
    world += [box("Hideout", [17, 4, 19], [22, 8, 14], [0.4, 0.4, 0.45, 1]),
              box("CompoundWall", [18, 1, -5], [24, 2, 40], [0.5, 0.5, 0.48, 1]),
              box("HideoutDoor", [28.1, 2, 20], [0.2, 4, 6], [0.2, 0.2, 0.22, 1], solid=False)]
    world += parked_cars([(-3.5, 70, 0), (-3.5, 150, 0), (60, 219, 90), (163.5, 170, 0), (163.5, 100, 0),
                          (163.5, 60, 0), (120, 17.5, 90)])
    vehicle = car("Car", [0, 0.8, 0], 0, [0.1, 0.55, 0.2, 1])
    intro = obj("Intro", children=[
        still_camera("AnimationCamera", [7, 4, -10], [0, 1, 8], depth=0),
        obj("Police", children=[still_car("PoliceCar1", [-5, 0.5, 18], 20, WHITE, police=True),
                                still_car("PoliceCar2", [5, 0.5, 20], -20, WHITE, police=True)]),
        obj("StartAnimation", [-2, 0.5, 80], [0, 180, 0], comps=[
            clip("Level2_PoliceChase", [track("", [(0, [-2, 0.5, 80], [0, 180, 0]), (6, [-2, 0.5, -12], [0, 180, 0])])])],
            children=[box("Body", [0, 0.3, 0], [1.8, 0.8, 4.2], WHITE, solid=False),
                      box("Lights", [0, 0.9, -0.3], [1.2, 0.15, 0.3], [0.1, 0.3, 1.0, 1], solid=False)]),
    ])
    # The getaway car waits 65 m up the road, a lead that a car driven flat out on the keys makes up on
    # the long road with 20 s of the mission clock left; on "Action", when the player gets the car, it flees round the loop in
    # its lane, past the parked cars, and would stop at the hideout's door long after the mission clock
    # has run out.
    route = [[2.5, 0.5, 212.5], [157.5, 0.5, 212.5], [157.5, 0.5, 22.5], [32, 0.5, 22.5]]
    getaway = obj("Getaway", [2.5, 0.5, GETAWAY_LEAD], comps=[
        {"type": "RigidBody", "isKinematic": True}, {"type": "BoxCollider", "center": [0, 0.3, 0], "size": [1.8, 0.8, 4.2]},
        {"type": "GetawayCar", "speed": GETAWAY_SPEED, "player": P + "Car", "mission": P + "LevelCanvas/CarControl/Mission",
         "route": [P + f"GetawayRoute/Point{i + 1}" for i in range(len(route))]}], children=[
        box("Body", [0, 0.3, 0], [1.8, 0.8, 4.2], BLACK, solid=False),
        box("Cabin", [0, 0.95, -0.3], [1.6, 0.55, 2.0], [0.5, 0.1, 0.1, 1], solid=False),
        box("Marker", [0, 3.2, 0], [1.4, 1.4, 1.4], GOAL, solid=False, rot=[45, 0, 45])])
    points = obj("GetawayRoute", children=[obj(f"Point{i + 1}", p) for i, p in enumerate(route)])
    # The car's arrow points at the getaway car, round the blocks that hide it.
    vehicle["children"].append(guide_arrow(2.4))
    # The director rides with the car's controls, which the intro's end switches on: the chase and its
    # 30 s clock start when the player can drive, not during the intro.
    controls = car_controls("CarControl")
    controls["children"].append(mission("Mission2", carSpecialCollider="Getaway",
                                        txtTimer="LevelCanvas/MissionClock/txtTimer"))
    ui = canvas([mission_button(), controls, heli_controls(), ship_controls(), mission_clock()])
    script = level_table.component(LEVELS[2]["script"], P)
    # The long road is the chase's: the traffic keeps to the avenue and the north street, inside the
    # parked cars, turning at the ends of its stretch.
    avenue = [[161.3, 0.5, 35], [161.3, 0.5, 200], [158, 0.5, 200], [158, 0.5, 35]]
    north = [[30, 0.5, 216.5], [140, 0.5, 216.5], [140, 0.5, 213], [30, 0.5, 213]]
    world.append(traffic([("TrafficCar1", avenue, 8, [0.85, 0.75, 0.2, 1], 0),
                          ("TrafficCar2", avenue, 8, [0.25, 0.35, 0.7, 1], 170),
                          ("TrafficCar3", north, 7, [0.7, 0.7, 0.72, 1], 40)]))
    # People on the verge between the avenue's parked cars and the buildings.
    verge = [[165.8, 0.02, 30], [165.8, 0.02, 190], [166.4, 0.02, 190], [166.4, 0.02, 30]]
    world.append(obj("Passers", children=[
        figures.passer_by("Passer1", {"shirt": [0.75, 0.3, 0.35, 1], "trousers": [0.25, 0.28, 0.4, 1]}, 1.3, verge),
        figures.passer_by("Passer2", {"shirt": [0.85, 0.8, 0.6, 1], "trousers": [0.3, 0.25, 0.2, 1]}, 1.5, verge)]))
    world[-1]["children"][1]["components"][-1]["travelled"] = 200
    return level_root(2, world + [crate([3, 0.5, 6]), vehicle, getaway, points, guide("Car", ["Getaway"])]
                      + common("Car") + [intro] + [ui], script)


def sweeping_light(level, name, a, b, period, size):
    """A searchlight's spot sweeping between a and b and back (a kinematic body on a position clip, so
    its detection zone moves with it)."""
    zone = detection_zone(name, a, size, color=(1, 0.95, 0.6, 0.35))
    zone["components"] += [{"type": "RigidBody", "isKinematic": True, "useGravity": False},
                           clip(f"Level{level}_{name}", [track("", [(0, a), (period / 2, b), (period, a)])], wrap="Loop")
                           | {"playAutomatically": True}]
    return zone


def level3():
    # A winding way through the city: up the road, then east, west, east and west along four streets
    # joined at alternate ends, with every block solid. Guards watch one half of a street, and
    # searchlights sweep across it; the car slips past on the side that is dark.
    E = LEVEL3_EAST
    ends = (0, E)  # the x of the west and east joins
    streets = [100, 200, 300, 400]
    world = [sun(), ground(E / 2, 202, E + 82, 436)]
    world += road_z("Road", 0, -15, 106, width=12)
    for i, z in enumerate(streets):
        world += road_x(f"Street{i + 1}", z, -6, E + 6, width=12)
        if i + 1 < len(streets):
            x = ends[(i + 1) % 2]
            world += road_z(f"Join{i + 1}", x, z, streets[i + 1], width=12)
    # Every block between the streets is solid, so only the streets lead on.
    bands = [(-15, 94, 6, E + 6), (106, 194, -6, E - 6), (206, 294, 6, E + 6), (306, 394, -6, E - 6)]
    blocks = []
    for z0, z1, x0, x1 in bands:
        w = (x1 - x0) / 3
        blocks += [(x0 + w * (k + 0.5), (z0 + z1) / 2, w, z1 - z0, [14, 9, 18, 11, 7, 16][(len(blocks) + k) % 6])
                   for k in range(3)]
    blocks += [(-23, 202, 34, 434, 10), (E + 23, 202, 34, 434, 12), (E / 2, 414, E + 82, 16, 9)]
    world += buildings("Building", blocks)
    world += [obj("GoalFlag", [8, 0, 404], children=[
        box("Pole", [0, 2.5, 0], [0.2, 5, 0.2], WHITE, solid=False),
        box("Flag", [0.8, 4.4, 0], [1.6, 1.0, 0.05], GOAL, solid=False)])]
    vehicle = car("Car", [0, 0.8, 0], 0, [0.2, 0.3, 0.85, 1])
    # The car's arrow points at the next corner of the way, then at the flag (level 7's checkpoints:
    # each corner counts as the car reaches it, and only the next one is live).
    vehicle["children"].append(guide_arrow(2.4))
    corners = [(x, z) for i, z in enumerate(streets) for x in (ends[i % 2], ends[(i + 1) % 2])][:-1]
    turns = [obj(f"Corner{i + 1}", [x, 1.6, z], layer=ZONE_LAYER, comps=[
        {"type": "BoxCollider", "size": [12, 3, 12], "isTrigger": True}, {"type": "Checkpoint"}])
        for i, (x, z) in enumerate(corners)]
    turns.append(obj("AtFlag", [8, 1.6, 402], layer=ZONE_LAYER, comps=[
        {"type": "BoxCollider", "size": [12, 3, 8], "isTrigger": True}, {"type": "Checkpoint"}]))
    turns.append(obj("Way", comps=[{"type": "CheckpointController", "Arrow": P + "Car/Arrow",
                                    "CheckpointsList": [P + t["name"] for t in turns]}]))
    # The intro stands low on the first street's dark half and watches the truck come down it and park
    # on the other half, just short of the camera; the play camera behind the car takes over from it.
    truck = lambda t: [E - 10 - (E - 45) * min(t, TRUCK_3) / TRUCK_3, 1.5, 104]
    corner = [18, 4.5, 96.5]
    intro = [
        animated_camera("AnmationCamera", "Level3_IntroCamera",
                        [(0, corner, look(corner, truck(0))), (TRUCK_3, corner, look(corner, truck(TRUCK_3))),
                         (6, corner, look(corner, truck(6)))], None, depth=0),
        # A truck comes down the first street and parks on its north half (the intro leaves it there),
        # a solid body the car has to pass on the south half, just short of the first searchlight.
        obj("StartAnimation", [E - 10, 0.5, 104], [0, -90, 0], comps=[
            clip("Level3_Truck", [track("", [(0, [E - 10, 0.5, 104], [0, -90, 0]), (TRUCK_3, [35, 0.5, 104], [0, -90, 0])])]),
            {"type": "RigidBody", "isKinematic": True, "useGravity": False},
            {"type": "BoxCollider", "center": [0, 1.2, 0.2], "size": [2.4, 2.4, 9]}],
            children=[box("Trailer", [0, 1.2, -1], [2.4, 2.4, 7], [0.85, 0.55, 0.1, 1], solid=False),
                      box("Cab", [0, 1.0, 3.4], [2.4, 2.0, 1.8], [0.7, 0.1, 0.1, 1], solid=False)]),
    ]
    ending = obj("EndAnimation", active=False, children=[
        animated_camera("EndCamera", "Level3_EndCamera", [(0, [40, 8, 398]), (10, [22, 5, 396])], [6, 1, 400]),
        obj("ParkedCar", [14, 0.5, 400], [0, -90, 0], comps=[
            clip("Level3_Park", [track("", [(0, [14, 0.5, 400], [0, -90, 0]), (2, [8, 0.5, 400], [0, -90, 0])])])],
            children=[box("Body", [0, 0.3, 0], [1.8, 0.8, 4.2], [0.2, 0.3, 0.85, 1], solid=False)]),
    ])
    goal = [zone(3, [6, 1, 400], [7, 2, 8])]
    # (the watched half of the way: centre, size along x and z; the guard standing by it)
    guarded = [([3, 0, 50], [6, 12], [5, 0, 50], -90), ([E - 3, 0, 150], [6, 12], [E - 5, 0, 150], 90),
               ([E - 40, 0, 203], [12, 6], [E - 40, 0, 205], 180), ([45, 0, 197], [12, 6], [45, 0, 195], 0),
               ([E / 2, 0, 297], [12, 6], [E / 2, 0, 295], 0), ([E - 50, 0, 403], [12, 6], [E - 50, 0, 405], 180)]
    watch = []
    for i, (at, size, stand, yaw) in enumerate(guarded):
        watch += [guard(f"Guard{i + 1}", stand, P + "Car", yaw), detection_zone(f"GuardView{i + 1}", at, size)]
    # Searchlights sweep across one half of the way and back (a spot 3 m across over the half's 6 m),
    # so the other half stays dark: the first the street's north half past the truck, the other two
    # the west half of their joins.
    watch += [sweeping_light(3, "Searchlight1", [E / 2, 0, 101.5], [E / 2, 0, 104.5], 6, [6, 3]),
              sweeping_light(3, "Searchlight2", [-4.5, 0, 250], [-1.5, 0, 250], 5, [3, 6]),
              sweeping_light(3, "Searchlight3", [E - 4.5, 0, 350], [E - 1.5, 0, 350], 7, [3, 6])]
    people = pedestrian(3, "Walker1", [-5.5, 0, 10], [-5.5, 0, 34], 24) + pedestrian(3, "Walker2", [40, 0, 305.5], [E - 30, 0, 305.5], 60)
    ui = canvas([mission_button(), car_controls("CarControls"), heli_controls(), ship_controls(), mission_clock()])
    script = level_table.component(LEVELS[3]["script"], P)
    return level_root(3, world + [crate([3, 0.5, 6]), vehicle, mission("Mission4", txtTimer="LevelCanvas/MissionClock/txtTimer")]
                      + common("Car") + intro + [ending] + goal + watch + people + turns + [ui], script)


def level4():
    world = [sun(), ground(15, 60, 100, 170)]
    world += road_z("Road", 0, -15, 64) + road_x("Bend", 60, -4, 34) + road_z("Avenue", 30, 56, 135)
    world += buildings("Building", [(-12, 20, 10, 20, 10), (12, 25, 10, 30, 8), (-12, 55, 10, 14, 12),
                                    (18, 80, 14, 20, 11), (42, 90, 10, 30, 15), (18, 115, 14, 16, 9),
                                    (30, 142, 20, 6, 6)])
    vehicle = car("Car", [0, 0.8, 0], 0, [0.95, 0.75, 0.1, 1])
    intro = obj("StatingAnimation", children=[
        # Over the avenue's end and the bend, high above the roofs, then down behind the car, where the
        # play camera takes over.
        animated_camera("FlyoverCamera", "Level4_Flyover",
                        [(0, [30, 30, 140], look([30, 30, 140], [0, 1, 5])), (5, [40, 24, 60], look([40, 24, 60], [0, 1, 5])),
                         (8, [2, 12, -20], look([2, 12, -20], [0, 1, 10])), (10,) + PLAY_CAMERA_START[1:]], None, depth=0)])
    ending = obj("EndAnimation", active=False, children=[
        animated_camera("EndCamera", "Level4_EndCamera", [(0, [20, 6, 112]), (12, [24, 14, 100])], [30, 1, 128]),
        obj("Fireworks", [30, 2, 130], comps=[
            clip("Level4_Fireworks", [track("", [(0, [30, 2, 130]), (1.5, [30, 14, 130]), (3, [30, 2, 130])])],
                 wrap="Loop")],
            children=[obj("Spark", scale=[1.2, 1.2, 1.2], comps=[mesh("sphere", [1, 0.4, 0.1, 1])])]),
    ])
    # The soldiers are the objective: the goal zone and its mark are out of play.
    goal = [obj("FinishPoint", [30, 0.03, 128], active=False, comps=[mesh("box", GOAL)], scale=[12, 0.02, 6]),
            dict(zone(4, [30, 1, 128], [12, 2, 6]), active=False)]
    # Ten soldiers guard the way, six at posts up the road, each covered by the one before: his field of
    # fire lies on the road below him, so the car stops short of it and shoots him from the sight.
    posts = [("Soldier1", [8, 0, 46], -90, (2, 46, 14, 20)),
             ("Soldier2", [-10, 0, 72], 90, (-3, 66, 14, 14)),
             ("Soldier3", [18, 0, 68.5], 180, (18, 60, 16, 10)),
             ("Soldier4", [23, 0, 98], 90, (30, 98, 10, 16)),
             ("Soldier5", [42, 0, 115], -90, (32, 115, 14, 14)),
             ("Soldier6", [20, 0, 132], 90, (29, 129, 14, 12)),
             # Four off the road: west beyond the windmill, east beyond the truck, west of the start
             # behind the first block, and east at the avenue's end.
             ("Soldier7", [-26, 0, 104], 150, (-26, 104, 16, 16)),
             ("Soldier8", [54, 0, 62], -90, (54, 62, 14, 14)),
             ("Soldier9", [-25, 0, 8], 90, (-25, 8, 16, 16)),
             ("Soldier10", [50, 0, 130], -90, (50, 130, 14, 14))]
    guards = [part for name, pos, yaw, field in posts for part in soldier(name, pos, yaw, field, "Car", "CarControls")]
    seat, hud = gunner("Car", "CarControls", [0, 1.8, -0.3])
    vehicle["components"].append(seat)
    # A windmill and a parked truck's wheels turn by the road.
    props = [obj("Windmill", [-14, 0, 80], children=[
                 box("Tower", [0, 6, 0], [1.5, 12, 1.5], WHITE),
                 obj("Blades", [0, 12, -1], comps=[{"type": "WheelMover", "turnSpeed": 2, "Z": True}], children=[
                     box("BladeA", [0, 0, 0], [0.6, 9, 0.15], [0.6, 0.5, 0.4, 1], solid=False),
                     box("BladeB", [0, 0, 0], [9, 0.6, 0.15], [0.6, 0.5, 0.4, 1], solid=False)])]),
             obj("Truck", [42, 0, 70], children=[
                 box("Cargo", [0, 1.8, 0], [2.4, 2.4, 6], [0.3, 0.4, 0.3, 1]),
                 *[obj(f"Wheel{i + 1}", [x, 0.5, z], comps=[{"type": "WheelMover", "turnSpeed": 6, "X": True}],
                       children=[obj("Tyre", rot=[0, 0, 90], scale=[1, 0.3, 1], comps=[mesh("cylinder", BLACK)])])
                   for i, (x, z) in enumerate([(-1.3, 2), (1.3, 2), (-1.3, -2), (1.3, -2)])]])]
    controls = car_controls("CarControls")
    controls["children"].append(hud)
    ui = canvas([mission_button(), controls, heli_controls(), ship_controls()])
    script = level_table.component(LEVELS[4]["script"], P)
    director = mission("Mission3", btnWeapon="LevelCanvas/CarControls/PlayerHUD/btnWeapon",
                       moveJoystick="LevelCanvas/CarControls/PlayerHUD/PlayerControls/moveJoystick")
    return level_root(4, world + [crate([3, 0.5, 6]), vehicle, director] + common("Car") + [intro, ending] + goal
                      + guards + props + [ui], script)


def sea_part(name, cx, cz, sx, sz):
    return obj(name, [cx, -0.7, cz], tag="Water", layer=ZONE_LAYER,
               comps=[{"type": "BoxCollider", "size": [sx, 2.6, sz], "isTrigger": True}])


def water(cx, cz, sx, sz, around="FarShore"):
    """The level's water, reaching on to hills on the far shore ("FarShore") or to the horizon
    ("OpenSea")."""
    return obj("Water", [cx, 0, cz], tag="Water", layer="Water", children=[
        box("Surface", [0, -0.05, 0], [sx, 0.1, sz], WATER, solid=False, comps_extra=[beyond(around, WATER)])])


def bomb_mission(pier_x, pier_z):
    """Level 6's bomb: the enemy pier with its crates, the bomb on the ship's deck, the plant button
    that shows within reach of the pier's end, the blood overlay and the director running the bomb."""
    crates = [box(f"Crate{i + 1}", [x, 2.5 + y, z], [1.2, 1.2, 1.2], [0.55, 0.38, 0.18, 1])
              for i, (x, y, z) in enumerate([(-1.5, 0, -0.8), (0, 0, 0.6), (1.5, 0, -0.6), (-0.7, 1.2, 0), (0.8, 1.2, 0.2)])]
    pier = obj("EnemyPier", [pier_x, 0, pier_z], children=[
        box("Deck", [0, 1.2, 0], [10, 0.6, 4], [0.45, 0.33, 0.2, 1]),
        # A solid footing under the deck, down into the water: no ship slips in under it.
        box("Footing", [0, 0.05, 0], [9.6, 1.9, 3.6], [0.3, 0.28, 0.26, 1]),
        box("PostL", [-4.5, 0.2, 1.8], [0.4, 3, 0.4], BLACK), box("PostR", [-4.5, 0.2, -1.8], [0.4, 3, 0.4], BLACK),
        box("Flag", [2, 4, 0], [0.1, 5, 0.1], BLACK, solid=False),
        box("Banner", [2.6, 5.8, 0], [1.2, 0.8, 0.05], [0.8, 0.1, 0.1, 1], solid=False),
        obj("Crates", [1, 0, 0], children=crates),
        obj("_bombPlacingPosition", [-5.5, 1.6, 0])])
    director = mission("Mission5", timeBomb="template:TimeBomb", explosion="template:Explosion",
                       explosionObjects="EnemyPier/Crates", pnBlood="LevelCanvas/pnBlood")
    director["components"].append({"type": "PlantBombButton", "player": P + "Ship",
                                   "target": P + "EnemyPier/_bombPlacingPosition", "carried": P + "Ship/_Time_Bomb",
                                   "button": P + "LevelCanvas/PlantBomb", "range": 12})
    ui = [hud_button("PlantBomb", (0, 230), "Plant bomb", "MissionDone", P + "Mission", active=False),
          obj("pnBlood", layer=5, active=False, comps=[full_rect(), {"type": "Image", "color": [0.6, 0, 0, 0.55]}])]
    return [pier, director], ui


def ship_level(n, goal_x, goal_z, islands, bomb=None, soldiers=None):
    world = [sun(), water(goal_x / 2, 90, 160, 260)]
    world += [box("WestShore", [-45 + min(0, goal_x), 1, 90], [30, 4, 260], SAND),
              box("EastShore", [45 + max(0, goal_x), 1, 90], [30, 4, 260], SAND),
              box("Breakwater", [goal_x / 2, 1, -35], [120, 4, 10], SAND),
              box("HarbourWall", [goal_x / 2, 1, goal_z + 22], [120, 4, 4], CONCRETE)]
    world += [box(f"Island{i + 1}", [x, 1, z], [w, 4, d], SAND) for i, (x, z, w, d) in enumerate(islands)]
    world += [box("Quay", [goal_x, 1, goal_z + 14], [36, 4, 12], CONCRETE),
              box("Warehouse", [goal_x, 6, goal_z + 18], [20, 6, 6], WALLS[n % 4]),
              obj("GoalBuoys", [goal_x, 0, goal_z], children=[
                  obj("BuoyL", [-7, 0.4, 0], comps=[mesh("sphere", GOAL)], scale=[1.2, 1.2, 1.2]),
                  obj("BuoyR", [7, 0.4, 0], comps=[mesh("sphere", GOAL)], scale=[1.2, 1.2, 1.2])])]
    vehicle = boat("Ship", [0, 0.3, 0], 0)
    ending = obj("Animation", children=[
        animated_camera("DockCamera", f"Level{n}_DockCamera",
                        [(0, [goal_x - 20, 10, goal_z - 20]), (15, [goal_x - 10, 6, goal_z - 6])], [goal_x, 0, goal_z + 6]),
        obj("DockingShip", [goal_x, 0.3, goal_z - 4], comps=[
            clip(f"Level{n}_Docking", [track("", [(0, [goal_x, 0.3, goal_z - 4], [0, 0, 0]),
                                                  (8, [goal_x, 0.3, goal_z + 3], [0, 0, 0])])])],
            children=[box("Hull", [0, 0, 0], [3.0, 1.0, 8.0], [0.9, 0.9, 0.92, 1], solid=False),
                      box("Deckhouse", [0, 1.0, -1.0], [2.2, 1.2, 3.0], [0.8, 0.2, 0.2, 1], solid=False)]),
    ])
    goal = [zone(n, [goal_x, 1, goal_z], [14, 4, 8])]
    extra, extra_ui = [], []
    if bomb:
        extra, extra_ui = bomb_mission(*bomb)
        vehicle["children"].append(obj("_Time_Bomb", [0, 0.75, 2.4], scale=[0.5, 0.5, 0.5], children=[
            box("Case", [0, 0, 0], [1, 1, 1], [0.15, 0.15, 0.15, 1], solid=False),
            obj("Light", [0, 0.6, 0], scale=[0.3, 0.3, 0.3], comps=[mesh("sphere", [1, 0.1, 0.1, 1])])]))
    ui_sets = [mission_button(), car_controls("CarControlls"), heli_controls(), ship_controls(active=False)]
    if soldiers:
        # The soldiers are the objective: the goal zone, its buoys and the docking are out of play.
        goal[0]["active"] = False
        ending["active"] = False
        world[-1]["active"] = False
        extra += [mission("Mission6", btnWeapon="LevelCanvas/ShipControlls/PlayerHUD/btnWeapon")]
        for i, (pos, yaw, field) in enumerate(soldiers):
            extra += soldier(f"Soldier{i + 1}", pos, yaw, field, "Ship", "ShipControlls")
        # The islands stand higher than the deck: the sight rises looking a little up.
        seat, hud = gunner("Ship", "ShipControlls", [0, 2.2, -1], sightStartPitch=-2)
        vehicle["components"].append(seat)
        ui_sets[-1]["children"].append(hud)
    ui = canvas(ui_sets + extra_ui)
    world.append(gulls([(goal_x / 2 + 3, 14, 9, 9, 7), (goal_x / 2 - 5, 110, 25, 14, 9), (goal_x + 10, goal_z + 5, 12, 11, 7)]))
    script = level_table.component(LEVELS[n]["script"], P)
    cam = {"distance": 12, "height": 3, "angle": 12}
    return level_root(n, world + [crate([goal_x + 6, 3.5, goal_z + 12]), vehicle] + common("Ship", cam) + [ending] + goal + extra + [ui], script)


def level5():
    # Nine soldiers on the islands, the shores, the breakwater and the quay; their fields of fire cover
    # the water below them.
    return ship_level(5, 0, 150, [(-12, 60, 10, 14), (14, 100, 12, 12), (10, 138, 10, 8)], soldiers=[
        ([-8, 3, 58], 90, (0, 58, 14, 18)), ([-12, 3, 66.5], 0, (-12, 76, 16, 14)),
        ([31, 3, 80], -90, (22, 80, 16, 16)), ([9, 3, 100], -90, (-1, 100, 16, 16)),
        ([-31, 3, 120], 90, (-21, 120, 16, 18)), ([10, 3, 137], 180, (10, 128, 18, 10)),
        ([-12, 3, 159], 180, (-12, 150, 14, 12)),
        # Behind the start on the breakwater, and far up the east shore.
        ([15, 3, -31], 0, (15, -22, 16, 8)), ([31, 3, 150], -90, (22, 150, 16, 14))])


def level6():
    # A long channel closed by islands from alternate shores, so the ship weaves from gap to gap, with
    # rocks off the islands' ends; the enemy pier stands in the open water beyond the last one.
    world = [sun(), water(0, 420, 140, 960)]
    world += [box("WestShore", [-85, 1, 420], [30, 4, 960], SAND), box("EastShore", [85, 1, 420], [30, 4, 960], SAND),
              box("Breakwater", [0, 1, -45], [170, 4, 10], SAND), box("HarbourWall", [0, 1, 895], [170, 4, 10], CONCRETE)]
    islands = [(32.5, 120, 75, 20), (-32.5, 290, 75, 20), (32.5, 460, 75, 20), (-32.5, 630, 75, 20)]
    world += [box(f"Island{i + 1}", [x, 1, z], [w, 4, d], SAND) for i, (x, z, w, d) in enumerate(islands)]
    rocks = [(-12, 120), (12, 290), (-12, 460), (12, 630)]
    world += [box(f"Rock{i + 1}", [x, 0.8, z], [5, 3, 5], [0.45, 0.43, 0.4, 1], rot=[0, 30 * i, 0])
              for i, (x, z) in enumerate(rocks)]
    world += [box("Watchtower", [55, 8, 800], [6, 16, 6], WALLS[2]), box("Warehouse", [-35, 6, 870], [30, 10, 12], WALLS[3])]
    vehicle = boat("Ship", [0, 0.3, 0], 0)
    vehicle["children"].append(obj("_Time_Bomb", [0, 0.75, 2.4], scale=[0.5, 0.5, 0.5], children=[
        box("Case", [0, 0, 0], [1, 1, 1], [0.15, 0.15, 0.15, 1], solid=False),
        obj("Light", [0, 0.6, 0], scale=[0.3, 0.3, 0.3], comps=[mesh("sphere", [1, 0.1, 0.1, 1])])]))
    extra, extra_ui = bomb_mission(*PIER_6)
    # The ship's arrow points at the pier's end while the bomb is on deck, then back down the channel,
    # well clear of the blast.
    vehicle["children"].append(guide_arrow(3.0, 1.2))
    extra += [obj("SafeWater", [0, 0, PIER_6[1] - 70]),
              guide("Ship", ["EnemyPier/_bombPlacingPosition", "SafeWater"], until=["Ship/_Time_Bomb"])]
    ui = canvas([mission_button(), car_controls("CarControlls"), heli_controls(), ship_controls(active=False)] + extra_ui)
    script = level_table.component(LEVELS[6]["script"], P)
    cam = {"distance": 12, "height": 3, "angle": 12}
    world.append(gulls([(4, 40, 14, 8, 7), (-10, 250, 25, 14, 9), (PIER_6[0], PIER_6[1] - 20, 18, 12, 8)]))
    return level_root(6, world + [crate([30, 3.5, -45]), vehicle] + common("Ship", cam) + extra + [ui], script)


def helipad(name, x, z):
    return obj(name, [x, 0, z], children=[
        box("Deck", [0, 0.15, 0], [14, 0.3, 14], CONCRETE),
        flat("H1", -2, 0, 0.8, 6, LINE, y=0.32), flat("H2", 2, 0, 0.8, 6, LINE, y=0.32),
        flat("H3", 0, 0, 4, 0.8, LINE, y=0.32)])


def heli_flight_controls():
    """Level 7's on-screen set: each button holds the key the helicopter's key panel reads (and the
    axis the level script watches), the move pad holds the direction keys. The set carries the key
    panel, so the keys act only while the controls are on."""
    base = "Levels/{level}/LevelCanvas/HeliControlls"

    def key_button(name, anchor, pos, size, axis, value, key, text):
        b = touch(name, anchor, pos, size, axis, value, text)
        b["components"][2]["key"] = key
        return b

    def hud_button(name, pos, text, handler, target):
        return obj(name, layer=5, comps=[rect((1, 0.5), (1, 0.5), pos, (120, 70)),
                                         {"type": "Image", "color": [0.18, 0.45, 0.85, 1]},
                                         {"type": "Button", "onClick": [{"target": target, "handler": handler}]}],
                   children=[label(text, 24)])

    hud = obj("HeliHud", layer=5, comps=[full_rect(), {
        "type": "UIGameController", "EngineForceView": base + "/HeliHud/EngineValue",
        "RestartButton": base + "/HeliHud/RestartButton", "InfoButton": base + "/HeliHud/InfoButton",
        "InfoPanel": base + "/HeliHud/InfoPanel"}], children=[
        obj("EngineValue", layer=5, comps=[rect((0.5, 1), (0.5, 1), (0, -120), (420, 40)),
                                           {"type": "TextLabel", "text": "", "fontSize": 26}]),
        hud_button("InfoButton", (-80, 60), "INFO", "ShowInfo", base + "/HeliHud"),
        hud_button("RestartButton", (-80, -30), "RETRY", "btn_Replay", "GameManager"),
        obj("InfoPanel", layer=5, comps=[rect((0.5, 0.5), (0.5, 0.5), (0, 60), (560, 250)),
                                         {"type": "Image", "color": [0, 0, 0, 0.6]}], children=[
            obj("Help", layer=5, comps=[rect((0, 0), (1, 1), (0, 30), (-20, -60)), {
                "type": "TextLabel", "fontSize": 22, "text":
                "SPACE / UP: more engine   C / DOWN: less\nW S A D / MOVE: fly   Q E / TURN: turn\n"
                "Fly through every gate in turn; the last, over the far pad, ends the course"}]),
            obj("Close", layer=5, comps=[rect((0.5, 0), (0.5, 0), (0, 40), (140, 56)),
                                         {"type": "Image", "color": [0.18, 0.45, 0.85, 1]},
                                         {"type": "Button", "onClick": [{"target": base + "/HeliHud", "handler": "HideInfo"}]}],
                children=[label("OK", 24)])])])
    pad = obj("HelijOystick", layer=5, comps=[rect((0, 0), (0, 0), (190, 190), (300, 300))], children=[
        key_button("Forward", (0.5, 0.5), (0, 100), (100, 95), "DroneForwardBack", 1, ord("w"), "W"),
        key_button("Back", (0.5, 0.5), (0, -100), (100, 95), "DroneForwardBack", -1, ord("s"), "S"),
        key_button("Left", (0.5, 0.5), (-100, 0), (95, 100), "DroneRightLeft", -1, ord("a"), "A"),
        key_button("Right", (0.5, 0.5), (100, 0), (95, 100), "DroneRightLeft", 1, ord("d"), "D"),
        obj("Label", layer=5, comps=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (100, 40)),
                                     {"type": "TextLabel", "text": "MOVE", "fontSize": 22}])])
    return obj("HeliControlls", layer=5, active=False, comps=[full_rect(), {"type": "ControlPanel"}], children=[
        key_button("Up", (1, 0), (-110, 200), (140, 130), "DroneUpDown", 1, 32, "UP"),
        key_button("Down", (1, 0), (-110, 60), (140, 110), "DroneUpDown", -1, ord("c"), "DOWN"),
        key_button("TurnLeft", (1, 0), (-420, 80), (130, 110), "DroneRotate", -1, ord("q"), "TURN <"),
        key_button("TurnRight", (1, 0), (-270, 80), (130, 110), "DroneRotate", 1, ord("e"), "TURN >"),
        pad, hud])


def flown_helicopter(prefix):
    """The flown helicopter on its pad and the camera rig that follows it; `prefix` is the path of the
    objects' parent ("" for a scene root). The body is its cabin, tail and rotor disc (it stops at a
    tower before any of them is in it) and turns as its cabin alone did."""
    heli = obj("Heli", [0, 0.45, 0], tag="Player", layer=VEHICLE_LAYER, comps=[
        vehicles.body_model("Helicopter", HELI_GREEN), {"type": "RigidBody", "mass": 1500, "drag": 0.6, "angularDrag": 2, "collisionDetectionMode": "Continuous",
         "inertiaTensor": box_inertia(1500, [2.4, 2.2, 4.4])},
        {"type": "BoxCollider", "center": [0, 1.1, 0.25], "size": [2.4, 2.4, 4.9]},
        {"type": "HelicopterController", "ControlPanel": prefix + "LevelCanvas/HeliControlls",
         "HelicopterModel": prefix + "Heli", "MainRotorController": prefix + "Heli/Rotor",
         "SubRotorController": prefix + "Heli/TailRotor"},
        effects.downwash(prefix + "Heli")[1],
    ], children=flying_helicopter_model() + vehicles.heli_colliders())
    # The camera stands 17 m behind and 7 m above the helicopter, pulled in before a tower or the
    # boundary between them, and risen over the helicopter when that would put it on the tail.
    camera = obj("PlayerCamera", [0, 0.45, 0], comps=[{"type": "FollowTargetCamera", "Target": prefix + "Heli"}],
                 children=[obj("Camera", [0, 7, -17], [16, 0, 0], comps=[
                     {"type": "Camera", "fieldOfView": 60, "depth": 1},
                     {"type": "CameraLineOfSight", "target": prefix + "Heli", "height": 1.5, "lineOfSightMask": SIGHT_MASK,
                      "minDistance": 9}])])
    return heli, camera


def flying_helicopter_model():
    """The helicopter's model with spinning rotors, whose sound follows the main rotor's speed, the dust
    its rotor raises near the ground and the course arrow above the cabin."""
    rotor = [{"type": "HeliRotorController", "RotateAxis": "Y"},
             {"type": "AudioSource", "clip": "clip:rotor", "volume": 0, "loop": True, "playOnAwake": False},
             {"type": "RotorSound"}]
    return vehicles.helicopter_parts(rotor, [{"type": "HeliRotorController", "RotateAxis": "X"}]) + \
        effects.downwash("")[0] + [
        obj("Arrow", [0, 3.6, 0], comps=[{"type": "LookAtTargetController"}], children=[
            box("Shaft", [0, 0, 0], [0.3, 0.3, 1.6], GOAL, solid=False),
            box("Tip", [0, 0, 0.9], [0.7, 0.3, 0.7], GOAL, solid=False, rot=[0, 45, 0])]),
    ]


def checkpoint_gate(name, z, y, x=0):
    return obj(name, [x, y, z], layer=ZONE_LAYER, comps=[
        {"type": "BoxCollider", "size": [11.5, 7.5, 2], "isTrigger": True}, {"type": "Checkpoint"}], children=[
        box("Left", [-6, 0, 0], [0.5, 8, 0.5], GOAL, solid=False),
        box("Right", [6, 0, 0], [0.5, 8, 0.5], GOAL, solid=False),
        box("Top", [0, 4, 0], [12.5, 0.5, 0.5], GOAL, solid=False)])


# Level 7's course: eleven gates (x, height, z) weaving a little up the valley between the towers,
# then the beacon over the far pad: some 80 s at full speed, so a clean run leaves about half a minute.
HELI_GATES = [(x, y, 60 + 170 * i) for i, (x, y) in enumerate([
    (0, 12), (4, 13), (-4, 12), (3, 14), (-3, 13), (4, 12), (0, 14), (-4, 13), (3, 12), (-2, 13), (0, 12)])]
HELI_PAD_Z = 1900
HELI_GREEN = [0.2, 0.35, 0.25, 1]


def level7():
    world = [sun(), ground(0, HELI_PAD_Z / 2, 120, HELI_PAD_Z + 100, ceiling=HELI_CEILING, cushion=HELI_CUSHION,
                    around="Countryside"),
             helipad("StartPad", 0, 0)]
    # The towers stand clear of the rotor's 4.5 m on the way straight up the valley from the pad.
    towers = [(-14, 40, 10, 10, 24), (12, 55, 10, 12, 30), (-13, 85, 12, 10, 20)]
    towers += [((-1) ** i * (17 + 4 * (i % 3)), 110 + 105 * i, 10, 12, 18 + 7 * (i % 4)) for i in range(17)]
    world += buildings("Tower", towers)
    # The course: the gates, then the air over the far pad; the arrow points at the one to reach. Only
    # the beacon completes the mission, and it opens the pad's goal zone for the closing sequence.
    gates = [f"Gate{i + 1}" for i in range(len(HELI_GATES))]
    world += [checkpoint_gate(name, z, y, x) for name, (x, y, z) in zip(gates, HELI_GATES)]
    world += [obj("PadBeacon", [0, 11, HELI_PAD_Z], layer=ZONE_LAYER, comps=[
                  {"type": "BoxCollider", "size": [12, 10, 12], "isTrigger": True},
                  {"type": "ObjectiveTrigger", "mission": P + "Mission"},
                  {"type": "PanelSwitch", "show": [P + "Parking"], "hide": []},
                  {"type": "PlayerTrigger", "onEnter": [{"target": P + "PadBeacon", "handler": "Switch"}]},
                  {"type": "Checkpoint"}],
                  children=[box("Light", [0, 5, 0], [1, 1, 1], GOAL, solid=False)])]
    world += [obj("Course", comps=[{"type": "CheckpointController", "Arrow": P + "Heli/Arrow",
                                    "CheckpointsList": [P + g for g in gates] + [P + "PadBeacon"]}])]
    world += [helipad("TargetPad", 0, HELI_PAD_Z)]
    heli, camera = flown_helicopter(P)
    z = HELI_PAD_Z
    ending = obj("EndAnimation", active=False, children=[
        animated_camera("EndCamera", "Level7_EndCamera", [(0, [16, 10, z - 16]), (14, [12, 6, z - 10])], [0, 1, z]),
        obj("LandingHeli", [0, 10, z], comps=[
            vehicles.body_model("Helicopter", HELI_GREEN),
            clip("Level7_Landing", [track("", [(0, [0, 10, z], [0, 0, 0]), (6, [0, 0.6, z], [0, 0, 0])])])],
            children=helicopter_model()),
    ])
    pad_zone = zone(7, [0, 3, z], [12, 6, 12])
    pad_zone["active"] = False
    goal = [obj("FinishPoint", [0, 0.34, z], comps=[mesh("box", GOAL)], scale=[12, 0.02, 12]), pad_zone]
    ui = canvas([mission_button(), car_controls("CarControlls"), heli_flight_controls(), ship_controls()])
    script = level_table.component(LEVELS[7]["script"], P)
    return level_root(7, world + [crate([4, 0.8, 4]), heli, camera, minimap(P + "Heli"), mission("Mission1")] + [ending] + goal + [ui],
                      script)


def city_block(prefix, x0, z0, x1, z1, nx, nz, heights, gap=1.5):
    """A block of nx × nz buildings filling x0..x1, z0..z1, with alleys too narrow for a vehicle."""
    w, d = (x1 - x0) / nx, (z1 - z0) / nz
    spots = [(x0 + w * (i + 0.5), z0 + d * (j + 0.5), w - gap, d - gap, heights[(i * nz + j) % len(heights)])
             for i in range(nx) for j in range(nz)]
    return buildings(prefix, spots)


def roadworks(name, x, z, length, along_x=False, width=6):
    """Barriers closing one half of a road: an orange and white fenced block."""
    size = [length, 1.1, width] if along_x else [width, 1.1, length]
    return box(name, [x, 0.55, z], size, [0.95, 0.45, 0.1, 1], children=[
        box("Stripe", [0, 0.3, 0], [1.02, 0.2, 1.02], WHITE, solid=False)])


# Level 8's stops: (prisoner, where they wait, facing the road, the stop's marker on the road, the
# marker's size along x and z). Each waits 11 m from the middle of the road and walks up (at 3 m/s)
# only once the bus has pulled up within 12 m, so the bus has to stop for them.
BUS_STOPS = [(1, [-12, 0, 200], 90, [-4, 200], [6, 12]), (2, [150, 0, 357], 180, [150, 349], [12, 6]),
             (3, [312, 0, 130], -90, [304, 130], [6, 12])]


def level8():
    # A long loop for the bus: up the road, along the north street and down the avenue, with parked
    # cars and roadworks to steer round and three stops to wait at.
    world = [sun(), ground(150, 175, 342, 380)]
    world += road_z("Road", 0, -15, 353, width=16) + road_x("NorthStreet", 345, -8, 308, width=16)
    world += road_z("Avenue", 300, 60, 353, width=16)
    world += city_block("Block", 11, 10, 289, 334, 5, 6, [12, 8, 15, 10, 9, 14, 7, 11])
    world += buildings("Building", [(-15, 50, 8, 40, 9), (-15, 120, 8, 60, 12), (-15, 290, 8, 70, 8),
                                    (60, 360, 60, 8, 10), (240, 360, 70, 8, 13), (315, 260, 8, 100, 11),
                                    (315, 80, 8, 40, 9)])
    world += [box("PoliceStation", [300, 4, 45], [24, 8, 24], [0.3, 0.35, 0.6, 1])]
    world += parked_cars([(-6, 60, 0), (-6, 250, 0), (60, 351, 90), (210, 351, 90), (306, 280, 0), (294, 190, 0)])
    # Roadworks close one half of the way, parked cars the other, so the bus weaves between them.
    world += [roadworks("Roadworks1", 4, 100, 14), roadworks("Roadworks2", -4, 150, 14),
              roadworks("Roadworks3", 110, 341, 14, along_x=True), roadworks("Roadworks4", 250, 341, 14, along_x=True),
              roadworks("Roadworks5", 296, 240, 14)]
    for i, at, yaw, mark, size in BUS_STOPS:
        world.append(obj(f"BusStop{i}", [at[0], 0, at[2]], [0, yaw, 0], children=[
            box("Shelter", [0, 2.6, -1], [8, 0.2, 2.5], [0.3, 0.5, 0.8, 1], solid=False),
            box("Back", [0, 1.3, -2.2], [8, 2.6, 0.1], [0.7, 0.8, 0.9, 0.6], solid=False),
            box("Sign", [-4.5, 1.6, 0], [0.15, 3.2, 0.15], WHITE, solid=False)]))
    bus = car("Bus", [0, 1.1, 0], 0, [0.95, 0.6, 0.1, 1], bus=True)
    # The bus's arrow points at the next stop with someone still waiting.
    bus["children"].append(guide_arrow(4.2, 1.3))
    world.append(guide("Bus", [f"Stop{i}" for i, *_ in BUS_STOPS]))
    # The bus pulling up beside a stop puts its marker out (PrisonerScripts); the prisoner there walks
    # up to it (PlayerFollower) into its seat volume (SittTrigger), where the walking figure gives way
    # to a seated one, but only while the bus stands (StopToBoard): one driving past takes nobody on.
    # The policeman at the third stop walks up too and sits down with the third prisoner; the last one
    # seated completes the mission.
    follow = {"Idle": "animation:Figure_Idle", "Walk": "animation:Figure_Walk", "targetPlayer": P + "Bus",
              "maxForwardSpeed": FOLLOWER_WALK}
    wait = {"type": "StopToBoard", "vehicle": P + "Bus"}
    for i, at, yaw, mark, size in BUS_STOPS:
        world.append(obj(f"Stop{i}", [mark[0], 0, mark[1]], layer=ZONE_LAYER, comps=[
            {"type": "BoxCollider", "center": [0, 1.5, 0], "size": [size[0] + 3, 3, size[1] + 3], "isTrigger": True},
            {"type": "PrisonerScripts"}], children=[flat("Marker", 0, 0, size[0], size[1], GOAL, y=0.04)]))
        world.append(figure(f"PrisonerWalking{i}", at, yaw, "prisoner", tag=f"Prisoner{i}", collider=False, lift=1.0,
                            comps=[{"type": "CharacterController"}] + idle([
                                wait, {"type": "PlayerFollower", **follow, "followRange": 12}])))
    world.append(figure("Policemanstanding", [312, 0, 134], -90, "police", collider=False, lift=1.0, comps=[
        {"type": "CharacterController"}] + idle([wait, {"type": "PlayerFollower", **follow, "followRange": 14}])))
    seats = [figure(f"PrisonerSitting{i}", [x, 0.1, z], 0, "prisoner", collider=False, sitting=True, active=False)
             for i, (x, z) in ((1, (0.6, 2.5)), (2, (-0.6, 0.5)), (3, (0.6, -1.5)))]
    seats.append(figure("PolicemanSittng", [-0.6, 0.1, -3.5], 0, "police", collider=False, sitting=True, active=False))
    bus["children"] += seats + [obj("SeatZone", comps=[
        {"type": "BoxCollider", "center": [0, 1.2, 0], "size": [12, 3, 13], "isTrigger": True},
        {"type": "SittTrigger", **{f: P + ("Bus/" if "Sitt" in f else "") + f for f in (
            "PrisonerWalking1", "PrisonerWalking2", "PrisonerWalking3", "PrisonerSitting1", "PrisonerSitting2",
            "PrisonerSitting3")}, "Policemanstanding": P + "Policemanstanding", "PolicemanSittng": P + "Bus/PolicemanSittng"}])]
    director = mission("Mission1")
    director["components"].append({"type": "PassengerCount", "mission": P + "Mission",
                                   "seated": [P + f"Bus/PrisonerSitting{i}" for i in (1, 2, 3)]})
    ui = canvas([mission_button(), car_controls("CarControlls", active=False), heli_controls(), ship_controls()])
    script = level_table.component(LEVELS[8]["script"], P)
    cam = {"distance": 14, "height": 4, "angle": 14}
    return level_root(8, world + [crate([8, 0.5, 6]), bus, director] + common("Bus", cam) + [ui], script)


def sea_around(sea, islands):
    """Trigger pieces (tagged "Water") covering the rectangle `sea` but for the `islands`, each a
    rectangle (x0, z0, x1, z1): the sea is cut into columns at the islands' edges, and each column
    into the stretches between the islands that cross it."""
    x0, z0, x1, z1 = sea
    xs = sorted({x0, x1} | {x for i in islands for x in (i[0], i[2]) if x0 < x < x1})
    pieces = []
    for a, b in zip(xs, xs[1:]):
        cut = sorted((i[1], i[3]) for i in islands if i[0] < b and i[2] > a)
        z = z0
        for lo, hi in cut + [(z1, z1)]:
            if lo > z:
                pieces.append(((a + b) / 2, (z + lo) / 2, b - a, lo - z))
            z = max(z, hi)
    return [sea_part(f"Sea{k + 1}", *piece) for k, piece in enumerate(pieces)]


# Level 9's far runway: north-east across the sea, about 2.7 km away, so the flight takes well over a
# minute at full speed and a turn back onto the runway's line to land.
FAR_X, FAR_Z = 600, 2700
SEA_9 = (-400, -300, 1000, 3100)  # the sea's rectangle (x0, z0, x1, z1), the plane's whole world


def level9():
    world = [sun(), water(300, 1400, 1400, 3400, around="OpenSea")]
    islands = [("HomeIsland", 0, 60, 60, 320), ("FarIsland", FAR_X, FAR_Z, 60, 340),
               ("RockIsland", -150, 900, 80, 80), ("LightIsland", 300, 1700, 100, 60)]
    world += [box(name, [x, -0.5, z], [sx, 2, sz], SAND) for name, x, z, sx, sz in islands]
    world += [flat("Runway", 0, 60, 20, 300, ROAD, y=0.52), flat("RunwayLine", 0, 60, 0.5, 300, LINE, y=0.53),
              flat("LandingRunway", FAR_X, FAR_Z, 20, 320, ROAD, y=0.52),
              flat("LandingLine", FAR_X, FAR_Z, 0.5, 320, LINE, y=0.53),
              box("Tower", [FAR_X + 22, 6, FAR_Z - 110], [6, 12, 6], WHITE),
              box("Rock", [-150, 9, 900], [30, 18, 26], [0.45, 0.42, 0.38, 1]),
              box("Lighthouse", [300, 14, 1700], [6, 28, 6], WHITE),
              box("Lamp", [300, 29, 1700], [7, 2, 7], GOAL)]
    world += [obj("LandingMarks", [FAR_X, 0.54, FAR_Z - 130], children=[
        flat(f"Mark{i + 1}", x, 0, 1.5, 10, GOAL, y=0) for i, x in enumerate([-7, -4, 4, 7])])]
    plane = obj("Plane", [0, 1.2, -60], tag="Player", layer=VEHICLE_LAYER, comps=[
        {"type": "RigidBody", "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "size": [3.0, 1.4, 8.0]},
        # It flies over the sea and no farther, and anything solid it flies into wrecks it.
        {"type": "PlaneFlight", "groundHeight": 1.2, "areaMin": [SEA_9[0] + 20, SEA_9[1] + 20],
         "areaMax": [SEA_9[2] - 20, SEA_9[3] - 20], "ceiling": 250, "wreck": P + "BigBang"},
        {"type": "PlaneBodyDetectWaterToExplode", "Airplane": P + "Plane", "BibgBang": P + "BigBang"},
    ], children=plane_model([0.9, 0.9, 0.95, 1]) + [
        # The far runway lies beyond sight over the sea: an arrow above the cabin points at its start.
        obj("Arrow", [0, 2.4, 0], comps=[{"type": "LookAtTargetController", "Target": P + "LandingMarks"}], children=[
            box("Shaft", [0, 0, 0], [0.45, 0.45, 2.4], GOAL, solid=False),
            box("Tip", [0, 0, 1.4], [1.1, 0.45, 1.1], GOAL, solid=False, rot=[0, 45, 0])])])
    # The sea round and between the islands: the plane skimming it (its wheels at ground height) is in
    # the water. Each piece reaches 0.6 m above the surface, above the wheels' 0.5 m, so it catches that.
    sea = sea_around(SEA_9,
                     [(x - sx / 2, z - sz / 2, x + sx / 2, z + sz / 2) for _, x, z, sx, sz in islands])
    bang = obj("BigBang", active=False, comps=[{"type": "Wreck", "delay": 2, "at": P + "Plane"}],
               children=effects.blast_parts(2.0))
    landing = obj("LandingZone", [FAR_X, 5, FAR_Z + 10], layer=ZONE_LAYER, comps=[
        {"type": "BoxCollider", "size": [30, 10, 300], "isTrigger": True},
        {"type": "LandingZone"}])
    ui = canvas([plane_controls()])
    script = level_table.component(LEVELS[9]["script"], P)
    cam = {"distance": 16, "height": 3, "angle": 10}
    world.append(gulls([(40, 60, 30, 25, 9), (-40, 160, 20, 20, 8), (FAR_X - 40, FAR_Z, 25, 22, 9)]))
    return level_root(9, world + sea + [plane, bang] + common("Plane", cam) + [landing, ui], script)


def generate(out):
    for n, make in enumerate([level1, level2, level3, level4, level5, level6, level7, level8, level9], 1):
        generated.write_json(out, f"content/scenes/GamePlay/Level{n}.json", make(), __file__)
    for name, doc in dict(CLIPS, **figure_clips()).items():
        generated.write_json(out, f"content/animations/{name}.json", doc, __file__)
    for name, doc in figures.clips().items():
        generated.write_json(out, f"content/animations/{name}.json", doc, figures.__file__)
    generated.write_json(out, "content/templates/Explosion.json", effects.explosion_template(), effects.__file__)


if __name__ == "__main__":
    generate(generated.output_folder(__doc__))
