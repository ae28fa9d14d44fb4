"""The game's human figures, drawn by the game's shaped meshes: the player on foot with its HUD, and armed
soldiers. Both stand on their feet at their object's origin, about 1.8 m tall, facing +z; and their
animation clips (content/animations/Person_*.json, written by make_level_scenes.py)."""
import math

FIGURE_LAYER = 9  # neither the follow cameras' line of sight (layer 0) nor a zone (Ignore Raycast)
UI_LAYER = 5

SKIN = [0.93, 0.74, 0.6, 1]
GUN = [0.12, 0.12, 0.13, 1]
FLASH = [1.0, 0.85, 0.3, 0.9]

PLAYER_COLOURS = {"shirt": [0.2, 0.38, 0.72, 1], "trousers": [0.2, 0.2, 0.26, 1]}
SOLDIER_COLOURS = {"shirt": [0.34, 0.4, 0.24, 1], "trousers": [0.3, 0.32, 0.22, 1]}


def rnd(v):
    return [round(x, 3) for x in v]


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, layer=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = rnd(pos)
    if rot is not None:
        o["rotation"] = rnd(rot)
    if scale is not None:
        o["scale"] = rnd(scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def part(name, kind, pos, scale, colour, rot=None, children=None):
    return obj(name, pos, rot, scale, [{"type": "MeshRenderer", "mesh": kind, "color": colour}], children)


def model(mesh, colour, material=None):
    """A renderer of one of the game's shaped meshes (src/app/meshes), in `colour`."""
    m = {"type": "MeshRenderer", "model": "mesh:" + mesh, "color": colour}
    if material:
        m["material"] = material
    return m


def spot(name, pos=None, rot=None, comps=None, children=None):
    """Where a part of a figure or vehicle stands, drawn by a shaped mesh on another object: kept in
    place so that scene paths and the pinned transform hashes (names and poses) stay as they were."""
    return obj(name, pos, rot, None, comps, children)


def limb(name, pos, rot, length, mesh, colour, end):
    """A limb hanging from its pivot (shoulder or hip), its mesh drawn from the pivot down."""
    return obj(name, pos, rot, comps=[model(mesh, colour)],
               children=[spot("Mesh", [0, -length / 2, 0])] + end)


def gun(flash_active=False, rifle=False):
    """Held in the right hand, along the arm; its muzzle flash is switched on for a moment per shot."""
    length = 0.7 if rifle else 0.32
    return obj("Gun", [0, -0.62, 0.03], children=[
        part("Barrel", "box", [0, -length / 2 + 0.08, 0.02], [0.06, length, 0.08], GUN),
        part("Grip", "box", [0, 0.02, -0.06], [0.05, 0.08, 0.14], GUN),
        obj("MuzzleFlash", [0, -length + 0.02, 0.02], scale=[0.2, 0.2, 0.2], active=flash_active,
            comps=[{"type": "MeshRenderer", "mesh": "sphere", "color": FLASH}])])


def body(colours, rifle=False, armed=True):
    """The visible figure under "Body", whose pivot is at the feet (so a fall turns it about them): the
    shaped hips, torso, head (with hair, or a helmet) and limbs that the clips move; a passer-by
    (`armed` false) has no gun and lets the right arm hang."""
    shirt, trousers = colours["shirt"], colours["trousers"]
    head_gear = [spot("Helmet", [0, 0.06, -0.005]), spot("Brim", [0, 0.02, 0])] if rifle else \
        [spot("Hair", [0, 0.06, -0.015])]
    head = obj("Head", [0, 0.67, 0], children=[
        obj("Skull", comps=[model("PersonHeadHelmet" if rifle else "PersonHead", SKIN)]),
        spot("EyeL", [-0.05, 0.02, 0.115]), spot("EyeR", [0.05, 0.02, 0.115]),
        spot("Nose", [0, -0.02, 0.125])] + head_gear)
    hand = lambda: [spot("Hand", [0, -0.62, 0])]
    torso = obj("Torso", [0, 0.95, 0], children=[
        obj("Chest", [0, 0.3, 0], comps=[model("PersonTorso", shirt)]),
        spot("Neck", [0, 0.62, 0]),
        head,
        limb("ArmL", [-0.28, 0.5, 0], [0, 0, -4], 0.6, "PersonArm", shirt, hand()),
        limb("ArmR", [0.28, 0.5, 0], [-80, 0, 0] if armed else [0, 0, 4], 0.6, "PersonArm", shirt,
             hand() + ([gun(rifle=rifle)] if armed else []))])
    foot = lambda: [spot("Foot", [0, -0.88, 0.05])]
    return obj("Body", children=[
        obj("Pelvis", [0, 0.95, 0], comps=[model("PersonHips", trousers)]),
        torso,
        limb("LegL", [-0.11, 0.92, 0], None, 0.88, "PersonLeg", trousers, foot()),
        limb("LegR", [0.11, 0.92, 0], None, 0.88, "PersonLeg", trousers, foot())])


def capsule_fields():
    return {"center": [0, 0.9, 0], "radius": 0.3, "height": 1.8}


def player_figure(name, pos, yaw, health_bar=None):
    """The player on foot: tagged "Player", on a character controller, animated by its speed."""
    health = {"type": "PlayerHealth"}
    if health_bar:
        health["Healthbar"] = health_bar
    return obj(name, pos, [0, yaw, 0], tag="Player", layer=FIGURE_LAYER, comps=[
        dict({"type": "CharacterController", "stepOffset": 0.35, "slopeLimit": 45}, **capsule_fields()),
        {"type": "Animation", "clip": "animation:Person_Idle", "wrapMode": "Loop"},
        {"type": "PlayerCharacter", "idleClip": "animation:Person_Idle", "walkClip": "animation:Person_Walk",
         "runClip": "animation:Person_Run", "fallClip": "animation:Person_FallForward"},
        health,
    ], children=[body(PLAYER_COLOURS)])


def soldier(name, pos, yaw, on_death=None, active=None, health=100):
    """An armed soldier: tagged "Soldier", falls after three hits of the player's gun."""
    fields = {"type": "Soldier", "maxHealth": health, "health": health,
              "fallClip": "animation:Person_FallBack", "onDeath": on_death or []}
    return obj(name, pos, [0, yaw, 0], tag="Soldier", layer=FIGURE_LAYER, active=active, comps=[
        dict({"type": "CapsuleCollider"}, **capsule_fields()),
        {"type": "Animation", "clip": "animation:Person_SoldierIdle", "wrapMode": "Loop"},
        fields,
    ], children=[body(SOLDIER_COLOURS, rifle=True)])


def passer_by(name, colours, speed, loop):
    """Someone walking a loop on the pavement (`AmbientLoop`): no collider, so never in anyone's way."""
    return obj(name, loop[0], layer=FIGURE_LAYER, comps=[
        {"type": "Animation", "clip": "animation:Person_Stroll", "wrapMode": "Loop", "playAutomatically": True},
        {"type": "AmbientLoop", "points": [rnd(p) for p in loop], "speed": speed}], children=[body(colours, armed=False)])


def shoulder_camera(name, figure, weapon, depth=1, active=None):
    """The on-foot camera over the figure's shoulder; `figure` and `weapon` are scene paths."""
    return obj(name, active=active, comps=[
        {"type": "Camera", "fieldOfView": 60, "depth": depth},
        {"type": "ShoulderCamera", "target": figure, "weapon": weapon, "lineOfSightMask": 1}])


# The HUD ------------------------------------------------------------------------------------------

def rect(amin, amax, pos, size, pivot=(0.5, 0.5)):
    return {"type": "LayoutRect", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "size": list(size)}


def label(text, size=26, colour=(1, 1, 1, 1)):
    return obj("Text", layer=UI_LAYER, comps=[rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                               {"type": "TextLabel", "text": text, "fontSize": size,
                                                "color": list(colour)}])


def button(name, anchor, pos, size, text, target, handler, colour=(0.1, 0.1, 0.1, 0.6), active=None, icon=None):
    b = obj(name, layer=UI_LAYER, active=active, comps=[
        rect(anchor, anchor, pos, size), {"type": "Image", "color": list(colour)},
        {"type": "Button", "onClick": [{"target": target, "handler": handler}]}], children=[label(text)])
    return with_icon(b, icon, size) if icon else b


def with_icon(button_obj, icon, size):
    """Puts the icon content/sprites/icon_ICON.png on a button beside its label: to the left on a wide
    button, above it on a squarish one. The label keeps its name ("Text") and its text."""
    width, height = size
    text = next(c for c in button_obj["children"] if c["name"] == "Text")
    layout = text["components"][0]
    if width > 1.6 * height:
        side = round(height * 0.55)
        pad = 0.12 * height
        icon_rect = rect((0, 0.5), (0, 0.5), (pad + side / 2, 0), (side, side))
        layout["anchoredPosition"] = [round((pad + side) / 2), 0]
        layout["size"] = [-round(pad + side), 0]
    else:
        side = round(min(width, height) * 0.42)
        icon_rect = rect((0.5, 1), (0.5, 1), (0, -(0.12 * height + side / 2)), (side, side))
        layout["anchorMax"] = [1, 0.42]
        text["components"][1]["fontSize"] = min(text["components"][1]["fontSize"], round(height * 0.2))
    button_obj["children"].insert(0, obj("Icon", layer=UI_LAYER, comps=[
        icon_rect, {"type": "Image", "sprite": f"sprite:icon_{icon}", "color": [1, 1, 1, 0.95]}]))
    return button_obj


def player_hud(base, figure, foot_camera, active_controls=True, seat=None):
    """The player's HUD, to stand under a canvas or a vehicle's control set at path `base`: the on-foot
    control set `PlayerControls` (movement stick, aim toggle), the weapon with its button and crosshair,
    the health bar and the "Get in" / "Get out" buttons. `figure` and `foot_camera` are scene paths.
    With `seat` (a vehicle's path) the level is played from that seat alone: no figure, the HUD seats
    the player as it comes on, and Fire and Aim stand clear of the vehicle's own buttons."""
    hud = base + "/PlayerHUD"
    weapon = {"type": "Weapon", "camera": foot_camera, "shooter": figure, "btnWeapon": hud + "/btnWeapon",
              "crosshair": hud + "/Crosshair", "muzzleFlash": figure and figure + "/Body/Torso/ArmR/Gun/MuzzleFlash",
              "shotSound": hud}
    entry = {"type": "VehicleEntry", "player": figure, "playerControls": hud + "/PlayerControls",
             "playerCamera": foot_camera, "weapon": hud, "btnGetIn": hud + "/btnGetIn",
             "btnGetOut": hud + "/btnGetOut"}
    weapon = {k: v for k, v in weapon.items() if v}
    entry = {k: v for k, v in entry.items() if v}
    if seat:
        entry["startSeat"] = seat
    aim = button("btnAim", (1, 0), (-300, 110), (120, 70), "Aim", hud, "ToggleAim", icon="aim")
    fire = button("btnWeapon", (1, 0), (-130, 150), (150, 150), "Fire", hud, "Fire", colour=(0.6, 0.1, 0.1, 0.65),
                  icon="fire")
    if seat:
        # Above the vehicle's throttle and brake, where the right thumb reaches.
        aim = button("btnAim", (1, 0), (-270, 400), (140, 80), "Aim", hud, "ToggleAim", icon="aim")
        fire = button("btnWeapon", (1, 0), (-110, 400), (140, 140), "Fire", hud, "Fire", colour=(0.6, 0.1, 0.1, 0.65),
                      icon="fire")
    controls = obj("PlayerControls", layer=UI_LAYER, active=None if active_controls else False, comps=[
        rect((0, 0), (1, 1), (0, 0), (0, 0)),
        {k: v for k, v in {"type": "PlayerControls", "player": figure,
                           "moveJoystick": hud + "/PlayerControls/moveJoystick"}.items() if v},
    ], children=[
        obj("moveJoystick", layer=UI_LAYER, comps=[
            rect((0, 0), (0.5, 0.55), (0, 0), (0, 0)),
            {"type": "TouchJoystick", "horizontalAxis": "Horizontal", "verticalAxis": "Vertical",
             "radius": 90, "floating": True}], children=[
            obj("Pad", layer=UI_LAYER, comps=[rect((0, 0), (0, 0), (170, 170), (180, 180)),
                                                {"type": "Image", "color": [1, 1, 1, 0.18]}]),
            obj("Knob", layer=UI_LAYER, comps=[rect((0, 0), (0, 0), (170, 170), (70, 70)),
                                                 {"type": "Image", "color": [1, 1, 1, 0.35]}])])]
        + ([] if seat else [aim]))
    crosshair = obj("Crosshair", layer=UI_LAYER, comps=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (1, 1))], children=[
        obj("Horizontal", layer=UI_LAYER, comps=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (26, 3)),
                                                   {"type": "Image", "color": [1, 1, 1, 0.9]}]),
        obj("Vertical", layer=UI_LAYER, comps=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (3, 26)),
                                                 {"type": "Image", "color": [1, 1, 1, 0.9]}]),
        obj("Dot", layer=UI_LAYER, comps=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (5, 5)),
                                            {"type": "Image", "color": [1, 0.2, 0.1, 1]}])])
    # Just under the minimap, which is laid out and scaled as the canvases are (its bottom 201.6 units
    # down), so it sits there at every window shape.
    health = obj("HealthBack", layer=UI_LAYER, comps=[rect((0, 1), (0, 1), (170, -218), (300, 22)),
                                                       {"type": "Image", "color": [0, 0, 0, 0.5]}], children=[
        obj("Healthbar", layer=UI_LAYER, comps=[rect((0, 0), (1, 1), (0, 0), (-6, -6)),
                                                 {"type": "Image", "color": [0.85, 0.15, 0.12, 1], "fillAmount": 1}])])
    # Four short strokes round the crosshair, shown for a moment when a shot strikes something that
    # can be hurt.
    weapon["hitMarker"] = hud + "/HitMarker"
    strokes = [obj(f"Stroke{i + 1}", layer=UI_LAYER, comps=[
        rect((0.5, 0.5), (0.5, 0.5), (dx * 13, dy * 13), (12, 3)) | {"rotation": 45 * dx * dy},
        {"type": "Image", "color": [1, 1, 1, 0.95]}]) for i, (dx, dy) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)])]
    hit_marker = obj("HitMarker", layer=UI_LAYER, active=False, comps=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (1, 1))],
                     children=strokes)
    extra = [hit_marker]
    if seat:
        # The sniper levels count their soldiers down under the health bar.
        extra.append(obj("SoldiersLeft", layer=UI_LAYER, comps=[
            rect((0, 1), (0, 1), (170, -248), (300, 30)), {"type": "Image", "color": [0, 0, 0, 0.5]},
            {"type": "SoldiersLeft", "label": hud + "/SoldiersLeft/Text"}], children=[label("", 22)]))
    return obj("PlayerHUD", layer=UI_LAYER, comps=[
        rect((0, 0), (1, 1), (0, 0), (0, 0)), weapon, entry,
        {"type": "AudioSource", "clip": "clip:shot", "volume": 0.7}], children=[
        controls, crosshair, health, fire] + extra
        + ([aim] if seat else [])
        + [button("btnGetIn", (1, 0.5), (-120, 20), (170, 70), "Get in", hud, "GetIn", active=False, icon="get_in"),
           button("btnGetOut", (1, 1), (-110, -130), (170, 70), "Get out", hud, "GetOut", active=False,
                  icon="get_out")])


