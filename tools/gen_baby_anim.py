#!/usr/bin/env python3
"""Writes the baby's body and face animation controllers and the item clips they play.

    python3 tools/gen_baby_anim.py        # rewrites assets/anim/bebe_cuerpo.json, bebe_cara.json
                                          # and assets/anim/clips/{bebe,cara}_*.json

The output is committed; run this again after changing a pose or a clip here. Geometry is in
BebeGeometria's local units (the baby stands 6 units tall, faces +Z, +X is its left): the rest
positions below must match assets/prefabs/bebe.json, which the content test checks.

Controllers (the same layer layout on both, so a trigger fired on both plays in step):
  0 "Base"      the six room poses ("ESTADO ..."), flying, crawling, being dragged
  1 "Animo"     moods from the care parameters (crying, ill, asleep, tickled, stroked, washed)
  2 "Comandos"  one state per item command, back to "Esperando" when its routine ends
  3 "Ropa"      a short look at new clothes or a new dummy
Bones a layer does not key show the layer below, so a command moves the arms and head while
the legs keep the room's pose.
"""
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "anim")

# ---- skeleton (BebeGeometria units) ---------------------------------------------------------
PELVIS_REST = (0.0, 1.8, 0.0)
SHOULDER_L = (0.9, 0.6 + 0.96, 0.0)       # Arm.L in pelvis space (spine at (0, 0.6, 0))
HAND_L = (0.99, -1.32, 0.45)              # Aux1 in Arm.L space: the left hand
MOUTH = (0.0, 2.04 + 0.72, 1.15)          # chupeteposition in pelvis space

PELVIS, SPINE, HEAD = "pelvis", "pelvis/spine", "pelvis/head"
ARM_L, ARM_R = "pelvis/spine/Arm.L", "pelvis/spine/Arm.R"
LEG_L, LEG_R = "pelvis/Leg.L", "pelvis/Leg.R"
HAND_AUX1 = ARM_L + "/Aux1"  # what the left hand holds: the bottle tips its teat to the mouth
FACE = ""  # the face Animator sits on the face mesh itself

# ---- quaternions (x, y, z, w) ---------------------------------------------------------------


def qaxis(axis, deg):
    h = math.radians(deg) / 2
    s = math.sin(h)
    n = math.sqrt(sum(a * a for a in axis))
    return (axis[0] / n * s, axis[1] / n * s, axis[2] / n * s, math.cos(h))


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def qconj(q):
    return (-q[0], -q[1], -q[2], q[3])


def E(x=0.0, y=0.0, z=0.0):
    """Degrees about X (pitch: +X tips a bone's up towards the front), then Z, then Y."""
    return qmul(qaxis((0, 1, 0), y), qmul(qaxis((0, 0, 1), z), qaxis((1, 0, 0), x)))


def mirror(q):
    """The same rotation for the other side of the body (reflected through the YZ plane)."""
    return (q[0], -q[1], -q[2], q[3])


