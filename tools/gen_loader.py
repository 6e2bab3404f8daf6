#!/usr/bin/env python3
"""Writes the loading screen: assets/prefabs/loader.json. Run it after changing a place, a size or
a colour here; the JSON is committed (pretty-printed, so a change reads well in review).

    tools/gen_loader.py            # writes the file
    tools/gen_loader.py --check    # exits 1 when the committed file differs from what it writes

The screen is the game's first picture: a nursery wallpaper, the baby's face over the game's
title, and the level bar's look (tools/gen_hud.py) as the progress bar, with "Loading" in the
player's language under it. The canvas is the project's reference size, 1366 x 768, origin
bottom-left; everything hangs from the centre so a wider or taller window keeps it together.
The scene holds nothing else: the main scene's managers load behind it.
"""
import argparse
import json
import pathlib
import sys

OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "prefabs" / "loader.json"

W, H = 1366, 768

# The HUD's nursery colours.
CREAM = [1.0, 0.976, 0.94, 1]
PLUM = [0.31, 0.23, 0.37, 1]
PLUM_SOFT = [0.48, 0.40, 0.55, 1]
PINK = [0.97, 0.55, 0.66, 1]
TRACK = [0.87, 0.83, 0.90, 1]
WHITE = [1, 1, 1, 1]
SKIN = [1.0, 0.86, 0.74, 1]
CHEEK = [0.98, 0.62, 0.66, 0.75]
HAIR = [0.80, 0.56, 0.34, 1]
SKY = [0.78, 0.88, 0.96, 1]  # the main camera's sky, so the change of scene is gentle

ROUNDED = "procedural/icon?shape=rounded&size=64"
WALLPAPER = "procedural/texture/dots?a=fdeff3ff&b=ffffffff&count=4&radius=0.22&size=128"
LANGS = ["en", "ja", "ko", "zh", "de", "fr", "pt", "es", "it"]

BAR_W, BAR_H = 560, 30


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), stretch=False, rotation=None):
    r = {"type": "RectTransform",
         "anchorMin": [0, 0] if stretch else list(anchor),
         "anchorMax": [1, 1] if stretch else list(anchor),
         "pivot": list(pivot),
         "anchoredPosition": list(pos),
         "sizeDelta": list(size)}
    return r


def image(sprite, color, sliced=False, uv=None):
    c = {"type": "Image", "color": color, "sprite": sprite, "raycastTarget": False}
    if sliced:
        c.update({"imageType": 1, "border": [16, 16, 16, 16], "pixelsPerUnit": 4})
    if uv:
        c["uvRect"] = uv
    return c


def text(value, size, color, align=4):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
            "raycastTarget": False}


def node(name, components, children=None, rotation=None):
    n = {"name": name, "layer": "UI", "components": components}
    if rotation is not None:
        n["transform"] = {"rotation": [0, 0, rotation]}
    if children:
        n["children"] = children
    return n


def icon(shape, size=128):
    return f"procedural/icon?shape={shape}&size={size}"


def face():
    """The baby: a round face with a curl of hair, rosy cheeks and a laugh (the HUD's happiest
    face, whose features are cut out, laid on a plum disc so they read as eyes and mouth)."""
    d = 230
    return node("Bebe", [rect(pos=(0, 130), size=(d, d))], [
        node("Sombra", [rect(pos=(6, -8), size=(d + 14, d + 14)), image(icon("circle", 256), [0.31, 0.23, 0.37, 0.18])]),
        node("Contorno", [rect(size=(d + 12, d + 12)), image(icon("circle", 256), PLUM)]),
        node("Cara", [rect(size=(d, d)), image(icon("face_laugh", 256), SKIN)]),
        node("MejillaIzquierda", [rect(pos=(-70, -22), size=(44, 30)), image(icon("circle", 64), CHEEK)]),
        node("MejillaDerecha", [rect(pos=(70, -22), size=(44, 30)), image(icon("circle", 64), CHEEK)]),
        node("Rizo", [rect(pos=(8, d / 2 - 4), size=(46, 62)), image(icon("drop", 128), HAIR)], rotation=-20),
    ])


def title():
    # The title twice: a soft plum shadow under the pink name.
    return node("Titulo", [rect(pos=(0, -36), size=(700, 110))], [
        node("Sombra", [rect(pos=(3, -4), size=(700, 110)), text("Mimbelu", 84, PLUM)]),
        node("Nombre", [rect(size=(700, 110)), text("Mimbelu", 84, PINK)]),
    ])


def bar():
    return node("Barra", [
        rect(pos=(0, -150), size=(BAR_W, BAR_H)),
        image(ROUNDED, TRACK, sliced=True),
        {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 0, "fillRect": "Canvas/Centro/Barra/Area/Relleno"},
    ], [
        node("Area", [rect(anchor=(0, 0), stretch=True, size=(-8, -8))], [
            node("Relleno", [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0.5, 0.5],
                 "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                image(ROUNDED, PINK, sliced=True),
            ]),
        ]),
    ])


def loader():
    canvas = node("Canvas", [
        rect(size=(W, H)),
        {"type": "Canvas"},
    ], [
        node("Fondo", [rect(stretch=True, size=(0, 0)), image(WALLPAPER, WHITE, uv=[0, 0, 10.7, 6])]),
        node("Centro", [rect(size=(W, H))], [
            face(),
            title(),
            bar(),
            node("Cargando", [rect(pos=(0, -200), size=(600, 40)), text("Loading…", 28, PLUM_SOFT)]),
        ]),
    ])
    camera = {"name": "Camara", "components": [
        {"type": "Camera", "clearFlags": 1, "backgroundColor": SKY, "cullingMask": 0}]}
    return {
        "name": "Loader",
        "components": [{
            "type": "Loader",
            "barra": "Canvas/Centro/Barra",
            "texto": "Canvas/Centro/Cargando",
            "textKey": "Loading",
            "languageFiles": [f"lang/{c}" for c in LANGS],
        }],
        "children": [camera, canvas],
    }


def dump(obj):
    return json.dumps(obj, indent=1, ensure_ascii=False) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="compare with the committed file instead of writing")
    args = ap.parse_args()
    out = dump(loader())
    if args.check:
        if not OUT.exists() or OUT.read_text(encoding="utf-8") != out:
            print(f"{OUT.relative_to(OUT.parent.parent.parent)} is stale: run tools/gen_loader.py", file=sys.stderr)
            return 1
        return 0
    OUT.write_text(out, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