# Clips --------------------------------------------------------------------------------------------

def cycle(period, samples, fn):
    """Keys of one loop of `fn(phase)` (phase 0..1), the last key equal to the first."""
    return [{"time": round(period * i / samples, 4), "value": rnd(fn(i / samples))} for i in range(samples + 1)]


def wave(amplitude, offset=0.0, shift=0.0):
    return lambda p: amplitude * math.sin(2 * math.pi * (p + shift)) + offset


def swing_clip(period, legs, arms, lean, bob, gun_arm=None):
    """A walking or running loop; without `gun_arm` the right arm swings against the left."""
    s = 8
    right_arm = (lambda p: [wave(arms)(p), 0, 4]) if gun_arm is None else (lambda p: [gun_arm + wave(3)(p), 0, 0])
    return {"length": period, "wrapMode": "Loop", "tracks": [
        {"path": "Body", "position": cycle(period, s, lambda p: [0, bob * abs(math.sin(2 * math.pi * p)), 0])},
        {"path": "Body/LegL", "rotation": cycle(period, s, lambda p: [wave(legs)(p), 0, 0])},
        {"path": "Body/LegR", "rotation": cycle(period, s, lambda p: [wave(legs, shift=0.5)(p), 0, 0])},
        {"path": "Body/Torso", "rotation": cycle(period, s, lambda p: [lean, wave(4)(p), 0])},
        {"path": "Body/Torso/ArmL", "rotation": cycle(period, s, lambda p: [wave(arms, shift=0.5)(p), 0, -4])},
        {"path": "Body/Torso/ArmR", "rotation": cycle(period, s, right_arm)},
        {"path": "Body/Torso/Head", "rotation": cycle(period, s, lambda p: [-lean * 0.6, 0, 0])},
    ]}


