"""The vehicles' visible models, built from primitive meshes: cars and the bus (body, cabin with glass,
wheels, bumpers, head and tail lights), the ships (hull, deck, deckhouse, wake) and the helicopter
(cabin, glass nose, tail, rotor discs). The parts carry no colliders, but for the ship's bow; the
vehicles' bodies, colliders and wheels stay what the physics sees, and the parts stay inside the
colliders (the car's and the bus's bumpers and lamps sit flush with their boxes' ends), so nothing that
shows passes into a wall the collider stops at. The helicopter's extra colliders (`heli_colliders`)
cover its nose, tail and rotor. The wheels' objects are moved, spun and steered by the vehicle
controller, and the parts under them turn with them."""
from figures import obj

GLASS = [0.16, 0.2, 0.26, 1]
TYRE = [0.08, 0.08, 0.09, 1]
HUB = [0.72, 0.73, 0.76, 1]
SPOKE = [0.32, 0.32, 0.35, 1]
TRIM = [0.14, 0.14, 0.15, 1]
HEADLIGHT = [1.0, 0.96, 0.78, 1]
TAILLIGHT = [0.9, 0.08, 0.06, 1]
WHITE = [0.93, 0.93, 0.94, 1]
FOAM = [0.95, 0.97, 1.0, 0.55]
ROTOR_DISC = [0.2, 0.2, 0.22, 0.22]


VEHICLE_LAYER = 8  # the player's vehicles: their colliders block no camera and no sight line of their own


def part(name, kind, pos, size, colour, material=None, rot=None, comps=None, children=None, layer=None):
    """One visible part: a primitive mesh in its colour (and look)."""
    mesh = {"type": "MeshRenderer", "mesh": kind, "color": colour}
    if material:
        mesh["material"] = material
    return obj(name, pos, rot, size, [mesh] + (comps or []), children, layer=layer)


def glass(name, pos, size, rot=None, comps=None):
    return part(name, "box", pos, size, GLASS, "Glass", rot, comps)


def lamp(name, pos, size, colour):
    return part(name, "box", pos, size, colour, "Lamp")


def lights(front_z, rear_z, x, y, size):
    """A pair of headlights at the front and of tail lights at the back."""
    return ([lamp(f"Headlight{s}", [sx, y, front_z], size, HEADLIGHT) for s, sx in (("L", -x), ("R", x))] +
            [lamp(f"TailLight{s}", [sx, y, rear_z], size, TAILLIGHT) for s, sx in (("L", -x), ("R", x))])


def wheel_parts(radius):
    """A tyre round its axle (x), the hub, and two spokes so that its turning shows."""
    return [part("Tyre", "cylinder", None, [radius * 2, 0.12, radius * 2], TYRE, rot=[0, 0, 90]),
            part("Hub", "cylinder", None, [radius * 1.1, 0.125, radius * 1.1], HUB, rot=[0, 0, 90]),
            part("Spoke1", "box", None, [0.26, 0.07, radius * 1.5], SPOKE),
            part("Spoke2", "box", None, [0.26, radius * 1.5, 0.07], SPOKE)]


def wheels(track, base, radius, height):
    """The four wheel objects the vehicle controller places on its simulated wheels."""
    spots = {"WheelFL": (-track / 2, base / 2), "WheelFR": (track / 2, base / 2),
             "WheelRL": (-track / 2, -base / 2), "WheelRR": (track / 2, -base / 2)}
    return [obj(n, [x, height - 0.35, z], children=wheel_parts(radius)) for n, (x, z) in spots.items()]


def car_parts(colour, body_comps=None, cabin_comps=None):
    """A car 4.2 m long and 1.8 m wide: body, glass cabin under a roof with its pillars, bumpers, grille
    and lights. "Body" and "Cabin" keep their names (the vehicle's sounds sit on them)."""
    pillars = [part(f"Pillar{i + 1}", "box", [x, 0.95, z], [0.08, 0.56, 0.12], colour)
               for i, (x, z) in enumerate([(-0.79, 0.66), (0.79, 0.66), (-0.79, -1.26), (0.79, -1.26)])]
    return [part("Body", "box", [0, 0.3, 0], [1.8, 0.8, 4.2], colour, comps=body_comps),
            glass("Cabin", [0, 0.95, -0.3], [1.6, 0.55, 2.0], comps=cabin_comps),
            part("Roof", "box", [0, 1.24, -0.32], [1.64, 0.07, 1.84], colour),
            part("BumperFront", "box", [0, 0.02, 2.03], [1.8, 0.22, 0.14], TRIM),
            part("BumperRear", "box", [0, 0.02, -2.03], [1.8, 0.22, 0.14], TRIM),
            part("Grille", "box", [0, 0.38, 2.085], [0.7, 0.16, 0.03], TRIM)] + pillars + \
        lights(2.08, -2.08, 0.6, 0.48, [0.36, 0.13, 0.04])


