#!/usr/bin/env python3
"""Writes the pets: their animation controllers and their prefabs.

    python3 tools/gen_pets.py           # rewrites assets/anim/mascota_<id>.json and
                                        # assets/prefabs/mascotas/<id>.json, <id>_tienda.json
    python3 tools/gen_pets.py --check   # exit 1 when a committed file differs from the output

Pets: "perrito" (a puppy) and "gatito" (a kitten). Their meshes are procedural
("procedural/mascota/<id>", src/engine/render/procedural/PetMeshes.cpp); the bone rest positions
below must match the ones there (tests/interaction/pet_content_test.cpp checks it).

A pet object (feet at y = 0, facing +Z, +X its left) carries the physics body and collider (layer
"Arrastrables", what a finger picks), the drag (`MascotaArrastrable`), its behaviour (`EnemyAI`,
`CharacterMotor`) and an Animator on its root; the sight and reach spheres ("vista", "alcance")
are trigger volumes with a `TriggerParent` on the layer "Sensores", which no pointer, ground or
camera ray looks at (a ray would otherwise stop on a pet's sight sphere metres away from it).

Controller (layer 0 "Base"): "Idle", "Camina" (bool "Moving"; its pace follows float
"Velocity"), "Juega" (trigger "interactua", held while bool "interactuando"; it starts with a yip or a mew), "Arrastrado"
(trigger "arrastrado": held up, the legs dangle), "Aterriza" (trigger "activado": put down) and the
scratching-post states "A_nail_pole_idle" and "A_nail_pole_end", during which the pet stands
still. The kitten goes scratching after a while at rest; the puppy's controller has the states but
never enters them: the puppy sits down instead ("Sentado").
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_baby_anim import E, I, Clip, osc  # noqa: E402  (the same clip format)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ANIM = os.path.join(ROOT, "assets", "anim")
PREFABS = os.path.join(ROOT, "assets", "prefabs", "mascotas")

BODY, HEAD, TAIL = "cuerpo", "cuerpo/cabeza", "cuerpo/cola"
LEGS = ["cuerpo/pata.DI", "cuerpo/pata.DD", "cuerpo/pata.TI", "cuerpo/pata.TD"]  # front L, R; hind L, R
BONES = [BODY, HEAD, TAIL] + LEGS

# Rest positions in the pet root's space, as PetMeshes.cpp has them.
PETS = {
    "perrito": {
        "rest": {BODY: (0, 1.1, 0), HEAD: (0, 1.55, 0.85), TAIL: (0, 1.4, -0.95),
                 LEGS[0]: (0.33, 0.85, 0.62), LEGS[1]: (-0.33, 0.85, 0.62),
                 LEGS[2]: (0.33, 0.85, -0.62), LEGS[3]: (-0.33, 0.85, -0.62)},
        "fur": "procedural/texture/noise?a=ffffffff&b=e4dccfff&scale=28&seed=5&size=64",
        "body": {"size": [1.1, 1.3, 2.5], "center": [0, 1.25, 0.2]},
        "rigidbody": {"mass": 2.0, "drag": 1.0},
        # Roams a little faster than the kitten and sees further: a puppy goes for the baby.
        "ai": {"speed": 2.0, "delay": 3.0},
        "sight": 14.0, "reach": 2.2,
        "scratches": False,
        "sits": True,
        "wag": 32,
        "voice": "audio/synth/mascotas/ladrido",
    },
    "gatito": {
        "rest": {BODY: (0, 1.05, 0), HEAD: (0, 1.4, 0.7), TAIL: (0, 1.25, -0.8),
                 LEGS[0]: (0.24, 0.85, 0.5), LEGS[1]: (-0.24, 0.85, 0.5),
                 LEGS[2]: (0.24, 0.85, -0.5), LEGS[3]: (-0.24, 0.85, -0.5)},
        "fur": "procedural/texture/noise?a=ffffffff&b=e8dfd4ff&scale=32&seed=9&size=64",
        "body": {"size": [0.85, 1.1, 2.0], "center": [0, 1.2, 0.15]},
        "rigidbody": {"mass": 1.2, "drag": 1.0},
        "ai": {"speed": 1.6, "delay": 5.0},
        "sight": 10.0, "reach": 1.8,
        "scratches": True,
        "sits": False,
        "wag": 16,
        "voice": "audio/synth/mascotas/maullido",
    },
}

MOVING, VELOCITY = "Moving", "Velocity"
PLAY, PLAYING = "interactua", "interactuando"
HELD, LANDED = "arrastrado", "activado"
SCRATCH, SCRATCH_END = "A_nail_pole_idle", "A_nail_pole_end"
# The walk cycle plays at its own pace at this body speed (units per second).
WALK_PACE = 2.0


def local(pet, bone):
    rest = PETS[pet]["rest"]
    parent = bone.rsplit("/", 1)[0] if "/" in bone else None
    p = rest[bone]
    if parent:
        q = rest[parent]
        p = tuple(a - b for a, b in zip(p, q))
    return tuple(round(v, 4) for v in p)


def up(pet, dy, dz=0.0):
    x, y, z = local(pet, BODY)
    return (x, y + dy, z + dz)


# ---- clips -----------------------------------------------------------------------------


def idle(pet):
    p = PETS[pet]
    c = Clip(pet + "_idle", 3.0, loop=True)
    c.keys(BODY, "position", [(0, up(pet, 0)), (1.4, up(pet, 0.025)), (3.0, up(pet, 0))])
    c.hold(BODY, "rotation", I)
    c.keys(HEAD, "rotation", [(0, I), (0.8, E(y=14, x=-4)), (1.5, E(y=14)), (2.3, E(y=-10, z=4)), (3.0, I)])
    osc(c, TAIL, "rotation", 0, 3.0, 1.5, E(y=-p["wag"] * 0.4), E(y=p["wag"] * 0.4))
    for leg in LEGS:
        c.hold(leg, "rotation", I)
    return c


def walk(pet):
    """Diagonal pairs: the front left and hind right step together, then the other two."""
    p = PETS[pet]
    c = Clip(pet + "_camina", 0.8, loop=True)
    fwd, back = E(x=-26), E(x=24)
    osc(c, LEGS[0], "rotation", 0, 0.8, 0.8, fwd, back)
    osc(c, LEGS[3], "rotation", 0, 0.8, 0.8, fwd, back)
    osc(c, LEGS[1], "rotation", 0, 0.8, 0.8, back, fwd)
    osc(c, LEGS[2], "rotation", 0, 0.8, 0.8, back, fwd)
    # The body rises as each pair passes under it, twice a cycle, and rolls a little.
    c.keys(BODY, "position", [(0, up(pet, 0)), (0.2, up(pet, 0.06)), (0.4, up(pet, 0)), (0.6, up(pet, 0.06)), (0.8, up(pet, 0))])
    c.keys(BODY, "rotation", [(0, E(z=2)), (0.4, E(z=-2)), (0.8, E(z=2))])
    c.keys(HEAD, "rotation", [(0, E(x=3)), (0.2, E(x=-3)), (0.4, E(x=3)), (0.6, E(x=-3)), (0.8, E(x=3))])
    osc(c, TAIL, "rotation", 0, 0.8, 0.4, E(y=-p["wag"], z=-p["wag"] * 0.4), E(y=p["wag"], z=p["wag"] * 0.4))
    return c


def play(pet):
    """A play bow, a hop with the front paws up, and the tail going all the while."""
    p = PETS[pet]
    c = Clip(pet + "_juega", 1.2, loop=True)
    c.keys(BODY, "position", [(0, up(pet, 0)), (0.25, up(pet, -0.12)), (0.5, up(pet, 0.45, 0.1)),
                              (0.75, up(pet, 0.05)), (1.2, up(pet, 0))])
    c.keys(BODY, "rotation", [(0, I), (0.25, E(x=14)), (0.5, E(x=-18)), (0.75, E(x=-4)), (1.2, I)])
    c.keys(HEAD, "rotation", [(0, I), (0.25, E(x=-16)), (0.5, E(x=8, z=10)), (0.9, E(z=-8)), (1.2, I)])
    for leg in LEGS[:2]:
        c.keys(leg, "rotation", [(0, I), (0.25, E(x=-38)), (0.5, E(x=-62)), (0.75, E(x=-20)), (1.2, I)])
    for leg in LEGS[2:]:
        c.keys(leg, "rotation", [(0, I), (0.25, E(x=-10)), (0.5, E(x=26)), (0.75, E(x=6)), (1.2, I)])
    osc(c, TAIL, "rotation", 0, 1.2, 0.3, E(y=-p["wag"] * 1.2, x=10), E(y=p["wag"] * 1.2, x=10))
    return c


def held(pet):
    """Held up by the player: the legs hang and paddle slowly, the tail droops."""
    c = Clip(pet + "_arrastrado", 1.6, loop=True)
    c.hold(BODY, "position", local(pet, BODY))
    c.keys(BODY, "rotation", [(0, E(x=6)), (0.8, E(x=2, z=3)), (1.6, E(x=6))])
    c.keys(HEAD, "rotation", [(0, E(x=14, y=-12)), (0.8, E(x=14, y=12)), (1.6, E(x=14, y=-12))])
    osc(c, LEGS[0], "rotation", 0, 1.6, 1.6, E(x=8), E(x=-10))
    osc(c, LEGS[1], "rotation", 0, 1.6, 1.6, E(x=-10), E(x=8))
    osc(c, LEGS[2], "rotation", 0, 1.6, 1.6, E(x=14), E(x=24))
    osc(c, LEGS[3], "rotation", 0, 1.6, 1.6, E(x=24), E(x=14))
    osc(c, TAIL, "rotation", 0, 1.6, 1.6, E(x=-60, y=-10), E(x=-60, y=10))
    return c


def land(pet):
    """Put down: the legs reach for the ground and the body gives a little."""
    c = Clip(pet + "_aterriza", 0.5)
    c.keys(BODY, "position", [(0, up(pet, 0)), (0.2, up(pet, -0.14)), (0.5, up(pet, 0))])
    c.keys(BODY, "rotation", [(0, E(x=6)), (0.5, I)])
    c.keys(HEAD, "rotation", [(0, E(x=14)), (0.25, E(x=-6)), (0.5, I)])
    for i, leg in enumerate(LEGS):
        start = E(x=-8) if i < 2 else E(x=18)
        c.keys(leg, "rotation", [(0, start), (0.2, E(x=6) if i < 2 else E(x=-6)), (0.5, I)])
    c.keys(TAIL, "rotation", [(0, E(x=-60)), (0.5, I)])
    return c


def scratch(pet):
    """Up on the hind legs against a post, front paws scratching in turn."""
    c = Clip(pet + "_rasca", 1.0, loop=True)
    c.hold(BODY, "position", up(pet, 0.3, 0.15))
    c.hold(BODY, "rotation", E(x=-40))
    c.hold(HEAD, "rotation", E(x=30))
    osc(c, LEGS[0], "rotation", 0, 1.0, 0.5, E(x=-110), E(x=-70))
    osc(c, LEGS[1], "rotation", 0, 1.0, 0.5, E(x=-70), E(x=-110))
    c.hold(LEGS[2], "rotation", E(x=40))
    c.hold(LEGS[3], "rotation", E(x=40))
    osc(c, TAIL, "rotation", 0, 1.0, 1.0, E(x=-20, y=-25), E(x=-20, y=25))
    return c


def sit(pet):
    """Sitting: the body lowered and tipped back on the hind legs, which reach forward along the
    ground; the front legs straight down, the tail lying behind, a slow look around."""
    p = PETS[pet]
    c = Clip(pet + "_sentado", 3.0, loop=True)
    c.keys(BODY, "position", [(0, up(pet, -0.28)), (1.4, up(pet, -0.265)), (3.0, up(pet, -0.28))])
    c.hold(BODY, "rotation", E(x=-25))
    c.keys(HEAD, "rotation", [(0, E(x=20)), (1.0, E(x=18, y=16)), (2.0, E(x=22, y=-12)), (3.0, E(x=20))])
    c.hold(LEGS[0], "rotation", E(x=25))
    c.hold(LEGS[1], "rotation", E(x=25))
    c.hold(LEGS[2], "rotation", E(x=-42))
    c.hold(LEGS[3], "rotation", E(x=-42))
    osc(c, TAIL, "rotation", 0, 3.0, 1.5, E(x=-70, y=-p["wag"] * 0.5), E(x=-70, y=p["wag"] * 0.5))
    return c


def scratch_end(pet):
    c = Clip(pet + "_rasca_fin", 0.6)
    c.keys(BODY, "position", [(0, up(pet, 0.3, 0.15)), (0.6, up(pet, 0))])
    c.keys(BODY, "rotation", [(0, E(x=-40)), (0.6, I)])
    c.keys(HEAD, "rotation", [(0, E(x=30)), (0.6, I)])
    for i, leg in enumerate(LEGS):
        c.keys(leg, "rotation", [(0, E(x=-90) if i < 2 else E(x=40)), (0.6, I)])
    c.keys(TAIL, "rotation", [(0, E(x=-20)), (0.6, I)])
    return c


# ---- controller --------------------------------------------------------------------------


def cond(parameter, mode, value=None):
    c = {"parameter": parameter, "mode": mode}
    if value is not None:
        c["value"] = value
    return c


def tr(src, dst, conditions=(), exit_time=None, duration=0.15):
    t = {"from": src, "to": dst, "duration": duration}
    if exit_time is not None:
        t["exitTime"] = exit_time
    if conditions:
        t["conditions"] = list(conditions)
    return t


def controller(pet):
    p = PETS[pet]
    states = [
        {"name": "Idle", "clip": idle(pet).json()},
        {"name": "Camina", "clip": walk(pet).json(), "speed": round(1.0 / WALK_PACE, 4), "speedParameter": VELOCITY},
        # A yip or a mew as the play starts, through the game's effect sounds.
        {"name": "Juega", "clip": play(pet).json(),
         "behaviours": [{"class": "SonidoParaEstado", "fields": {"Sonido": p["voice"], "EsEfecto": True}}]},
        {"name": "Arrastrado", "clip": held(pet).json()},
        {"name": "Aterriza", "clip": land(pet).json()},
        {"name": SCRATCH, "clip": scratch(pet).json()},
        {"name": SCRATCH_END, "clip": scratch_end(pet).json()},
        {"name": "Sentado", "clip": sit(pet).json()},
    ]
    trans = [
        # Held and put down win over everything; play comes next.
        tr("any", "Arrastrado", [cond(HELD, "trigger")], duration=0.1),
        tr("any", "Aterriza", [cond(LANDED, "trigger")], duration=0.1),
        tr("any", "Juega", [cond(PLAY, "trigger")], duration=0.1),
        tr("Aterriza", "Idle", exit_time=1.0, duration=0.15),
        tr("Juega", "Camina", [cond(PLAYING, "false"), cond(MOVING, "true")], exit_time=1.0, duration=0.2),
        tr("Juega", "Idle", [cond(PLAYING, "false")], exit_time=1.0, duration=0.2),
        tr("Idle", "Camina", [cond(MOVING, "true")], duration=0.15),
        tr("Camina", "Idle", [cond(MOVING, "false")], duration=0.2),
        tr(SCRATCH, SCRATCH_END, [cond(MOVING, "true")], duration=0.1),
        tr(SCRATCH_END, "Idle", exit_time=1.0, duration=0.15),
    ]
    if p["sits"]:
        # After two rounds of idling (six seconds at rest) the puppy sits down; it gets up to walk.
        trans.append(tr("Idle", "Sentado", [cond(MOVING, "false")], exit_time=2.0, duration=0.4))
        trans.append(tr("Sentado", "Camina", [cond(MOVING, "true")], duration=0.25))
    if p["scratches"]:
        # After three rounds of idling (nine seconds at rest) the kitten sharpens its claws for
        # three seconds, then sits back down; walking off ends it at once.
        trans.append(tr("Idle", SCRATCH, [cond(MOVING, "false")], exit_time=3.0, duration=0.25))
        trans.append(tr(SCRATCH, SCRATCH_END, exit_time=3.0, duration=0.1))
    return {
        "name": "mascota_" + pet,
        "parameters": [
            {"name": MOVING, "type": "bool"},
            {"name": VELOCITY, "type": "float", "default": 0},
            {"name": PLAY, "type": "trigger"},
            {"name": PLAYING, "type": "bool"},
            {"name": HELD, "type": "trigger"},
            {"name": LANDED, "type": "trigger"},
        ],
        "layers": [{"name": "Base", "default": "Idle", "states": states, "transitions": trans}],
    }


# ---- prefabs -----------------------------------------------------------------------------


def node(name, pos=None, rot=None, layer=None, tag=None, components=None, children=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    if layer:
        n["layer"] = layer
    t = {}
    if pos is not None:
        t["position"] = [round(v, 4) for v in pos]
    if rot is not None:
        t["rotation"] = list(rot)
    if t:
        n["transform"] = t
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def skeleton(pet, layer):
    legs = [node(leg.split("/")[-1], pos=local(pet, leg), layer=layer) for leg in LEGS]
    return node("cuerpo", pos=local(pet, BODY), layer=layer, children=[
        node("cabeza", pos=local(pet, HEAD), layer=layer),
        node("cola", pos=local(pet, TAIL), layer=layer),
        *legs,
    ])


def geometry(pet, layer):
    p = PETS[pet]
    return node("geometria", layer=layer, components=[{
        "type": "SkinnedMeshRenderer",
        "mesh": "procedural/mascota/" + pet,
        "bones": BONES,
        "rootBone": BODY,
        "materials": [
            {"shader": "standard", "color": [1, 1, 1, 1], "textures": {"_MainTex": p["fur"]}},
            {"shader": "standard", "color": [1, 1, 1, 1]},
        ],
    }])


def sense(name, radius, center):
    return node(name, layer="Sensores", components=[
        {"type": "SphereCollider", "isTrigger": True, "radius": radius, "center": list(center)},
        # The baby's pick capsule carries "BebeColision"; toys carry "Juguete".
        {"type": "TriggerParent", "tagsToCheck": ["BebeColision", "Juguete"]},
    ])


def prefab(pet):
    p = PETS[pet]
    layer = "Arrastrables"
    head_z = p["rest"][HEAD][2]
    return node(pet, tag="Enemy", layer=layer, components=[
        {"type": "Rigidbody", "mass": p["rigidbody"]["mass"], "drag": p["rigidbody"]["drag"], "angularDrag": 4.0,
         # A pet turns about its height only: bumping the fence or the baby never tips it over.
         "constraints": 16 + 64},
        {"type": "BoxCollider", **p["body"]},
        {"type": "Animator", "controller": "anim/mascota_" + pet},
        {"type": "CharacterMotor", "rigid": ""},
        {"type": "EnemyAI", "speed": p["ai"]["speed"], "delay": p["ai"]["delay"],
         "sightBounds": "vista", "attackBounds": "alcance", "animatorController": ""},
        {"type": "MascotaArrastrable", "rb": "", "animatorController": ""},
    ], children=[
        geometry(pet, layer),
        skeleton(pet, layer),
        sense("vista", p["sight"], (0, 1.0, 0)),
        sense("alcance", p["reach"], (0, 1.0, round(head_z, 3))),
    ])


def shop_prefab(pet):
    """What the shop shows and the item bar photographs: the pet alone, turned to face the camera."""
    # Named apart from the pet itself, so the shop's copy is never taken for a pet in the garden.
    return node(pet + "_tienda", rot=(0, 115, 0), children=[geometry(pet, None), skeleton(pet, None)])


def dumps(data):
    return json.dumps(data, ensure_ascii=False, indent=1) + "\n"


def outputs():
    out = {}
    for pet in PETS:
        out[os.path.join(ANIM, "mascota_" + pet + ".json")] = dumps(controller(pet))
        out[os.path.join(PREFABS, pet + ".json")] = dumps(prefab(pet))
        out[os.path.join(PREFABS, pet + "_tienda.json")] = dumps(shop_prefab(pet))
    return out


def main(argv):
    check = "--check" in argv
    stale = []
    for path, text in outputs().items():
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        if check:
            stale.append(os.path.relpath(path, ROOT))
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    for s in stale:
        print(f"{s} differs from what tools/gen_pets.py writes", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
