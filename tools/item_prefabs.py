#!/usr/bin/env python3
"""Writes the item prefabs the catalogue names (assets/prefabs/items/*.json), the sparkles a
removed toy leaves (assets/prefabs/efectos/estallido.json) and the head, eyes and dummy prefabs
(assets/prefabs/ropa/{gorro_lana,coronita,gafas_sol,gafas_corazon,chupete,chupete_estrella}.json).
Run it after changing a size or a material here; the JSON is committed.

Every prefab is a root named after the item (the components the wardrobe looks for sit on it)
with one child "geometria" that draws the mesh "procedural/item/<mesh>". The size lives on the
child: the wardrobe forces the root's local scale to 1 when it puts a hat, glasses or a dummy on.

Sizes: things carried on the pointer and held in the baby's hands are in world units (the baby
stands some 4.5 to 9 units tall); head and eyes items are in the head anchor's units (the anchor
"cabeza" is the centre of a head ball of radius about 1.14); dummies in the mouth anchor's units
(shield about half a unit wide).
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "prefabs"

WHITE = {"shader": "standard", "color": [1, 1, 1, 1]}
GLOW = {"shader": "unlit", "color": [1, 1, 1, 1]}
LENS = {"shader": "transparent", "blend": "transparent", "color": [1, 1, 1, 0.82]}
HEAD = 1.14  # radius of the baby's head ball in the head anchor's units


def printed(texture, tile):
    return {"shader": "standard", "color": [1, 1, 1, 1],
            "textures": {"_MainTex": {"texture": texture, "scale": tile}}}


def item(name, mesh=None, scale=1.0, position=(0, 0, 0), rotation=(0, 0, 0), materials=None, components=None):
    geometry = {
        "name": "geometria",
        "transform": {"position": list(position), "rotation": list(rotation), "scale": [scale] * 3},
        "components": [
            {"type": "MeshFilter", "mesh": "procedural/item/" + (mesh or name)},
            {"type": "MeshRenderer", "materials": materials or [WHITE]},
        ],
    }
    root = {"name": name}
    if components:
        root["components"] = components
    root["children"] = [geometry]
    return root


# A toy the baby lets go of leaves a puff of sparkles where it was (emitiralmorir, on "muerete").
BURST = [{"type": "emitiralmorir", "particulas": "prefabs/efectos/estallido", "tiempoEnMorir": 1.0}]
ESTALLIDO = {
    "name": "estallido",
    "components": [
        {"type": "ParticleSystem", "rateOverTime": 45, "startLifetime": 0.55, "startSpeed": 2.2,
         "startSize": 0.32, "endSize": 0.05, "startColor": [1, 0.95, 0.6, 1], "endColor": [1, 0.7, 0.9, 0],
         "gravity": 1.5, "spread": 1, "maxParticles": 60,
         "material": {"shader": "unlit", "blend": "transparent", "color": [1, 1, 1, 1],
                      "textures": {"_MainTex": "procedural/texture/icon?shape=star&color=ffffff&size=64"}}},
    ],
}


def sponge():
    """The sponge rubs soap onto the baby: its `esponja` lets bubbles flow and the wet scrub sound
    while it rubs (both follow the rubbing speed), and its trigger, on a kinematic body so the
    physics sees it move, foams the patches on the baby it passes over."""
    bubbles = {
        "name": "burbujas",
        "transform": {"position": [0, 0, 0.3], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
        "components": [
            {"type": "ParticleSystem", "emissionEnabled": False, "rateOverTime": 70, "startLifetime": 1.2,
             "startSpeed": 1.2, "startSize": 0.22, "endSize": 0.42, "startColor": [1, 1, 1, 1],
             "endColor": [0.88, 0.95, 1, 0.2], "gravity": -0.5, "spread": 0.9, "maxParticles": 120,
             "material": {"shader": "unlit", "blend": "transparent", "color": [1, 1, 1, 1],
                          "textures": {"_MainTex": "procedural/texture/icon?shape=circle&color=ffffff&size=64"}}},
        ],
    }
    root = item("esponja", position=(0, 0, 0.2), rotation=(0, 0, 0), components=[
        {"type": "AudioSource", "clip": "audio/synth/efectos/frotar", "loop": True, "playOnAwake": False,
         "volume": 0.8, "outputGroup": "effects"},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 0, 0.2], "size": [1.0, 0.45, 0.8]},
        {"type": "esponja", "AtenuaConLaVelocidad": True},
    ])
    root["layer"] = 17  # "esponjas" (assets/project.json), by number: the prefab loads before the project's names
    root["children"].append(bubbles)
    return root


# Carried on the pointer (their +Z faces away from the surface under the pointer, towards the
# player) and held in the hands.
ITEMS = [
    item("biberon", scale=0.9),
    item("biberon_zumo", scale=0.9),
    item("potito"),
    item("potito_fruta"),
    item("cuchara"),
    item("galleta"),
    item("platano"),
    item("tarta", materials=[WHITE, GLOW]),
    item("jarabe"),
    item("vitaminas"),
    item("sonajero", components=BURST),
    item("cubos"),
    item("cubo_rojo", components=BURST),
    item("cubo_azul", components=BURST),
    item("patito", components=BURST),
    item("pelota", components=BURST),
    item("peonza", components=BURST),
    item("tambor", components=BURST),
    item("baqueta", components=BURST),
    item("caja_musica", components=BURST),
    item("osito"),
    item("conejito"),
    # The hands, sponges and wipes rub the baby: the back of the hand faces the player.
    item("mano", scale=0.7, position=(0, 0, 0.12), rotation=(0, 180, 0)),
    item("pluma"),
    item("plumero", scale=0.9),
    sponge(),
    item("toallita", position=(0, 0, 0.05)),
    item("ducha", materials=[WHITE, GLOW]),
    item("regadera"),
    item("panial", materials=[printed("textures/panial/blanco", [1, 1])]),
    item("panial_estrellas", mesh="panial", materials=[printed("textures/panial/estrellas", [2, 3])]),
    item("panial_rayas", mesh="panial", materials=[printed("textures/panial/rayas", [1, 2])]),
    item("mascara"),
    item("lengua"),
    item("lamparita", materials=[WHITE, GLOW]),
]

ROPA = [
    item("gorro_lana", scale=HEAD),
    item("coronita", scale=HEAD),
    # Slot 0 is the frame the glasses' colour tints; slot 1 the lenses.
    item("gafas_sol", scale=HEAD, materials=[WHITE, LENS],
         components=[{"type": "gafasController", "gafas": "geometria"}]),
    item("gafas_corazon", scale=HEAD, materials=[WHITE, LENS],
         components=[{"type": "gafasController", "gafas": "geometria"}]),
    item("chupete", scale=0.8, components=[{"type": "Chupete", "smoothTime": 0.3, "smooth": 0.3}]),
    item("chupete_estrella", scale=0.8, components=[{"type": "Chupete", "smoothTime": 0.3, "smooth": 0.3}]),
]


def write(folder, prefabs):
    (ROOT / folder).mkdir(parents=True, exist_ok=True)
    for p in prefabs:
        (ROOT / folder / (p["name"] + ".json")).write_text(json.dumps(p, indent=1) + "\n")


if __name__ == "__main__":
    write("items", ITEMS)
    write("ropa", ROPA)
    write("efectos", [ESTALLIDO])