def bus_parts(colour, body_comps=None, window_comps=None):
    """A bus 11 m long and 2.5 m wide: body, a band of windows, windscreen, door, roof, stripe, bumpers,
    destination sign and lights. "Body" and "Windows" keep their names (the sounds sit on them)."""
    return [part("Body", "box", [0, 1.2, 0], [2.5, 2.6, 11], colour, comps=body_comps),
            glass("Windows", [0, 1.85, 0.2], [2.5, 0.85, 9.5], comps=window_comps),
            glass("Windscreen", [0, 1.55, 5.48], [2.2, 1.3, 0.04]),
            glass("RearWindow", [0, 1.9, -5.48], [2.0, 0.7, 0.04]),
            glass("Door", [1.235, 0.95, 4.0], [0.03, 1.8, 1.1]),
            part("Roof", "box", [0, 2.44, 0], [2.3, 0.12, 10.4], WHITE),
            part("Stripe", "box", [0, 0.9, 0], [2.5, 0.16, 10.9], WHITE),
            part("BumperFront", "box", [0, 0.05, 5.43], [2.5, 0.3, 0.14], TRIM),
            part("BumperRear", "box", [0, 0.05, -5.43], [2.5, 0.3, 0.14], TRIM),
            lamp("Sign", [0, 2.32, 5.48], [1.6, 0.26, 0.04], [1.0, 0.7, 0.2, 1])] + \
        lights(5.48, -5.48, 0.95, 0.45, [0.4, 0.18, 0.04])


def boat_parts(hull_comps=None):
    """A boat 8 m long and 3 m wide: white hull with a dark bottom and a pointed bow, a deck, the
    deckhouse with windows and a mast, and the wake behind the stern on the water. The bow carries a
    collider of its own, so the pointed end that reaches past the hull's box stops at a shore too."""
    return [part("Hull", "box", [0, 0, 0], [3.0, 1.0, 8.0], [0.9, 0.9, 0.92, 1], comps=hull_comps),
            part("Bow", "box", [0, 0, 4.3], [2.0, 1.0, 1.2], [0.9, 0.9, 0.92, 1], rot=[0, 45, 0],
                 comps=[{"type": "BoxCollider"}], layer=VEHICLE_LAYER),
            part("Bottom", "box", [0, -0.32, 0], [3.0, 0.36, 8.0], [0.16, 0.2, 0.42, 1]),
            part("BowBottom", "box", [0, -0.32, 4.3], [2.0, 0.36, 1.2], [0.16, 0.2, 0.42, 1], rot=[0, 45, 0]),
            part("Deck", "box", [0, 0.52, 0.2], [2.8, 0.05, 7.4], [0.58, 0.43, 0.28, 1]),
            part("Deckhouse", "box", [0, 1.0, -1.0], [2.2, 1.2, 3.0], [0.8, 0.2, 0.2, 1]),
            glass("DeckhouseWindows", [0, 1.25, -0.9], [2.24, 0.4, 2.7]),
            part("DeckhouseRoof", "box", [0, 1.65, -1.0], [2.4, 0.1, 3.2], WHITE),
            part("Mast", "cylinder", [0, 2.3, -1.8], [0.1, 0.6, 0.1], TRIM),
            lamp("MastLight", [0, 2.95, -1.8], [0.15, 0.15, 0.15], HEADLIGHT),
            # Afloat the boat rides with its origin at the waterline.
            obj("Wake", [0, 0.04, -4.0], children=[
                part("Foam", "box", [0, 0, -1.4], [2.6, 0.02, 2.8], FOAM),
                part("WakeL", "box", [-2.0, 0, -5.5], [0.7, 0.02, 9.0], FOAM, rot=[0, 14, 0]),
                part("WakeR", "box", [2.0, 0, -5.5], [0.7, 0.02, 9.0], FOAM, rot=[0, -14, 0])])]


def rotor(name, pos, span, axis, comps):
    """Two crossed blades and the translucent disc they sweep, turning about `axis` ("Y" main, "X" tail)."""
    if axis == "Y":
        blades = [part("Blade1", "box", None, [span, 0.06, 0.35], TRIM),
                  part("Blade2", "box", None, [0.35, 0.06, span], TRIM),
                  part("Hub", "cylinder", None, [0.5, 0.12, 0.5], TRIM),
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


def helicopter_parts(colour, rotor_comps, tail_rotor_comps=None):
    """The helicopter: cabin with a glass nose and side windows, tail boom with fin and stabiliser,
    skids on struts, and the rotors ("Rotor" above the cabin, "TailRotor" at the tail's end)."""
    struts = [part(f"Strut{i + 1}", "box", [x, 0.3, z], [0.08, 0.35, 0.08], TRIM)
              for i, (x, z) in enumerate([(-1.0, 1.2), (1.0, 1.2), (-1.0, -1.2), (1.0, -1.2)])]
    parts = [part("Cabin", "box", [0, 1.2, 0], [2.2, 2.0, 4.0], colour),
             part("Nose", "sphere", [0, 1.15, 1.75], [2.0, 1.8, 1.9], GLASS, "Glass"),
             glass("Windows", [0, 1.6, 0.2], [2.22, 0.6, 2.6]),
             part("Tail", "box", [0, 1.6, -4.0], [0.5, 0.5, 4.5], colour),
             part("Fin", "box", [0, 2.2, -6.0], [0.12, 1.2, 0.8], colour),
             part("Stabiliser", "box", [0, 1.6, -5.5], [1.8, 0.08, 0.5], colour),
             part("Mast", "cylinder", [0, 2.3, 0], [0.25, 0.1, 0.25], TRIM),
             part("SkidL", "box", [-1.0, 0.1, 0], [0.15, 0.15, 4.0], TRIM),
             part("SkidR", "box", [1.0, 0.1, 0], [0.15, 0.15, 4.0], TRIM)] + struts
    parts.append(rotor("Rotor", [0, 2.35, 0], 9.0, "Y", rotor_comps))
    parts.append(rotor("TailRotor", [0.35, 1.6, -6.0], 1.8, "X", tail_rotor_comps))
    return parts
