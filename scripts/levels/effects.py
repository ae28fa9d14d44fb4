"""The particle effects the levels place on their vehicles and blasts: particle emitters (the engine's
ParticleEmitter) as child objects, and the VehicleEffects that drives their rates from the vehicle's
motion. Emitters leave along their object's forward (+z): `rot` turns them."""
from figures import obj

SMOKE = [0.5, 0.5, 0.5, 0.35]
DUST = [0.62, 0.55, 0.42, 0.32]
SPRAY = [0.93, 0.96, 1.0, 0.6]
SPARK = [1.0, 0.85, 0.4, 1]
SKID = [0.05, 0.05, 0.05, 0.65]


def fade(colour, alpha=0.0, lighter=0.0):
    return [min(1.0, c + lighter) for c in colour[:3]] + [alpha]


def emitter(name, pos, look, rot=None, **fields):
    """A child object holding one emitter; `fields` are the emitter's scene fields."""
    return obj(name, pos, rot, comps=[dict({"type": "ParticleEmitter", "look": look}, **fields)])


def car_effects(path, length, track, base, ground, top_speed):
    """Exhaust and dust at the back, skid marks under the rear wheels (`ground` metres below the
    origin: where the tyres meet the road at rest) and sparks at the front bumper."""
    rear = -length / 2
    parts = [
        emitter("Exhaust", [-track * 0.3, ground + 0.3, rear - 0.05], "Puff", [0, 180, 0], rate=0, lifetime=1.0,
                speed=1.5, spread=15, inheritVelocity=0.3, velocity=[0, 0.4, 0], sizeStart=0.15, sizeEnd=0.9,
                colorStart=SMOKE, colorEnd=fade(SMOKE, lighter=0.2)),
        emitter("Dust", [0, ground + 0.15, rear + 0.3], "Puff", [-20, 180, 0], rate=0, lifetime=1.4, speed=2,
                spread=30, inheritVelocity=0.2, drag=1, sizeStart=0.5, sizeEnd=2.5, radius=track * 0.3,
                colorStart=DUST, colorEnd=fade(DUST, lighter=0.1)),
        emitter("SkidL", [-track / 2, ground, -base / 2], "Mark", emitting=False, rate=0, lifetime=12,
                lifetimeJitter=0, speed=0, sizeStart=0.3, sizeEnd=0.3, colorStart=SKID, colorEnd=fade(SKID)),
        emitter("SkidR", [track / 2, ground, -base / 2], "Mark", emitting=False, rate=0, lifetime=12,
                lifetimeJitter=0, speed=0, sizeStart=0.3, sizeEnd=0.3, colorStart=SKID, colorEnd=fade(SKID)),
        emitter("Sparks", [0, ground + 0.5, -rear + 0.05], "Spark", burst=30, burstOnEnable=False, lifetime=0.5,
                speed=7, spread=60, gravity=1, sizeStart=0.4, sizeEnd=0.15, colorStart=SPARK,
                colorEnd=[1, 0.4, 0.1, 0]),
    ]
    effects = {"type": "VehicleEffects", "exhaust": path + "/Exhaust", "dust": path + "/Dust",
               "skidMarks": [path + "/SkidL", path + "/SkidR"], "sparks": path + "/Sparks",
               "topSpeed": top_speed}
    return parts, effects


def boat_effects(path, top_speed):
    """Spray thrown up and out to both sides of the bow and foam laid on the water behind the stern (the boat's origin is at
    its waterline)."""
    parts = [
        emitter("SprayL", [-0.6, 0.2, 4.4], "Puff", [-40, -60, 0], rate=0, lifetime=0.9, speed=5, spread=25,
                gravity=0.8, inheritVelocity=0.85, sizeStart=0.5, sizeEnd=2.2, colorStart=SPRAY,
                colorEnd=fade(SPRAY)),
        emitter("SprayR", [0.6, 0.2, 4.4], "Puff", [-40, 60, 0], rate=0, lifetime=0.9, speed=5, spread=25,
                gravity=0.8, inheritVelocity=0.85, sizeStart=0.5, sizeEnd=2.2, colorStart=SPRAY,
                colorEnd=fade(SPRAY)),
        emitter("Foam", [0, 0.0, -4.2], "Mark", rate=0, lifetime=4, speed=0, radius=0.7, sizeStart=1.0,
                sizeEnd=2.6, colorStart=[0.95, 0.97, 1, 0.5], colorEnd=[0.95, 0.97, 1, 0]),
    ]
    effects = {"type": "VehicleEffects", "spray": [path + "/SprayL", path + "/SprayR"], "foam": path + "/Foam",
               "topSpeed": top_speed}
    return parts, effects


def downwash(path):
    """The dust the rotor blows up from the ground below a low helicopter (placed on the ground each
    frame by VehicleEffects)."""
    part = emitter("Downwash", [0, 0, 0], "Puff", [-90, 0, 0], rate=0, lifetime=1.2, speed=5, spread=85, drag=1.5,
                   radius=1.5, sizeStart=0.6, sizeEnd=3.0, colorStart=DUST, colorEnd=fade(DUST, lighter=0.1))
    return [part], {"type": "VehicleEffects", "downwash": path + "/Downwash"}


def blast_parts(size=1.0):
    """A blast: a fireball, the smoke that rises from it for a while, debris thrown out and sparks."""
    return [
        emitter("Fireball", [0, 1.0 * size, 0], "Flame", burst=int(120 * size), lifetime=1.1, speed=5 * size,
                spread=180, drag=2.5, velocity=[0, 1.0, 0], sizeStart=1.6 * size, sizeEnd=3.4 * size,
                colorStart=[1, 0.55, 0.15, 1], colorEnd=[0.7, 0.1, 0.02, 0]),
        emitter("Smoke", [0, 2.0 * size, 0], "Puff", [-90, 0, 0], burst=int(10 * size), rate=12, lifetime=4.5,
                speed=2, spread=40, velocity=[0.5, 1.6, 0], drag=0.3, sizeStart=2 * size, sizeEnd=7 * size,
                radius=size, colorStart=[0.22, 0.2, 0.19, 0.6], colorEnd=[0.45, 0.45, 0.45, 0]),
        emitter("Debris", [0, 1.0 * size, 0], "Debris", [-90, 0, 0], burst=int(25 * size), lifetime=2.2, speed=11 * size,
                spread=70, gravity=1, sizeStart=0.3 * size, sizeEnd=0.25 * size,
                colorStart=[0.22, 0.2, 0.18, 1], colorEnd=[0.22, 0.2, 0.18, 1]),
        emitter("BlastSparks", [0, 1.0 * size, 0], "Spark", [-90, 0, 0], burst=int(60 * size), lifetime=0.8,
                speed=14 * size, spread=90, gravity=1, sizeStart=0.6, sizeEnd=0.2, colorStart=SPARK,
                colorEnd=[1, 0.4, 0.1, 0]),
    ]


def explosion_template():
    """content/templates/Explosion.json: the bomb's blast at the enemy pier."""
    return obj("Explosion", children=blast_parts(1.5))
