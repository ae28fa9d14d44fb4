"""The vehicles' visible models: the game's shaped meshes (src/app/meshes/vehicle_meshes.cpp) on the
vehicle's own object (`body_model`) and on its wheels, rotors and plane. The parts the boxes of before
stood for stay as objects without a renderer where they were (`spot`): the sounds sit on some of them,
and scene paths and the pinned transform hashes name them all. The parts carry no colliders, but for the
ship's bow; the vehicles' bodies, colliders and wheels stay what the physics sees, and the meshes stay
inside the colliders, so nothing that shows passes into a wall the collider stops at. The helicopter's
extra colliders (`heli_colliders`) cover its nose, tail and rotor. The wheels' objects are moved, spun
and steered by the vehicle controller."""
from figures import model, obj, spot

GLASS = [0.16, 0.2, 0.26, 1]
TRIM = [0.14, 0.14, 0.15, 1]
WHITE = [0.93, 0.93, 0.94, 1]
FOAM = [0.95, 0.97, 1.0, 0.55]
ROTOR_DISC = [0.2, 0.2, 0.22, 0.22]
HULL = [0.9, 0.9, 0.92, 1]
TYRE = [1, 1, 1, 1]  # the wheel's mesh keeps its own tyre and rim colours


VEHICLE_LAYER = 8  # the player's vehicles: their colliders block no camera and no sight line of their own


def part(name, kind, pos, size, colour, material=None, rot=None, comps=None, children=None, layer=None):
    """One visible part: a primitive mesh in its colour (and look)."""
    mesh = {"type": "MeshRenderer", "mesh": kind, "color": colour}
    if material:
        mesh["material"] = material
    return obj(name, pos, rot, size, [mesh] + (comps or []), children, layer=layer)


def body_model(mesh, colour):
    """The renderer of a vehicle's body ("Car", "ParkedCar", "PoliceCar", "Bus", "Boat", "Helicopter")
    for the vehicle's own object: its paint in `colour`."""
    return model(mesh, colour, "Gloss")


def lights(front_z, rear_z, x, y):
    return ([spot(f"Headlight{s}", [sx, y, front_z]) for s, sx in (("L", -x), ("R", x))] +
            [spot(f"TailLight{s}", [sx, y, rear_z]) for s, sx in (("L", -x), ("R", x))])


def wheel_parts():
    return [spot("Tyre", None, [0, 0, 90]), spot("Hub", None, [0, 0, 90]), spot("Spoke1"), spot("Spoke2")]


def wheels(track, base, radius, height, width=0.8):
    """The four wheel objects the vehicle controller places on its simulated wheels, each drawing the
    wheel mesh (0.3 m wide and 1 m across at scale 1) at the wheel's radius."""
    spots = {"WheelFL": (-track / 2, base / 2), "WheelFR": (track / 2, base / 2),
             "WheelRL": (-track / 2, -base / 2), "WheelRR": (track / 2, -base / 2)}
    return [obj(n, [x, height - 0.35, z], scale=[width, radius * 2, radius * 2], comps=[model("Wheel", TYRE)],
                children=wheel_parts()) for n, (x, z) in spots.items()]


def car_parts(body_comps=None, cabin_comps=None):
    """Where a car's parts stood (its body mesh is on the car's object). "Body" and "Cabin" keep their
    names (the vehicle's sounds sit on them)."""
    pillars = [spot(f"Pillar{i + 1}", [x, 0.95, z])
               for i, (x, z) in enumerate([(-0.79, 0.66), (0.79, 0.66), (-0.79, -1.26), (0.79, -1.26)])]
    return [spot("Body", [0, 0.3, 0], comps=body_comps),
            spot("Cabin", [0, 0.95, -0.3], comps=cabin_comps),
            spot("Roof", [0, 1.24, -0.32]),
            spot("BumperFront", [0, 0.02, 2.03]),
            spot("BumperRear", [0, 0.02, -2.03]),
            spot("Grille", [0, 0.38, 2.085])] + pillars + lights(2.08, -2.08, 0.6, 0.48)


def bus_parts(body_comps=None, window_comps=None):
    """Where the bus's parts stood (its body mesh is on the bus's object). "Body" and "Windows" keep
    their names (the sounds sit on them)."""
    return [spot("Body", [0, 1.2, 0], comps=body_comps),
            spot("Windows", [0, 1.85, 0.2], comps=window_comps),
            spot("Windscreen", [0, 1.55, 5.48]),
            spot("RearWindow", [0, 1.9, -5.48]),
            spot("Door", [1.235, 0.95, 4.0]),
            spot("Roof", [0, 2.44, 0]),
            spot("Stripe", [0, 0.9, 0]),
            spot("BumperFront", [0, 0.05, 5.43]),
            spot("BumperRear", [0, 0.05, -5.43]),
            spot("Sign", [0, 2.32, 5.48])] + lights(5.48, -5.48, 0.95, 0.45)