def from_to(a, b):
    """The shortest rotation that turns direction a onto direction b."""
    na = math.sqrt(sum(v * v for v in a))
    nb = math.sqrt(sum(v * v for v in b))
    a = [v / na for v in a]
    b = [v / nb for v in b]
    c = (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
    d = sum(x * y for x, y in zip(a, b))
    q = (c[0], c[1], c[2], 1 + d)
    n = math.sqrt(sum(v * v for v in q))
    return tuple(v / n for v in q)


def arm_towards(target_pelvis, extra=None):
    """Left-arm rotation that points the hand at a point given in pelvis space."""
    d = tuple(t - s for t, s in zip(target_pelvis, SHOULDER_L))
    q = from_to(HAND_L, d)
    return qmul(extra, q) if extra else q


I = (0.0, 0.0, 0.0, 1.0)
HAND_TO_MOUTH = arm_towards((MOUTH[0] - 0.25, MOUTH[1] - 0.2, MOUTH[2] + 0.6))
HAND_NEAR_MOUTH = arm_towards((MOUTH[0] - 0.6, MOUTH[1] - 0.5, MOUTH[2] + 0.9))
HAND_FORWARD = arm_towards((0.5, SHOULDER_L[1] + 0.1, 2.0))          # held out in front
HAND_IN_FRONT_OF_FACE = arm_towards((0.4, MOUTH[1] + 0.2, 2.0))      # a toy to look at
HAND_LOW_FRONT = arm_towards((0.5, 0.4, 1.6))                         # dipping into the jar
HAND_TO_EYES = arm_towards((0.35, MOUTH[1] + 0.45, MOUTH[2] + 0.3))  # rubbing the eyes

# ---- clip building ------------------------------------------------------------------------


def r6(v):
    return round(v, 5)


def value(prop, v):
    if prop == "rotation":
        return {"x": r6(v[0]), "y": r6(v[1]), "z": r6(v[2]), "w": r6(v[3])}
    return [r6(c) for c in v]


class Clip:
    def __init__(self, name, length, loop=False):
        self.name, self.length, self.loop = name, length, loop
        self.tracks = {}  # (path, prop) -> [(t, v)]
        self.events = []

    def key(self, path, prop, t, v):
        # Keys come in time order; a second key at the same time replaces the first.
        keys = self.tracks.setdefault((path, prop), [])
        t = round(min(max(t, 0.0), self.length), 4)
        if keys and keys[-1][0] == t:
            keys[-1] = (t, v)
        elif keys and keys[-1][0] > t:
            raise ValueError(f"{self.name}: key at {t} s on {path} {prop} comes before the previous one")
        else:
            keys.append((t, v))
        return self

    def keys(self, path, prop, pairs):
        for t, v in pairs:
            self.key(path, prop, t, v)
        return self

    def hold(self, path, prop, v):
        return self.key(path, prop, 0, v).key(path, prop, self.length, v)

    def event(self, t, function, string=None):
        e = {"time": round(t, 4), "function": function}
        if string is not None:
            e["string"] = string
        self.events.append(e)
        return self

    def json(self):
        out = {"name": self.name, "length": self.length, "loop": self.loop, "tracks": []}
        for (path, prop), keys in self.tracks.items():
            out["tracks"].append({"path": path, "property": prop, "interpolation": "smooth",
                                  "keys": [{"t": t, "v": value(prop, v)} for t, v in keys]})
        if self.events:
            out["events"] = sorted(self.events, key=lambda e: e["time"])
        return out


def osc(clip, path, prop, t0, t1, period, a, b, first=None):
    """Alternates a and b from t0 to t1, one swing every half period (starting with `first` or a)."""
    n = max(1, int(round((t1 - t0) / (period / 2))))
    step = (t1 - t0) / n
    clip.key(path, prop, t0, first if first is not None else a)
    for i in range(1, n + 1):
        clip.key(path, prop, t0 + i * step, b if i % 2 else a)
    return clip


def both_arms(clip, t, left, right=None):
    clip.key(ARM_L, "rotation", t, left)
    clip.key(ARM_R, "rotation", t, mirror(left) if right is None else right)
    return clip


# ---- layer 0: poses -----------------------------------------------------------------------
# name, pelvis position, pelvis rotation, legs, arms (left; the right is mirrored), head
POSES = [
    ("ESTADO TUMBADO", "Tumbado", (0, 0.75, 0), E(x=-90), E(x=-12), E(z=22), E(x=12)),
    ("ESTADO HOSPITAL", "SemiSentado", (0, 0.95, -0.3), E(x=-38), E(x=-52), E(x=-12, z=6), E(x=20)),
    ("ESTADO SENTADO", "Sentado", (0, 0.6, 0), I, E(x=-86), E(x=-22, z=4), E(x=4)),
    ("ESTADO BAÑERA", "MedioAcuatico", (0, 0.6, 0), I, E(x=-80), E(x=-34, z=14), I),
    ("ESTADO SUELO", "DePie", PELVIS_REST, I, I, E(z=6), I),
    ("ESTADO GATEANDO", "gateando", (0, 1.55, -0.4), E(x=88), E(x=-88),
     from_to(HAND_L, (0.25, 0.0, 1.0)), E(x=-78)),  # hands on the floor, the face looking ahead
]
POSE_BOOLS = [p[1] for p in POSES]


def pose_clip(name, pelvis_pos, pelvis_rot, legs, arms, head, length=3.0, splash=False, kick=False):
    c = Clip(name.lower().replace(" ", "_"), length, loop=True)
    c.hold(PELVIS, "position", pelvis_pos)
    c.hold(PELVIS, "rotation", pelvis_rot)
    # Breathing: the chest swells and the head rises with it.
    c.keys(SPINE, "scale", [(0, (1, 1, 1)), (length * 0.45, (1.02, 1.03, 1.05)), (length, (1, 1, 1))])
    c.keys(HEAD, "rotation", [(0, head), (length * 0.45, qmul(head, E(x=-2.5))), (length, head)])
    if kick:
        osc(c, LEG_L, "rotation", 0, length, length / 2, legs, qmul(legs, E(x=-14)))
        osc(c, LEG_R, "rotation", 0, length, length / 2, qmul(legs, E(x=-14)), legs)
    else:
        c.hold(LEG_L, "rotation", legs)
        c.hold(LEG_R, "rotation", mirror(legs))
    if splash:
        osc(c, ARM_L, "rotation", 0, length, length / 2, arms, qmul(E(x=-14), arms))
        osc(c, ARM_R, "rotation", 0, length, length / 2, mirror(qmul(E(x=-14), arms)), mirror(arms))
    else:
        c.keys(ARM_L, "rotation", [(0, arms), (length * 0.45, qmul(E(z=3), arms)), (length, arms)])
        c.keys(ARM_R, "rotation", [(0, mirror(arms)), (length * 0.45, mirror(qmul(E(z=3), arms))), (length, mirror(arms))])
    return c


def crawl_clip():
    _, _, pos, prot, legs, arms, head = POSES[5]
    c = Clip("gatea", 0.9, loop=True)
    c.hold(PELVIS, "position", pos)
    c.hold(PELVIS, "rotation", prot)
    c.hold(SPINE, "scale", (1, 1, 1))
    osc(c, HEAD, "rotation", 0, 0.9, 0.9, head, qmul(head, E(y=6)))
    fwd, back = E(x=-24), E(x=24)
    osc(c, LEG_L, "rotation", 0, 0.9, 0.9, qmul(legs, fwd), qmul(legs, back))
    osc(c, LEG_R, "rotation", 0, 0.9, 0.9, mirror(qmul(legs, back)), mirror(qmul(legs, fwd)))
    osc(c, ARM_L, "rotation", 0, 0.9, 0.9, qmul(back, arms), qmul(fwd, arms))
    osc(c, ARM_R, "rotation", 0, 0.9, 0.9, mirror(qmul(fwd, arms)), mirror(qmul(back, arms)))
    return c


def flying_clip():
    c = Clip("volando", 0.6)
    c.keys(PELVIS, "position", [(0, PELVIS_REST), (0.6, PELVIS_REST)])
    c.keys(PELVIS, "rotation", [(0, I), (0.6, E(x=28))])
    c.hold(SPINE, "scale", (1, 1, 1))
    c.keys(HEAD, "rotation", [(0, I), (0.6, E(x=-24))])
    both_arms(c, 0, E(z=6))
    both_arms(c, 0.6, E(z=105))
    for leg, m in ((LEG_L, False), (LEG_R, True)):
        q = E(x=26)
        c.keys(leg, "rotation", [(0, I), (0.6, mirror(q) if m else q)])
    c.event(0, "suena", "volando")
    return c


def dragged_clip():
    c = Clip("arrastrado", 1.2, loop=True)
    c.hold(PELVIS, "position", PELVIS_REST)
    c.hold(PELVIS, "rotation", I)
    c.hold(SPINE, "scale", (1, 1, 1))
    osc(c, HEAD, "rotation", 0, 1.2, 1.2, E(y=-14), E(y=14))
    both_arms(c, 0, E(z=125))
    both_arms(c, 1.2, E(z=125))
    osc(c, LEG_L, "rotation", 0, 1.2, 0.6, E(x=-16), E(x=12))
    osc(c, LEG_R, "rotation", 0, 1.2, 0.6, E(x=12), E(x=-16))
    return c


# ---- layer 1: moods -----------------------------------------------------------------------


def mood_clips_body():
    clips = {}
    c = Clip("llora", 6.0, loop=True)
    osc(c, HEAD, "rotation", 0, 6.0, 0.8, E(x=14, y=-9), E(x=14, y=9))
    c.hold(SPINE, "rotation", E(x=9))
    both_arms(c, 0, HAND_TO_EYES)
    osc(c, ARM_L, "rotation", 0, 6.0, 0.6, HAND_TO_EYES, qmul(E(z=-8), HAND_TO_EYES))
    osc(c, ARM_R, "rotation", 0, 6.0, 0.6, mirror(qmul(E(z=-8), HAND_TO_EYES)), mirror(HAND_TO_EYES))
    c.event(0.2, "suena", "lloro")
    clips["Llora"] = c

    c = Clip("enfermo", 6.0, loop=True)
    osc(c, HEAD, "rotation", 0, 6.0, 6.0, E(x=16, z=14), E(x=20, z=10))
    osc(c, SPINE, "rotation", 0, 6.0, 6.0, E(x=12), E(x=15, z=-3))
    c.event(1.0, "suena", "tos2")
    c.event(4.0, "suena", "tos3")
    clips["Enfermo"] = c

    c = Clip("duerme", 4.0, loop=True)
    osc(c, HEAD, "rotation", 0, 4.0, 4.0, E(x=30, z=6), E(x=26, z=6))
    osc(c, SPINE, "rotation", 0, 4.0, 4.0, E(x=10), E(x=8))
    clips["Duerme"] = c

    c = Clip("cosquillas", 2.4, loop=True)
    osc(c, SPINE, "rotation", 0, 2.4, 0.4, E(y=-16, x=-4), E(y=16, x=-4))
    osc(c, HEAD, "rotation", 0, 2.4, 0.6, E(x=-16), E(x=-8, z=8))
    osc(c, ARM_L, "rotation", 0, 2.4, 0.3, E(z=24), E(z=58))
    osc(c, ARM_R, "rotation", 0, 2.4, 0.3, mirror(E(z=58)), mirror(E(z=24)))
    c.event(0.1, "suena", "cosquillas")
    clips["Cosquillas"] = c

    c = Clip("caricias", 3.0, loop=True)
    osc(c, HEAD, "rotation", 0, 3.0, 3.0, E(z=12, x=6), E(z=-4, x=6))
    osc(c, SPINE, "rotation", 0, 3.0, 3.0, E(z=4), E(z=-2))
    c.event(0.1, "suena", "caricias")
    clips["Caricias"] = c

    c = Clip("limpiando", 2.0, loop=True)
    osc(c, SPINE, "rotation", 0, 2.0, 0.66, E(y=-9), E(y=9))
    osc(c, HEAD, "rotation", 0, 2.0, 0.5, E(y=14, x=-6), E(y=-14, x=-6))
    c.event(0.5, "suenaEfecto", "burbujas")
    clips["Limpiando"] = c

    c = Clip("mira_alrededor", 3.0)
    c.keys(HEAD, "rotation", [(0, I), (0.7, E(y=32)), (1.4, E(y=32, x=-6)), (2.2, E(y=-26)), (3.0, I)])
    clips["MiraAlrededor"] = c
    return clips


# ---- layer 2: commands --------------------------------------------------------------------
FADE = 0.3  # cross-fade out of a command state; the state is left when it ends


def biberon():
    c = Clip("biberon", 6.5)
    both_arms(c, 0, I)
    c.key(ARM_L, "rotation", 0.8, HAND_TO_MOUTH)
    c.key(ARM_R, "rotation", 0.9, mirror(HAND_NEAR_MOUTH))
    osc(c, ARM_L, "rotation", 0.8, 5.6, 1.2, HAND_TO_MOUTH, qmul(E(x=-5), HAND_TO_MOUTH))
    osc(c, ARM_R, "rotation", 0.9, 5.6, 1.2, mirror(HAND_NEAR_MOUTH), mirror(qmul(E(x=-5), HAND_NEAR_MOUTH)))
    both_arms(c, 6.5, I)
    c.key(HEAD, "rotation", 0, I)
    osc(c, HEAD, "rotation", 0.8, 5.6, 0.8, E(x=-12), E(x=-8))  # sucking, chin up under the bottle
    c.key(HEAD, "rotation", 6.5, I)
    # The bottle tips its top back towards the face, whatever the arm's own turn.
    tipped = qmul(qconj(HAND_TO_MOUTH), E(x=-55))
    c.keys(HAND_AUX1, "rotation", [(0, I), (0.8, tipped), (5.6, tipped), (6.5, I)])
    c.event(0, "QuitarBiberon")
    c.event(0.9, "suenaEfecto", "burbujas")
    c.event(3.2, "suenaEfecto", "burbujas")
    c.event(5.7, "suena", "dedoarriba")
    return c


def chew(c, t0, t1, head=I):
    osc(c, HEAD, "rotation", t0, t1, 0.34, qmul(head, E(x=7)), qmul(head, E(x=-2)))


def potito():
    # Spoon-fed from a jar: the right hand (the spoon at Aux2) dips and comes to the mouth,
    # then the baby chews, seven times over the 28.4 s the routine gives it.
    c = Clip("potito", 28.4)
    both_arms(c, 0, I)
    c.key(HEAD, "rotation", 0, I)
    c.key(ARM_L, "rotation", 0.6, HAND_FORWARD)  # the jar held out in front
    c.event(0, "QuitaPotito")
    for k in range(7):
        t = 0.2 + k * 4.0
        c.key(ARM_R, "rotation", t + 0.7, mirror(HAND_LOW_FRONT))
        c.key(ARM_R, "rotation", t + 1.6, mirror(HAND_TO_MOUTH))
        c.key(HEAD, "rotation", t + 1.6, E(x=-6))
        chew(c, t + 2.0, t + 3.8)
        c.key(ARM_R, "rotation", t + 2.4, mirror(HAND_NEAR_MOUTH))
        c.event(t + 2.0, "suena", "comer")
    c.key(ARM_L, "rotation", 27.8, HAND_FORWARD)
    both_arms(c, 28.4, I)
    c.key(HEAD, "rotation", 28.4, I)
    return c


def comer():
    c = Clip("comer", 4.1)
    both_arms(c, 0, I)
    c.key(HEAD, "rotation", 0, I)
    c.key(ARM_L, "rotation", 0.7, HAND_TO_MOUTH)
    c.key(ARM_L, "rotation", 1.0, HAND_NEAR_MOUTH)
    c.key(ARM_L, "rotation", 3.4, HAND_NEAR_MOUTH)
    c.key(ARM_R, "rotation", 0.8, mirror(HAND_NEAR_MOUTH))
    c.key(ARM_R, "rotation", 3.4, mirror(HAND_NEAR_MOUTH))
    c.key(HEAD, "rotation", 0.7, E(x=-8))
    chew(c, 0.9, 3.6)
    both_arms(c, 4.1, I)
    c.key(HEAD, "rotation", 4.1, I)
    c.event(0, "QuitaComer")
    c.event(0.8, "suena", "comer")
    return c


def medicina():
    c = Clip("medicina", 6.5)
    both_arms(c, 0, I)
    c.key(HEAD, "rotation", 0, I)
    c.key(ARM_L, "rotation", 0.8, HAND_TO_MOUTH)
    c.key(HEAD, "rotation", 0.8, E(x=-6))
    c.key(HEAD, "rotation", 1.3, E(x=-18))       # swallows
    c.key(ARM_L, "rotation", 1.6, HAND_NEAR_MOUTH)
    osc(c, HEAD, "rotation", 1.8, 3.8, 0.5, E(y=-22, x=6), E(y=22, x=6))  # yuck
    c.key(ARM_L, "rotation", 4.4, HAND_FORWARD)
    c.key(ARM_R, "rotation", 4.4, I)
    c.key(HEAD, "rotation", 4.8, E(x=4))
    both_arms(c, 6.5, I)
    c.key(HEAD, "rotation", 6.5, I)
    c.event(0, "QuitaTomateEstaMedicina")
    c.event(1.3, "suena", "bahido")
    c.event(2.6, "suena", "tos1")
    return c


def jugando():
    # Shakes the toy in front of its face in bursts, looking at it in between.
    c = Clip("jugando", 22.1)
    both_arms(c, 0, I)
    c.key(HEAD, "rotation", 0, I)
    shake_a, shake_b = HAND_IN_FRONT_OF_FACE, qmul(E(z=28, x=-10), HAND_IN_FRONT_OF_FACE)
    t = 0.6
    c.key(ARM_L, "rotation", t, HAND_IN_FRONT_OF_FACE)
    c.key(ARM_R, "rotation", t, mirror(E(x=-30, z=10)))
    while t + 3.5 <= 21.5:
        osc(c, ARM_L, "rotation", t, t + 2.0, 0.3, shake_a, shake_b)
        osc(c, HEAD, "rotation", t, t + 2.0, 0.6, E(x=-8, y=8), E(x=-4, y=12))
        c.key(ARM_L, "rotation", t + 3.5, qmul(E(y=-14), HAND_IN_FRONT_OF_FACE))
        c.key(HEAD, "rotation", t + 3.5, E(x=-6, y=14))
        t += 3.5
    both_arms(c, 22.1, I)
    c.key(HEAD, "rotation", 22.1, I)
    c.event(0, "QuitarJuguetes")
    c.event(2.0, "suena", "dedoarriba")
    c.event(12.5, "suena", "normal")
    return c


def juega_loco():
    c = Clip("juega_loco", 6.5)
    both_arms(c, 0, I)
    c.key(SPINE, "rotation", 0, I)
    c.key(HEAD, "rotation", 0, I)
    osc(c, ARM_L, "rotation", 0.3, 5.9, 0.5, E(z=30), E(z=140))
    osc(c, ARM_R, "rotation", 0.3, 5.9, 0.5, mirror(E(z=140)), mirror(E(z=30)))
    osc(c, SPINE, "rotation", 0.3, 5.9, 0.8, E(y=-20), E(y=20))
    osc(c, HEAD, "rotation", 0.3, 5.9, 0.4, E(x=-14), E(x=6))
    both_arms(c, 6.5, I)
    c.key(SPINE, "rotation", 6.5, I)
    c.key(HEAD, "rotation", 6.5, I)
    c.event(0, "QuitaJuegaAlocado")
    c.event(0.3, "suena", "cosquillas")
    c.event(3.5, "suena", "cosquillas")
    return c


def saturado():
    # Full: shakes its head and pushes the held thing away.
    c = Clip("saturado", 3.0)
    both_arms(c, 0, I)
    c.key(SPINE, "rotation", 0, I)
    osc(c, HEAD, "rotation", 0, 1.6, 0.4, I, E(y=-26), first=I)
    c.key(HEAD, "rotation", 1.8, E(y=-20, x=6))
    c.key(ARM_L, "rotation", 0.7, qmul(E(x=-10), HAND_NEAR_MOUTH))
    c.key(ARM_L, "rotation", 1.1, HAND_FORWARD)
    c.key(SPINE, "rotation", 1.2, E(y=18))
    c.key(ARM_R, "rotation", 1.4, mirror(E(x=-40, z=-30)))
    c.key(ARM_L, "rotation", 2.0, E(x=-40, z=-30))
    c.key(SPINE, "rotation", 2.4, E(y=14))
    both_arms(c, 3.0, I)
    c.key(SPINE, "rotation", 3.0, I)
    c.key(HEAD, "rotation", 3.0, I)
    c.event(0.2, "suena", "saturado")
    c.event(1.1, "DestruirAux1")
    return c


def susto():
    # The jolt itself: as long as the routine keeps the baby busy.
    c = Clip("susto", 0.5)
    both_arms(c, 0, I)
    both_arms(c, 0.12, E(z=78, x=-20))
    both_arms(c, 0.5, E(z=70, x=-16))
    c.keys(SPINE, "rotation", [(0, I), (0.12, E(x=-16)), (0.5, E(x=-12))])
    c.keys(HEAD, "rotation", [(0, I), (0.12, E(x=-22)), (0.5, E(x=-16))])
    c.event(0, "QuitarSusto")
    c.event(0, "suena", "susto")
    return c


def susto_tiembla():
    c = Clip("susto_tiembla", 1.6)
    a, b = E(z=70, x=-16), E(z=64, x=-12)
    osc(c, ARM_L, "rotation", 0, 1.0, 0.12, a, b)
    osc(c, ARM_R, "rotation", 0, 1.0, 0.12, mirror(b), mirror(a))
    both_arms(c, 1.6, I)
    c.keys(SPINE, "rotation", [(0, E(x=-12)), (1.0, E(x=-6)), (1.6, I)])
    c.keys(HEAD, "rotation", [(0, E(x=-16)), (1.0, E(x=-8)), (1.6, I)])
    return c


def burla():
    # Mocked: turns its back on the player, arms crossed, then looks back cross.
    c = Clip("burla", 2.6)
    both_arms(c, 0, I)
    crossed = E(x=-48, z=-26)
    both_arms(c, 0.5, crossed)
    both_arms(c, 2.0, crossed)
    both_arms(c, 2.6, I)
    c.keys(SPINE, "rotation", [(0, I), (0.45, E(y=52)), (2.0, E(y=48)), (2.6, I)])
    c.keys(HEAD, "rotation", [(0, I), (0.45, E(y=38, x=-8)), (1.3, E(y=30, x=-10)), (1.6, E(y=-20, x=4)), (2.0, E(y=30)), (2.6, I)])
    c.event(0, "QuitarBurla")
    c.event(0.3, "suena", "burla")
    c.event(1.5, "suena", "encabronado")
    return c


def cambiando_panial():
    # Lifted for the diaper change: kicks its legs and waves, then looks at the new diaper.
    c = Clip("cambiando_panial", 3.0)
    for leg, m in ((LEG_L, False), (LEG_R, True)):
        a, b = E(x=-56), E(x=-24)
        if m:
            a, b = b, a
        c.key(leg, "rotation", 0, I)
        osc(c, leg, "rotation", 0.3, 2.4, 0.5, a, b)
        c.key(leg, "rotation", 3.0, I)
    both_arms(c, 0, I)
    osc(c, ARM_L, "rotation", 0.3, 2.4, 0.7, E(z=40), E(z=18, x=-20))
    osc(c, ARM_R, "rotation", 0.3, 2.4, 0.7, mirror(E(z=18, x=-20)), mirror(E(z=40)))
    both_arms(c, 3.0, I)
    c.keys(HEAD, "rotation", [(0, I), (0.4, E(x=14)), (2.4, E(x=10)), (2.7, E(x=24)), (3.0, I)])
    c.event(0, "cambiaaejecutando")
    c.event(0.2, "suena", "panial")
    c.event(2.6, "EjecutaRopaNueva")
    c.event(3.0, "PonerEnStandby")
    return c


def custom_default():
    # What "PlayCustom" plays when no item clip was put in its slot: a wave.
    c = Clip("customanimation", 2.0)
    both_arms(c, 0, I)
    osc(c, ARM_R, "rotation", 0.4, 1.6, 0.4, mirror(E(z=120)), mirror(E(z=150)))
    c.key(ARM_R, "rotation", 2.0, I)
    c.key(ARM_L, "rotation", 2.0, I)
    return c


# Command: state, trigger, body clip, routine wait (the state is left exactly then), AvisaAlSalir.
COMMANDS = [
    ("Biberon", "TeEstanDandoUnBibe", biberon, 6.5, True),
    ("Potito", "TeEstanDandoUnPotito", potito, 28.4, True),
    ("Comer", "Comer", comer, 4.1, True),
    ("Medicina", "Medicina", medicina, 6.5, True),
    ("Jugando", "EstasJugandoConAlgo", jugando, 22.1, True),
    ("JuegaLoco", "JuegaLoco", juega_loco, 6.5, True),
    ("Saturado", "Saturado", saturado, 3.0, True),
    ("Susto", "Susto", susto, 0.5, True),
    # Mockery leaves the baby in standby: a command started meanwhile must not be ended by it.
    ("Burla", "Burla", burla, 2.6, False),
    ("CambiandoPanial", "TeEstanCambiandoPanial", cambiando_panial, 3.0, True),
]

# ---- layer 3: clothes ---------------------------------------------------------------------


def ropa_nueva():
    c = Clip("ropa_nueva", 1.6)
    c.keys(HEAD, "rotation", [(0, I), (0.5, E(x=26)), (1.1, E(x=22, y=10)), (1.6, I)])
    both_arms(c, 0, I)
    both_arms(c, 0.5, E(z=36, x=-10))
    both_arms(c, 1.1, E(z=30, x=-10))
    both_arms(c, 1.6, I)
    c.event(0.3, "suena", "normal")
    return c


def chupete_nuevo():
    c = Clip("chupete_nuevo", 1.2)
    c.keys(HEAD, "rotation", [(0, I), (0.4, E(x=-14, y=12)), (0.9, E(x=-4)), (1.2, I)])
    c.event(0.9, "suena", "mudo")
    return c


# ---- item clips (the catalogue's custom animations) ---------------------------------------


def bebe_soplar_velas():
    # Leans over the cake held out in front and blows three times.
    c = Clip("bebe_soplar_velas", 4.0)
    both_arms(c, 0, I)
    both_arms(c, 0.6, HAND_FORWARD)
    both_arms(c, 3.4, HAND_FORWARD)
    both_arms(c, 4.0, I)
    c.keys(SPINE, "rotation", [(0, I), (0.8, E(x=14))])
    c.key(HEAD, "rotation", 0, I)
    for k in range(3):
        t = 1.0 + k * 0.8
        c.key(HEAD, "rotation", t, E(x=-6))
        c.key(HEAD, "rotation", t + 0.3, E(x=12))
        c.event(t + 0.15, "suenaEfecto", "burbujas")
    c.keys(SPINE, "rotation", [(3.4, E(x=10)), (4.0, I)])
    c.key(HEAD, "rotation", 4.0, I)
    c.event(3.5, "suena", "dedoarriba")
    c.event(4.0, "BorrarAux")
    return c


def bebe_bailar():
    c = Clip("bebe_bailar", 6.0)
    osc(c, PELVIS, "rotation", 0, 6.0, 1.0, E(z=-9), E(z=9), first=I)
    osc(c, SPINE, "rotation", 0, 6.0, 1.0, E(z=8, y=-10), E(z=-8, y=10), first=I)
    osc(c, HEAD, "rotation", 0, 6.0, 0.5, E(x=-8), E(x=6), first=I)
    osc(c, ARM_L, "rotation", 0, 5.4, 1.0, E(z=150), E(z=110), first=I)
    osc(c, ARM_R, "rotation", 0, 5.4, 1.0, mirror(E(z=110)), mirror(E(z=150)), first=I)
    both_arms(c, 6.0, I)
    c.key(PELVIS, "rotation", 6.0, I)
    c.key(SPINE, "rotation", 6.0, I)
    c.key(HEAD, "rotation", 6.0, I)
    c.event(0.2, "suena", "normal")
    c.event(3.0, "suena", "dedoarriba")
    c.event(6.0, "BorrarAux")
    return c


# ---- the face (its Animator sits on the face mesh: it keys that mesh's own scale) ----------


def face(name, length, pairs, loop=False):
    c = Clip(name, length, loop)
    for t, s in pairs:
        c.key(FACE, "scale", t, s)
    return c


N = (1, 1, 1)


def face_pulse(name, length, a, b, period, t0=0.0, t1=None, loop=False):
    c = Clip(name, length, loop)
    c.key(FACE, "scale", 0, N)
    osc(c, FACE, "scale", t0, length if t1 is None else t1, period, a, b)
    if not loop:
        c.key(FACE, "scale", length, N)
    return c


def face_clips():
    chewing = ((1.0, 0.95, 1.02), (0.99, 1.03, 1.0))
    sucking = ((0.97, 1.0, 1.05), (1.0, 1.0, 1.0))
    cmd = {
        "Biberon": face_pulse("cara_biberon", 6.5, *sucking, 0.8, 0.8, 5.6),
        "Potito": face_pulse("cara_potito", 28.4, *chewing, 0.34, 1.0, 27.8),
        "Comer": face_pulse("cara_comer", 4.1, *chewing, 0.34, 0.9, 3.6),
        "Medicina": face_pulse("cara_medicina", 6.5, (1.05, 0.92, 1.0), (1.02, 0.96, 1.0), 0.5, 1.3, 3.8),
        "Jugando": face_pulse("cara_jugando", 22.1, (1.03, 1.04, 1.0), N, 1.75, 0.6, 21.5),
        "JuegaLoco": face_pulse("cara_juega_loco", 6.5, (1.05, 1.06, 1.02), (0.99, 0.99, 1.0), 0.4, 0.3, 5.9),
        "Saturado": face_pulse("cara_saturado", 3.0, (1.04, 0.94, 1.0), (1.0, 0.97, 1.0), 0.4, 0.2, 2.4),
        "Susto": face("cara_susto", 0.5, [(0, N), (0.12, (1.06, 1.08, 1.04)), (0.5, (1.05, 1.06, 1.03))]),
        "SustoTiembla": face("cara_susto_tiembla", 1.6, [(0, (1.05, 1.06, 1.03)), (1.6, N)]),
        "Burla": face("cara_burla", 2.6, [(0, N), (0.4, (0.94, 1.02, 1.06)), (2.0, (0.95, 1.02, 1.05)), (2.6, N)]),
        "CambiandoPanial": face_pulse("cara_cambiando_panial", 3.0, (1.03, 1.03, 1.0), N, 0.7, 0.3, 2.6),
        "PlayCustom": face("customanimation", 2.0, [(0, N), (1.0, (1.03, 1.03, 1.0)), (2.0, N)]),
    }
    mood = {
        "Llora": face_pulse("cara_llora", 6.0, (1.04, 0.93, 1.0), (1.02, 0.95, 1.0), 0.3, loop=True),
        "Enfermo": face_pulse("cara_enfermo", 6.0, (0.98, 0.97, 0.99), (0.99, 0.98, 0.99), 6.0, loop=True),
        "Duerme": face_pulse("cara_duerme", 4.0, (1.0, 0.95, 0.99), (1.0, 0.97, 0.99), 4.0, loop=True),
        "Cosquillas": face_pulse("cara_cosquillas", 2.4, (1.05, 1.06, 1.01), (1.0, 1.0, 1.0), 0.3, loop=True),
        "Caricias": face_pulse("cara_caricias", 3.0, (1.02, 1.03, 1.0), (1.0, 1.01, 1.0), 3.0, loop=True),
        "Limpiando": face_pulse("cara_limpiando", 2.0, (0.97, 0.96, 1.0), (1.0, 0.99, 1.0), 0.5, loop=True),
        "ConChupete": face_pulse("cara_chupete", 1.4, (0.98, 1.0, 1.04), N, 0.7, loop=True),
        "MiraAlrededor": face("cara_gesto", 3.0, [(0, N), (0.5, (1.0, 0.96, 1.0)), (0.7, N), (3.0, N)]),
    }
    ropa = {
        "RopaNueva": face("cara_ropa_nueva", 1.6, [(0, N), (0.5, (1.03, 1.05, 1.0)), (1.6, N)]),
        "ChupeteNuevo": face("cara_chupete_nuevo", 1.2, [(0, N), (0.4, (1.02, 1.04, 1.02)), (1.2, N)]),
    }
    return cmd, mood, ropa


def cara_cantar():
    c = Clip("cara_cantar", 6.0)
    c.key(FACE, "scale", 0, N)
    t = 0.2
    for beat in [0.5, 0.25, 0.25, 0.5, 0.5, 0.25, 0.25, 1.0, 0.5, 0.25, 0.25, 0.5, 0.5]:
        if t + beat > 5.8:
            break
        c.key(FACE, "scale", t + beat * 0.4, (0.98, 1.07, 1.02))  # mouth open
        c.key(FACE, "scale", t + beat, (1.0, 0.99, 1.0))
        t += beat
    c.key(FACE, "scale", 6.0, N)
    return c


def cara_soplar_velas():
    c = Clip("cara_soplar_velas", 4.0)
    c.key(FACE, "scale", 0, N)
    for k in range(3):
        t = 1.0 + k * 0.8
        c.key(FACE, "scale", t, (1.07, 0.98, 1.04))   # cheeks full
        c.key(FACE, "scale", t + 0.3, (0.95, 1.0, 1.06))  # blowing
        c.key(FACE, "scale", t + 0.6, N)
    c.key(FACE, "scale", 4.0, N)
    return c


# ---- parameters ---------------------------------------------------------------------------
FLOATS = [("Cansancio", 0), ("Salud", 100), ("Felicidad", 100), ("random", 0), ("VelocidadUsuario", 0),
          ("Velocidad", 0), ("VelocidadRotacion", 0)]
BOOLS = POSE_BOOLS + ["SobreBebe", "TeEstanLimpiando", "TeEstanHaciendoCosquillas", "TeEstanTocando",
                      "TeEstanTocandoPeluche", "Chupete", "rotando", "llorar", "dormir", "despertar"]
TRIGGERS = ["Volando", "TeEstanDandoUnBibe", "TeEstanDandoUnPotito", "Comer", "Medicina", "EstasJugandoConAlgo",
            "JuegaLoco", "Saturado", "Susto", "Burla", "TeEstanCambiandoPanial", "RopaNueva", "ChupeteNuevo",
            "PlayCustom", "arrastrado", "activado"]


def parameters():
    out = [{"name": n, "type": "float", "default": d} for n, d in FLOATS]
    out += [{"name": n, "type": "bool"} for n in BOOLS]
    out += [{"name": n, "type": "trigger"} for n in TRIGGERS]
    return out


def cond(parameter, mode, v=None):
    c = {"parameter": parameter, "mode": mode}
    if v is not None:
        c["value"] = v
    return c


def tr(frm, to, conditions=None, exit_time=None, duration=0.25, **extra):
    t = {"from": frm, "to": to, "duration": duration}
    if exit_time is not None:
        t["exitTime"] = round(exit_time, 5)
    if conditions:
        t["conditions"] = conditions
    t.update(extra)
    return t


def state(name, clip, behaviours=None, **extra):
    s = {"name": name, "clip": clip.json() if isinstance(clip, Clip) else clip}
    if behaviours:
        s["behaviours"] = [{"class": b} for b in behaviours]
    s.update(extra)
    return s


def base_layer(body):
    states, trans = [], []
    for name, flag, pos, prot, legs, arms, head in POSES:
        if body:
            clip = pose_clip(name, pos, prot, legs, arms, head, splash=(flag == "MedioAcuatico"),
                             kick=(flag == "Tumbado"))
        else:
            clip = face(name.lower().replace(" ", "_"), 3.0, [(0, N), (1.35, (1.0, 1.01, 1.01)), (3.0, N)], loop=True)
        states.append(state(name, clip))
    states.append(state("Gatea", crawl_clip() if body else face("gatea", 0.9, [(0, N), (0.9, N)], True)))
    states.append(state("Volando", flying_clip() if body else face("volando", 0.6, [(0, N), (0.6, (1.03, 1.05, 1.02))])))
    states.append(state("Arrastrado", dragged_clip() if body else face("arrastrado", 1.2, [(0, N), (1.2, N)], True)))

    trans.append(tr("any", "Volando", [cond("Volando", "trigger")], duration=0.3))
    if body:
        trans.append(tr("any", "Arrastrado", [cond("arrastrado", "trigger")], duration=0.2))
    names = [p[0] for p in POSES]
    # Between room poses: the pose whose bool turns on, once the current one's is off.
    for src, sflag in zip(names, POSE_BOOLS):
        for dst, dflag in zip(names, POSE_BOOLS):
            if src != dst:
                trans.append(tr(src, dst, [cond(sflag, "false"), cond(dflag, "true")], duration=0.4))
    for dst, dflag in zip(names, POSE_BOOLS):
        trans.append(tr("Volando", dst, [cond(dflag, "true")], duration=0.4))
    if body:
        for dst, dflag in zip(names, POSE_BOOLS):
            trans.append(tr("Arrastrado", dst, [cond("activado", "trigger"), cond(dflag, "true")], duration=0.3))
        trans.append(tr("Arrastrado", "ESTADO SUELO", [cond("activado", "trigger")], duration=0.3))
    # Crawling while the baby moves or turns towards its next waypoint.
    trans.append(tr("ESTADO GATEANDO", "Gatea", [cond("Velocidad", "greater", 0.002)], duration=0.2))
    trans.append(tr("ESTADO GATEANDO", "Gatea", [cond("rotando", "true")], duration=0.2))
    trans.append(tr("Gatea", "ESTADO GATEANDO", [cond("Velocidad", "less", 0.002), cond("rotando", "false")], duration=0.3))
    for dst, dflag in zip(names, POSE_BOOLS):
        if dflag != "gateando":
            trans.append(tr("Gatea", dst, [cond("gateando", "false"), cond(dflag, "true")], duration=0.4))
    return {"name": "Base", "weight": 1, "default": "ESTADO SUELO", "states": states, "transitions": trans}


INTERACTIVE = [("Cosquillas", [[cond("TeEstanHaciendoCosquillas", "true")]], [[cond("TeEstanHaciendoCosquillas", "false")]]),
               ("Caricias", [[cond("TeEstanTocando", "true")], [cond("TeEstanTocandoPeluche", "true")]],
                [[cond("TeEstanTocando", "false"), cond("TeEstanTocandoPeluche", "false")]]),
               ("Limpiando", [[cond("TeEstanLimpiando", "true")]], [[cond("TeEstanLimpiando", "false")]])]
# "llorar", "dormir" and "despertar" are the developer overlay's: held on, they keep the mood.
PASSIVE = [("Duerme", [[cond("Cansancio", "greater", 5), cond("despertar", "false")], [cond("dormir", "true")]],
            [[cond("Cansancio", "less", 5), cond("dormir", "false")], [cond("despertar", "true")]]),
           ("Enfermo", [[cond("Salud", "less", 30)]], [[cond("Salud", "greater", 35)]]),
           ("Llora", [[cond("Felicidad", "less", 25)], [cond("llorar", "true")]],
            [[cond("Felicidad", "greater", 30), cond("llorar", "false")]])]


def mood_layer(body):
    clips = mood_clips_body() if body else face_clips()[1]
    moods = INTERACTIVE + PASSIVE
    if not body:
        moods = INTERACTIVE + [("ConChupete", [[cond("Chupete", "true")]], [[cond("Chupete", "false")]])] + PASSIVE
    states = [{"name": "Neutro"}]
    trans = []
    # The moods pose the head and arms of an upright baby: a crawling baby shows none of them.
    upright = cond("gateando", "false")
    for name, enter, leave in moods:
        states.append(state(name, clips[name]))
        for cs in enter:
            trans.append(tr("Neutro", name, cs + [upright], duration=0.4))
        for cs in leave:
            trans.append(tr(name, "Neutro", cs, duration=0.4))
        trans.append(tr(name, "Neutro", [cond("gateando", "true")], duration=0.4))
    # Being touched wins over a mood of its own.
    for name, _, _ in moods:
        if name in [m[0] for m in INTERACTIVE]:
            continue
        for iname, enter, _ in INTERACTIVE:
            for cs in enter:
                trans.append(tr(name, iname, cs + [upright], duration=0.3))
    # Now and then, idle, the baby looks around (about once in twelve seconds).
    states.append(state("MiraAlrededor", clips["MiraAlrededor"]))
    trans.append(tr("Neutro", "MiraAlrededor", [cond("random", "less", 8), upright], exit_time=0.99, duration=0.3))
    trans.append(tr("MiraAlrededor", "Neutro", exit_time=0.9, duration=0.3))
    return {"name": "Animo", "weight": 1, "default": "Neutro", "states": states, "transitions": trans}


def command_layer(body):
    face_cmd = face_clips()[0]
    states = [{"name": "Esperando"}]
    trans = []
    for name, trigger, make, seconds, avisa in COMMANDS:
        clip = make() if body else face_cmd[name]
        assert abs(clip.length - seconds) < 1e-6, name
        states.append(state(name, clip, ["AvisaAlSalir"] if body and avisa else None))
        trans.append(tr("any", name, [cond(trigger, "trigger")], duration=0.25))
        after = "Esperando"
        if name == "Susto":
            after = "SustoTiembla"
        # The cross-fade out ends, and the state is left, when the command's routine ends.
        duration = 0.0 if after != "Esperando" else FADE
        trans.append(tr(name, after, exit_time=(seconds - duration) / clip.length, duration=duration))
    states.append(state("SustoTiembla", susto_tiembla() if body else face_cmd["SustoTiembla"]))
    trans.append(tr("SustoTiembla", "Esperando", exit_time=0.8, duration=0.3))
    custom = custom_default() if body else face_cmd["PlayCustom"]
    states.append(state("PlayCustom", custom, ["AvisaAlSalir"] if body else None, slot="customanimation"))
    trans.append(tr("any", "PlayCustom", [cond("PlayCustom", "trigger")], duration=0.25))
    # An item's clip may end with an event and ends at rest: leave the state right at its end.
    trans.append(tr("PlayCustom", "Esperando", exit_time=1.0, duration=0.0))
    return {"name": "Comandos", "weight": 1, "default": "Esperando", "states": states, "transitions": trans}


def clothes_layer(body):
    face_ropa = face_clips()[2]
    states = [{"name": "Quieto"}]
    trans = []
    for name, make in (("RopaNueva", ropa_nueva), ("ChupeteNuevo", chupete_nuevo)):
        states.append(state(name, make() if body else face_ropa[name]))
        trans.append(tr("any", name, [cond(name, "trigger")], duration=0.2))
        trans.append(tr(name, "Quieto", exit_time=0.85, duration=0.2))
    return {"name": "Ropa", "weight": 1, "default": "Quieto", "states": states, "transitions": trans}


def controller(name, body):
    return {"name": name, "parameters": parameters(),
            "layers": [base_layer(body), mood_layer(body), command_layer(body), clothes_layer(body)]}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    write(os.path.join(OUT, "bebe_cuerpo.json"), controller("bebe_cuerpo", True))
    write(os.path.join(OUT, "bebe_cara.json"), controller("bebe_cara", False))
    for c in (bebe_soplar_velas(), bebe_bailar(), cara_cantar(), cara_soplar_velas()):
        write(os.path.join(OUT, "clips", c.name + ".json"), c.json())


if __name__ == "__main__":
    main()