def idle_clip(gun_arm, left_arm):
    s = 8
    return {"length": 3.0, "wrapMode": "Loop", "tracks": [
        {"path": "Body", "position": cycle(3.0, s, lambda p: [0, 0, 0])},
        {"path": "Body/LegL", "rotation": cycle(3.0, s, lambda p: [0, 0, 0])},
        {"path": "Body/LegR", "rotation": cycle(3.0, s, lambda p: [0, 0, 0])},
        {"path": "Body/Torso", "rotation": cycle(3.0, s, lambda p: [wave(1.5, 1)(p), 0, 0])},
        {"path": "Body/Torso/ArmL", "rotation": cycle(3.0, s, lambda p: [left_arm[0] + wave(3)(p)] + left_arm[1:])},
        {"path": "Body/Torso/ArmR", "rotation": cycle(3.0, s, lambda p: [gun_arm + wave(2, shift=0.25)(p), 0, 0])},
        {"path": "Body/Torso/Head", "rotation": cycle(3.0, s, lambda p: [0, wave(10)(p), 0])},
    ]}


def fall_clip(angle, length=0.7):
    keys = lambda f: [{"time": round(length * t, 3), "value": rnd(f(t))} for t in (0, 0.3, 0.6, 0.85, 1.0)]
    ease = lambda t: t * t * (3 - 2 * t)
    return {"length": length, "wrapMode": "ClampForever", "tracks": [
        {"path": "Body", "rotation": keys(lambda t: [angle * ease(t), 0, 0]),
         "position": keys(lambda t: [0, 0.12 * ease(t), 0])},
        {"path": "Body/LegL", "rotation": keys(lambda t: [0, 0, 0])},
        {"path": "Body/LegR", "rotation": keys(lambda t: [-10 * ease(t), 0, 0])},
        {"path": "Body/Torso/ArmL", "rotation": keys(lambda t: [-60 * ease(t), 0, -25 * ease(t)])},
        {"path": "Body/Torso/ArmR", "rotation": keys(lambda t: [-80 + 30 * ease(t), 0, 25 * ease(t)])},
    ]}


def clips():
    return {
        "Person_Idle": idle_clip(-78, [0, 0, -4]),
        "Person_Walk": swing_clip(1.0, 24, 18, 3, 0.035, -76),
        "Person_Run": swing_clip(0.62, 42, 38, 12, 0.07, -70),
        "Person_Stroll": swing_clip(1.1, 20, 16, 2, 0.03),
        "Person_FallForward": fall_clip(86),
        "Person_FallBack": fall_clip(-86),
        "Person_SoldierIdle": idle_clip(-84, [-62, 28, 0]),
    }