def boat_parts(hull_comps=None):
    """Where the boat's parts stood (its hull mesh is on the boat's object, its origin at the
    waterline), and the wake behind the stern on the water. The bow carries a collider of its own, so
    the pointed end that reaches past the hull's box stops at a shore too."""
    return [spot("Hull", [0, 0, 0], comps=hull_comps),
            obj("Bow", [0, 0, 4.3], [0, 45, 0], [2.0, 1.0, 1.2], comps=[{"type": "BoxCollider"}], layer=VEHICLE_LAYER),
            spot("Bottom", [0, -0.32, 0]),
            spot("BowBottom", [0, -0.32, 4.3], [0, 45, 0]),
            spot("Deck", [0, 0.52, 0.2]),
            spot("Deckhouse", [0, 1.0, -1.0]),
            spot("DeckhouseWindows", [0, 1.25, -0.9]),
            spot("DeckhouseRoof", [0, 1.65, -1.0]),
            spot("Mast", [0, 2.3, -1.8]),
            spot("MastLight", [0, 2.95, -1.8]),
            obj("Wake", [0, 0.04, -4.0], children=[
                part("Foam", "box", [0, 0, -1.4], [2.6, 0.02, 2.8], FOAM),
                part("WakeL", "box", [-2.0, 0, -5.5], [0.7, 0.02, 9.0], FOAM, rot=[0, 14, 0]),
                part("WakeR", "box", [2.0, 0, -5.5], [0.7, 0.02, 9.0], FOAM, rot=[0, -14, 0])])]


def rotor(name, pos, span, axis, comps):
    """The blades and the translucent disc they sweep, turning about `axis` ("Y" main, "X" tail): the
    main rotor's blades are the rotor mesh, the small tail rotor's two crossed boxes."""
    if axis == "Y":
        blades = [obj("Blade1", scale=[span, span, span], comps=[model("Rotor", TRIM)]),
                  spot("Blade2"), spot("Hub"),
                  part("Disc", "cylinder", None, [span, 0.01, span], ROTOR_DISC)]
    else:
        blades = [part("Blade1", "box", None, [0.05, span, 0.22], TRIM),
                  part("Blade2", "box", None, [0.05, 0.22, span], TRIM),
                  part("Disc", "cylinder", None, [span, 0.01, span], ROTOR_DISC, rot=[0, 0, 90])]
    return obj(name, pos, comps=comps, children=blades)


def heli_colliders():
    """What the flown helicopter's body collides with besides its cabin box: the tail with its fin,
    stabiliser and tail rotor, and the disc the main rotor sweeps. They stand on objects of their own,
    not on the spinning rotors, so the body's shape stays put."""
    return [obj("TailReach", [0, 1.75, -4.45], layer=VEHICLE_LAYER,
                comps=[{"type": "BoxCollider", "size": [1.8, 2.1, 4.9]}]),
            obj("RotorReach", [0, 2.35, 0], layer=VEHICLE_LAYER,
                comps=[{"type": "CylinderCollider", "radius": 4.5, "height": 0.2}])]


def helicopter_parts(rotor_comps, tail_rotor_comps=None):
    """Where the helicopter's parts stood (its mesh is on the helicopter's object, on its skids), and
    the rotors ("Rotor" above the cabin, "TailRotor" at the tail's end)."""
    struts = [spot(f"Strut{i + 1}", [x, 0.3, z])
              for i, (x, z) in enumerate([(-1.0, 1.2), (1.0, 1.2), (-1.0, -1.2), (1.0, -1.2)])]
    parts = [spot("Cabin", [0, 1.2, 0]), spot("Nose", [0, 1.15, 1.75]), spot("Windows", [0, 1.6, 0.2]),
             spot("Tail", [0, 1.6, -4.0]), spot("Fin", [0, 2.2, -6.0]), spot("Stabiliser", [0, 1.6, -5.5]),
             spot("Mast", [0, 2.3, 0]), spot("SkidL", [-1.0, 0.1, 0]), spot("SkidR", [1.0, 0.1, 0])] + struts
    parts.append(rotor("Rotor", [0, 2.35, 0], 9.0, "Y", rotor_comps))
    parts.append(rotor("TailRotor", [0.35, 1.6, -6.0], 1.8, "X", tail_rotor_comps))
    return parts
