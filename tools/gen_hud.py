#!/usr/bin/env python3
"""Writes the game screen's interface: assets/prefabs/hud.json and the tile and particle
templates under assets/prefabs/ui/. Run it after changing a place, a size or a colour here; the
JSON is committed (pretty-printed, so a change reads well in review).

    tools/gen_hud.py            # writes the files
    tools/gen_hud.py --check    # exits 1 when the committed files differ from what it writes

The canvas is the project's reference size, 1366 x 768, origin bottom-left. The top strip
(y 626..768, 142 units) holds the level, the stars, the needs, the banner and the round buttons;
every panel keeps clear of it, which is what the panels' size delta of -142 in height means.

Slide places (the interface manager moves these widgets by anchored position; the bars and the
home button are authored at their hidden places, since the game slides them in a second after
start):
  LeftBar     anchored to the left edge,   shown (0, y), hidden (-w, y)
  RightBar    anchored to the right edge,  shown (0, y), hidden (w, y); 244 wide, which is the
              -244 in the width of the item purchase and item unlock panels (they sit beside it)
  BotonHome   anchored to the bottom,      shown (0, 65), hidden (0, -h)
  BottonBar   anchored to the bottom,      shown (0, 0), hidden (0, -h)
  panels      stretched over the canvas with the pivot at the bottom-left corner, so the size
              delta (dx, dy) trims the right and top edges; shown (0, Y), hidden (-w, Y); the
              room unlock panel rests at Y = 225, just above the scenario bar.
"""
import argparse
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "prefabs"

W, H = 1366, 768
TOP_STRIP = 142
LEFT_W = 132
RIGHT_W = 244
BOTTOM_H = 200
HOME = 104

# Soft, warm colours of a nursery: cream panels, plum type, pastel accents.
CREAM = [1.0, 0.976, 0.94, 0.96]
CREAM_SOLID = [1.0, 0.976, 0.94, 1]
PLUM = [0.31, 0.23, 0.37, 1]
PLUM_SOFT = [0.48, 0.40, 0.55, 1]
PINK = [0.97, 0.55, 0.66, 1]
PINK_DARK = [0.78, 0.33, 0.45, 1]
BLUE = [0.47, 0.71, 0.95, 1]
MINT = [0.42, 0.80, 0.60, 1]
GOLD = [1.0, 0.79, 0.24, 1]
GOLD_DARK = [0.74, 0.50, 0.06, 1]
CORAL = [0.95, 0.43, 0.40, 1]
LILAC = [0.80, 0.74, 0.95, 0.92]
TRACK = [0.87, 0.83, 0.90, 1]
WHITE = [1, 1, 1, 1]
CLEAR = [1, 1, 1, 0]
SHADE = [0.18, 0.12, 0.24, 0.45]

ROUNDED = "procedural/icon?shape=rounded&size=64"
# The texture the shop's preview camera (assets/prefabs/main.json, "TiendaPreview") draws into.
PREVIEW_TEXTURE = "rendertexture?name=tienda&width=512&height=512"


def icon(shape):
    return f"procedural/icon?shape={shape}&size=64"


# Sprites of the pictures the stat displays and buttons show.
SPRITES = {
    "star": icon("star"),
    "padlock": icon("padlock"),
    "cross": icon("cross"),
    "tachado": icon("crossout"),
    "house": icon("house"),
    "gear": icon("gear"),
    "chart": icon("chart"),
    "play": icon("play"),
    "hambre": icon("bottle"),
    "higiene": icon("drop"),
    "salud": icon("heartcross"),
    "caras": [icon("face_cry"), icon("face_sad"), icon("face_smile"), icon("face_laugh")],
    "placeholder": icon("circle"),
    "picture": ROUNDED,
}


# ---------------------------------------------------------------- nodes and components

def rect(amin, amax, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def corner(ax, ay, pos, size, pivot=None):
    """A fixed-size rectangle anchored at one point of its parent (pivot defaults to that point)."""
    return rect((ax, ay), (ax, ay), pivot or (ax, ay), pos, size)


def stretch(left=0, right=0, bottom=0, top=0):
    """Fills the parent, inset by the given margins."""
    return rect((0, 0), (1, 1), (0.5, 0.5), ((left - right) / 2, (bottom - top) / 2),
                (-(left + right), -(bottom + top)))


def node(name, rt, components=(), children=(), active=True, tag=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    n["layer"] = "UI"
    if not active:
        n["active"] = False
    n["components"] = [rt] + [c for c in components if c]
    if children:
        n["children"] = list(children)
    return n


def image(color, sprite=None, sliced=False, raycast=False, ppu=1, enabled=True, preserve=False):
    c = {"type": "Image", "color": list(color)}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = 1
        c["border"] = [16, 16, 16, 16]
        c["pixelsPerUnit"] = ppu
    if preserve:
        c["preserveAspect"] = True
    c["raycastTarget"] = raycast
    if not enabled:
        c["enabled"] = False
    return c


def panel_image(color=CREAM, raycast=True, ppu=1):
    return image(color, ROUNDED, sliced=True, raycast=raycast, ppu=ppu)


def text(value, size, align=4, color=PLUM, wrap=True):
    c = {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": list(color),
         "raycastTarget": False}
    if not wrap:
        c["horizontalOverflow"] = 1
    return c


def outline(color, dist=(2, -2)):
    return {"type": "Outline", "effectColor": list(color), "effectDistance": list(dist)}


def loc(key):
    return {"type": "LocalizationUIText", "key": key}


def label(name, rt, key, size, align=4, color=PLUM, extra=()):
    """A text the player reads in their language: the label shows the text of `key`."""
    return node(name, rt, [text("", size, align, color), loc(key), *extra])


def call(target, method, argument=None, component=None):
    c = {"target": target, "method": method}
    if component:
        c["component"] = component
    if argument is not None:
        c["argument"] = argument
    return c


def button(name, rt, calls, sprite=None, color=PINK, shape_color=WHITE, children=(), active=True,
           caption_key=None, caption_size=20, icon_size=None):
    kids = []
    if sprite:
        s = icon_size or 0.62
        kids.append(node("Icono", rect((0.5 - s / 2, 0.5 - s / 2), (0.5 + s / 2, 0.5 + s / 2), (0.5, 0.5),
                                       (0, 0), (0, 0)),
                         [image(shape_color, sprite, preserve=True)]))
    if caption_key:
        kids.append(label("Texto", stretch(10, 10, 4, 4), caption_key, caption_size, 4, WHITE,
                          [outline(PINK_DARK if color == PINK else PLUM_SOFT, (1, -1))]))
    kids.extend(children)
    return node(name, rt, [panel_image(color, raycast=True, ppu=2),
                           {"type": "Button", "onClick": calls}], kids, active=active)


def slider_at(parent, name, rt, fill_color, track=TRACK, max_value=100, value=0, extra=(), interactive=False):
    """A bar under the object at path `parent`: a rounded track with a rounded fill. Need and
    level bars take no pointer input: nothing of theirs is a raycast target (they stay
    interactable, so their track keeps its colour instead of the disabled tint)."""
    path = f"{parent}/{name}" if parent else name
    area = node("Area", stretch(3, 3, 3, 3), [], [
        node("Relleno", rect((0, 0), (0, 1), (0.5, 0.5), (0, 0), (0, 0)),
             [image(fill_color, ROUNDED, sliced=True, ppu=4)]),
    ])
    comps = [image(track, ROUNDED, sliced=True, ppu=4, raycast=interactive),
             {"type": "Slider", "maxValue": max_value, "value": value,
              "fillRect": f"{path}/Area/Relleno"}]
    if max_value <= 0:
        comps[1]["minValue"] = -80
    comps.extend(extra)
    return node(name, rt, comps, [area])


# ---------------------------------------------------------------- tile and particle templates

def tile_common(name, size, extra_components, children, tile_color=WHITE):
    """A tile: a white rounded card tagged "botoninterfaz" (the press that may become an item
    drag is recognised by that tag), with a button that reports the tap. It fills the grid slot
    it is attached to; `size` is the bar's cell size, which the card's insides are drawn for."""
    return {
        "name": name,
        "tag": "botoninterfaz",
        "layer": "UI",
        "components": [
            stretch(),
            panel_image(tile_color, raycast=True, ppu=2),
            {"type": "Button", "onClick": [call("", "OnClick", component="PooledItem")],
             "highlightedColor": [0.98, 0.95, 1, 1], "pressedColor": [0.88, 0.84, 0.94, 1]},
            *extra_components,
        ],
        "children": children,
    }


def boton_interface():
    s = (108, 108)
    kids = [
        # The highlight while the baby would take the item now: a golden frame and two sparkles
        # (switched on by the tile, off until then).
        node("Particulas", stretch(), [], [
            node("Arriba", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (-12, 5)), [image(GOLD, ROUNDED, sliced=True, ppu=8)]),
            node("Abajo", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (-12, 5)), [image(GOLD, ROUNDED, sliced=True, ppu=8)]),
            node("Izquierda", rect((0, 0), (0, 1), (0, 0.5), (0, 0), (5, -12)), [image(GOLD, ROUNDED, sliced=True, ppu=8)]),
            node("Derecha", rect((1, 0), (1, 1), (1, 0.5), (0, 0), (5, -12)), [image(GOLD, ROUNDED, sliced=True, ppu=8)]),
            node("Brillo1", corner(0, 1, (4, -4), (22, 22), pivot=(0, 1)), [image(GOLD, SPRITES["star"]), outline(GOLD_DARK, (1, -1))]),
            node("Brillo2", corner(1, 1, (-8, -10), (14, 14), pivot=(1, 1)), [image(GOLD, SPRITES["star"])]),
        ], active=False),
        node("Icono", rect((0.12, 0.12), (0.88, 0.88), (0.5, 0.5), (0, 0), (0, 0)),
             [image(WHITE, SPRITES["placeholder"], preserve=True)]),
        node("Tachado", rect((0.1, 0.1), (0.9, 0.9), (0.5, 0.5), (0, 0), (0, 0)),
             [image([0.9, 0.25, 0.3, 0.85], SPRITES["tachado"], enabled=False, preserve=True)]),
        node("Contador", corner(1, 0, (-6, 4), (60, 26)),
             [text("", 20, 8, WHITE), outline(PLUM, (2, -2))]),
    ]
    comps = [
        {"type": "PooledItem", "ImageIcon": "Icono"},
        {"type": "BotonInterface", "contador": "Contador", "particulas": "Particulas", "Tachado": "Tachado"},
    ]
    return tile_common("BotonInterface", s, comps, kids)


def boton_tienda():
    s = (104, 124)
    kids = [
        node("Icono", rect((0.12, 0.3), (0.88, 0.94), (0.5, 0.5), (0, 0), (0, 0)),
             [image(WHITE, SPRITES["placeholder"], preserve=True)]),
        node("Precio", rect((0.08, 0.04), (0.92, 0.04), (0.5, 0), (0, 0), (0, 30)),
             [panel_image([1.0, 0.93, 0.72, 1], raycast=False, ppu=4)], [
                 node("Estrella", corner(0, 0.5, (4, 0), (22, 22)), [image(GOLD, SPRITES["star"])]),
                 node("Texto", stretch(26, 4, 0, 0), [text("", 18, 4, GOLD_DARK)]),
             ]),
        # The code paints the padlock white: a dark rim keeps it visible on the light card.
        node("Candado", rect((0.22, 0.34), (0.78, 0.9), (0.5, 0.5), (0, 0), (0, 0)),
             [image(WHITE, SPRITES["padlock"], enabled=False, preserve=True), outline([0.31, 0.23, 0.37, 0.8], (2, -2))]),
        node("Nivel", rect((0, 1), (1, 1), (0.5, 1), (0, -2), (0, 24)),
             [text("", 15, 4, WHITE), outline(PLUM, (1, -1))]),
    ]
    comps = [
        {"type": "PooledItem", "ImageIcon": "Icono", "Text": "Nivel", "TextOutline": "Nivel"},
        {"type": "BotonTienda", "candado": "Candado", "precio": "Precio/Texto"},
    ]
    return tile_common("BotonTienda", s, comps, kids, tile_color=[0.95, 0.97, 1.0, 1])


def boton_escenario():
    s = (216, 140)
    kids = [
        node("Icono", stretch(6, 6, 6, 6), [image(WHITE, SPRITES["picture"])]),
        node("Candado", corner(0.5, 0.5, (0, 6), (64, 64)), [image(CLEAR, SPRITES["padlock"], preserve=True),
                                                            outline([0.31, 0.23, 0.37, 0.8], (2, -2))]),
        node("Nivel", rect((0, 1), (1, 1), (0.5, 1), (0, -8), (0, 30)),
             [text("", 22, 4, [0, 1, 0, 1]), outline([0, 0.59, 0, 1], (2, -2))]),
        node("CuentaAtras", rect((0, 0), (1, 0), (0.5, 0), (0, 8), (0, 46)),
             [text("", 17, 7, WHITE), outline(PLUM, (1, -1))]),
    ]
    comps = [
        {"type": "PooledItem", "ImageIcon": "Icono", "Text": "Nivel", "TextOutline": "Nivel"},
        {"type": "BotonEscenario", "candado": "Candado", "CuentaAtras": "CuentaAtras"},
    ]
    return tile_common("BotonEscenario", s, comps, kids, tile_color=[1, 1, 1, 1])


def particula():
    # Anchored at the top-left corner of the particle holder, like the star counter it flies to
    # (the flight ends at the counter's anchored x and y = -2).
    return {
        "name": "Particula",
        "layer": "UI",
        "components": [
            corner(0, 1, (0, 0), (46, 46), pivot=(0.5, 0.5)),
            image(GOLD, SPRITES["star"]),
            outline(GOLD_DARK, (1, -1)),
            {"type": "ParticulaEstrella"},
        ],
    }


# ---------------------------------------------------------------- the bars

def pooled_bar(name, rt, columns, rows, cell, spacing, padding, inset, tile, pool, buffer, notify, function,
               extra_children=(), background=LILAC):
    """A bar: its rectangle slides; a ScrollRect over a masked viewport whose content is the
    grid of slots; the scrollbar carries the scroll value (the list hides it)."""
    vertical = columns > 0
    grid = {"type": "GridLayoutGroup", "cellSize": list(cell), "spacing": list(spacing),
            "padding": list(padding), "startCorner": 0, "startAxis": 0 if vertical else 1,
            "constraint": 1 if vertical else 2, "constraintCount": columns if vertical else rows,
            "childAlignment": 0}
    # The list sizes its content itself; the content hangs from the viewport's top-left corner.
    content = rect((0, 1), (0, 1), (0, 1), (0, 0), (0, 0))
    if vertical:
        bar = node("Barra", rect((1, 0), (1, 1), (1, 0.5), (0, 0), (8, 0)), [
            image([0.6, 0.5, 0.7, 0.5], ROUNDED, sliced=True, ppu=8),
            {"type": "Scrollbar", "direction": 2, "handleRect": f"{name}/Barra/Area/Mango", "value": 1}],
            [node("Area", stretch(), [], [node("Mango", stretch(), [image([0.6, 0.5, 0.7, 0.9], ROUNDED, sliced=True, ppu=8)])])])
    else:
        bar = node("Barra", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 8)), [
            image([0.6, 0.5, 0.7, 0.5], ROUNDED, sliced=True, ppu=8),
            {"type": "Scrollbar", "direction": 0, "handleRect": f"{name}/Barra/Area/Mango", "value": 0}],
            [node("Area", stretch(), [], [node("Mango", stretch(), [image([0.6, 0.5, 0.7, 0.9], ROUNDED, sliced=True, ppu=8)])])])
    scroll = {"type": "ScrollRect", "content": f"{name}/Vista/Contenido", "viewport": f"{name}/Vista",
              "horizontal": not vertical, "vertical": vertical, "movementType": 2, "inertia": True,
              "horizontalScrollbar" if not vertical else "verticalScrollbar": f"{name}/Barra"}
    pooled = {"type": "PooledList", "ScrollView": name, "Grid": f"{name}/Vista/Contenido", "Tile": tile,
              "PoolSize": pool, "Buffer": buffer, "can": name}
    if notify is not None:
        pooled["ToNotify"] = notify
        pooled["function"] = function
    return node(name, rt, [panel_image(background, raycast=True), scroll, pooled], [
        node("Vista", stretch(*inset), [{"type": "RectMask2D"}, image(CLEAR, raycast=True)], [
            node("Contenido", content, [grid]),
        ]),
        bar,
        *extra_children,
    ])


# Left bar: one column of 108-unit tiles; the tiles end 12 units before the bar's outer edge.
LEFT_INSET = (8, 8, 8, 8)
LEFT_PAD = (4, 4, 4, 4)
LEFT_CELL = (108, 108)
LEFT_TILE_EDGE = LEFT_INSET[0] + LEFT_PAD[0] + LEFT_CELL[0]  # 120: the tiles' outer edge
ZONA_W = 110


def left_bar():
    # The pointer entering the safety zone drops an item that has been used (ZonaSeguridad.over).
    zona = node("ZonaSeguridad", rect((0, 0), (0, 1), (0, 0.5), (LEFT_TILE_EDGE, 0), (ZONA_W, 0)),
                [image(CLEAR, raycast=True), {"type": "ZonaSeguridad"},
                 {"type": "EventTrigger", "triggers": [
                     {"eventID": 0, "callback": [call("LeftBar/ZonaSeguridad", "over", component="ZonaSeguridad")]}]}])
    return pooled_bar("LeftBar", rect((0, 0), (0, 1), (0, 0), (-LEFT_W, 184), (LEFT_W, -184 - TOP_STRIP - 8)),
                      1, 0, LEFT_CELL, (0, 8), LEFT_PAD, LEFT_INSET, "Plantillas/BotonInterface",
                      18, 1, None, None, [zona])


def right_bar():
    head = [
        label("Titulo", rect((0, 1), (1, 1), (0.5, 1), (0, -8), (-20, 30)), "Shop", 24, 4, PLUM),
        node("ZonaBanner", rect((0, 1), (1, 1), (0.5, 1), (0, -42), (-16, 46)),
             [panel_image([1, 1, 1, 0.85], raycast=False, ppu=4)], [
                 node("BannerTienda", stretch(8, 48, 2, 2), [text("", 14, 3, PLUM)]),
             ]),
    ]
    # The shop's advert button sits over the banner's right end (a sibling, so it can be hidden
    # while no advert is ready; the text then simply ends early).
    advert = button("BotonAnunciosTienda", corner(1, 1, (-14, -45), (40, 40), pivot=(1, 1)),
                    [call("", "ShowRewardedAd", component="AdsManager")], SPRITES["play"], color=MINT)
    # The shop's guard strip: outside the bar, touching the tiles' outer (left) edge over the
    # height of the list, so a tile dragged out sideways stops the scrolling and takes nothing.
    inset, pad = (10, 10, 8, 94), (4, 4, 4, 4)
    guard = node("ZonaSeguridadTienda",
                 rect((0, 0), (0, 1), (1, 0.5), (inset[0] + pad[0], (inset[2] - inset[3]) / 2),
                      (100, -(inset[2] + inset[3]))),
                 [image(CLEAR, raycast=True)])
    return pooled_bar("RightBar", rect((1, 0), (1, 1), (1, 0), (RIGHT_W, 8), (RIGHT_W, -8 - TOP_STRIP)),
                      2, 0, (104, 124), (8, 8), pad, inset, "Plantillas/BotonTienda",
                      16, 1, "", "itemParaTienda", head + [advert, guard], background=[0.84, 0.92, 1.0, 0.94])


def bottom_bar(scenario_target):
    head = [
        label("Titulo", corner(0, 1, (20, -6), (400, 32), pivot=(0, 1)), "Rooms", 24, 3, PLUM),
        button("BotonCerrar", corner(1, 1, (-12, -6), (36, 36), pivot=(1, 1)),
               [call("", "BotonCerrarEscenarios")], SPRITES["cross"], color=CORAL),
    ]
    return pooled_bar("BottonBar", rect((0, 0), (1, 0), (0.5, 0), (0, -BOTTOM_H), (0, BOTTOM_H)),
                      0, 1, (216, 140), (12, 0), (4, 4, 0, 0), (12, 12, 8, 48), "Plantillas/BotonEscenario",
                      12, 1, scenario_target, "Siguiente", head, background=[1.0, 0.94, 0.86, 0.96])


# ---------------------------------------------------------------- the top strip

NEEDS = [
    # object, display on the icon, display on the bar, label key, icon sprite
    ("Hambre", "DisplayHambre", "DisplayBarraHambre", "Stomach"),
    ("Felicidad", "DisplayFelicidad", "DisplayBarraFelicidad", "Happiness"),
    ("Higiene", "DisplayHigiene", "DisplayBarraHigiene", "Hygiene"),
    ("Salud", "DisplaySalud", "DisplayBarraSalud", "Health"),
]

# Colours of the needs: coral when the need is neglected, mint when it is met (every need value
# is "more is better": the hygiene value is 100 minus the dirt).
BAD, GOOD = CORAL, MINT
ICON_COLOURS = {
    "DisplayFelicidad": {"feliz": GOOD, "triste": BAD},
    "DisplayHambre": {"estomagovacio": BAD, "estomagolleno": GOOD},
    "DisplayHigiene": {"sinhigiene": BAD, "conhigiene": GOOD},
    "DisplaySalud": {"ColorSano": GOOD, "ColorEnfermo": BAD},
}
BAR_COLOURS = {
    "DisplayBarraFelicidad": {"sinfelicidad": BAD, "confelicidad": GOOD},
    "DisplayBarraHambre": {"estomagovacio": BAD, "estomagolleno": GOOD},
    "DisplayBarraHigiene": {"sinlimpieza": BAD, "conlimpieza": GOOD},
    "DisplayBarraSalud": {"sinsalud": BAD, "consalud": GOOD},
}
NEED_SPRITE = {"Hambre": "hambre", "Felicidad": None, "Higiene": "higiene", "Salud": "salud"}


def need_icon(path, name, display, rt):
    comp = {"type": display, **ICON_COLOURS[display]}
    if display == "DisplayFelicidad":
        comp["felicidad"] = SPRITES["caras"]
        sprite = SPRITES["caras"][3]
    else:
        sprite = SPRITES[NEED_SPRITE[name]]
    return node("Icono", rt, [image(WHITE, sprite, preserve=True), comp])


def need_bar(path, display, rt):
    return slider_at(path, "Barra", rt, MINT,
                     extra=[{"type": display, "Fill": f"{path}/Barra/Area/Relleno", **BAR_COLOURS[display]}])


def needs_strip():
    cols = []
    for i, (name, disp, bar_disp, key) in enumerate(NEEDS):
        path = f"Necesidades/{name}"
        cols.append(node(name, rect((i / 4, 0), ((i + 1) / 4, 1), (0.5, 0.5), (0, 0), (0, 0)), [], [
            need_icon(path, name, disp, corner(0.5, 1, (0, -4), (44, 44), pivot=(0.5, 1))),
            need_bar(path, bar_disp, rect((0.1, 1), (0.9, 1), (0.5, 1), (0, -52), (0, 14))),
            label("Nombre", rect((0, 0), (1, 0), (0.5, 0), (0, 2), (0, 20)), key, 14, 4, PLUM_SOFT),
        ]))
    return node("Necesidades", corner(0.5, 1, (0, -8), (540, 92)), [panel_image(CREAM, raycast=False)], cols)


def top_strip():
    items = []
    # Level: label and progress bar.
    items.append(node("Nivel", corner(0, 1, (12, -64), (300, 64)), [panel_image(CREAM, raycast=False)], [
        node("Insignia", corner(0, 0.5, (8, 0), (44, 44), pivot=(0, 0.5)), [image(PINK, icon("heart"))]),
        node("LevelText", rect((0, 1), (1, 1), (0, 1), (62, -4), (-70, 30)), [text("", 22, 3, PLUM)]),
        slider_at("Nivel", "BarraNivel", rect((0, 0), (1, 0), (0, 0), (62, 10), (-74, 16)), PINK),
    ]))
    # Stars, in the top-left corner: the pill, the star picture and the counter (the object tagged
    # "estrellitas"). A reward star flies to this object's anchored x at the top edge (y = -2), so
    # the counter is anchored at the top-left corner like the particle, and sits at the top.
    items.append(node("EstrellitasFondo", corner(0, 1, (12, -8), (176, 48)), [panel_image(CREAM, raycast=False)], [
        node("Estrella", corner(0, 0.5, (6, 0), (40, 40), pivot=(0, 0.5)), [image(GOLD, SPRITES["star"]),
                                                                           outline(GOLD_DARK, (1, -1))]),
    ]))
    items.append(node("Estrellitas", corner(0, 1, (12 + 50 + 60, -8), (120, 48), pivot=(0.5, 1)),
                      [text("0", 28, 3, [0.62, 0.40, 0.04, 1]), outline([1, 0.93, 0.70, 1], (2, 2)),
                       {"type": "DisplayEstrellitas", "ColorUno": GOLD_DARK, "ColorDos": PINK_DARK,
                        "seconds": 5, "delta": 0.15, "outline": "Estrellitas"}], tag="estrellitas"))
    items.append(needs_strip())
    # The home-screen banner under the needs, with its advert button at the left end.
    items.append(node("ZonaBanner", corner(0.5, 1, (0, -104), (540, 34)),
                      [panel_image([1, 1, 1, 0.82], raycast=False, ppu=4)], [
                          node("Banner", stretch(40, 40, 0, 0), [text("Mimbelu", 18, 4, PLUM)]),
                      ]))
    items.append(button("BotonAnunciosInterfaz", corner(0.5, 1, (270 - 2, -104), (34, 34), pivot=(1, 1)),
                        [call("", "ShowRewardedAd", component="AdsManager")], SPRITES["play"], color=MINT))
    # Round buttons at the top-right corner.
    items.append(button("BotonConfiguracion", corner(1, 1, (-12, -10), (60, 60)),
                        [call("", "BotonSacarConfiguracion")], SPRITES["gear"], color=BLUE))
    items.append(button("BotonEstadisticas", corner(1, 1, (-80, -10), (60, 60)),
                        [call("", "BotonEstadisticas")], SPRITES["chart"], color=BLUE))
    items.append(button("BotonDesarrollo", corner(1, 1, (-148, -10), (60, 60)),
                        [call("", "BotonSacarDesarrollo")], icon("wrench"), color=[0.6, 0.6, 0.66, 1]))
    # Share: the frame as drawn, panels included, goes to the pictures folder and the viewer.
    share = button("BotonCompartir", corner(1, 1, (-216, -10), (60, 60)),
                   [call("BotonCompartir", "OnClicked", component="ButtonShare")], icon("arrow"), color=MINT)
    share["components"].append({"type": "ButtonShare"})
    items.append(share)
    return items


# ---------------------------------------------------------------- panels

def panel(name, size_delta, y, title_key, children, close_calls):
    """A sliding panel at its hidden place (-w, y); (0, y) shows it."""
    w = W + size_delta[0]
    kids = [label("Titulo", rect((0, 1), (1, 1), (0.5, 1), (0, -18), (-160, 44)), title_key, 32, 4, PLUM)]
    kids.extend(children)
    kids.append(button("BotonCerrar", corner(1, 1, (-18, -16), (48, 48)), close_calls, SPRITES["cross"], color=CORAL))
    return node(name, rect((0, 0), (1, 1), (0, 0), (-w, y), size_delta),
                [panel_image(CREAM_SOLID, raycast=True)], kids, active=False)


def volume_row(name, key, y, method):
    """A volume slider in the mixer's decibels; moving it calls the settings manager, which sets
    the mixer (the mixer shows its level back on the slider)."""
    slider = slider_at(f"PanelConfiguracion/Volumen/{name}", "Slider",
                       rect((0, 0.5), (1, 0.5), (0, 0.5), (280, 0), (-280, 26)), BLUE, max_value=0,
                       interactive=True)
    for c in slider["components"]:
        if c.get("type") == "Slider":
            c["onValueChanged"] = [call("", method, component="ConfigManager")]
    return node(name, rect((0.5, 1), (0.5, 1), (0.5, 1), (0, y), (760, 50)), [], [
        label("Nombre", corner(0, 0.5, (0, 0), (260, 40), pivot=(0, 0.5)), key, 22, 3, PLUM),
        slider,
    ])


# The settings panel's languages, in identifier order (the language files' IDs).
LANGUAGE_CODES = ["EN", "JA", "KO", "ZH", "DE", "FR", "PT", "ES", "IT"]


def settings_controls():
    """Music and sound switches (with their On/Off state), the language buttons and the four
    links; every control calls the settings manager on the interface's root."""
    def toggle(name, key, x, method, ajuste):
        return node(name, corner(0.5, 0.5, (x, 0), (370, 50)), [], [
            label("Nombre", corner(0, 0.5, (0, 0), (200, 40), pivot=(0, 0.5)), key, 22, 3, PLUM),
            button("Boton", corner(0, 0.5, (210, 0), (150, 50), pivot=(0, 0.5)),
                   [call("", method, component="ConfigManager")], color=MINT, children=[
                       node("Estado", stretch(8, 8, 4, 4),
                            [text("", 22, 4, WHITE), outline(PLUM_SOFT, (1, -1)),
                             {"type": "AjusteIndicador", "ajuste": ajuste,
                              "fondo": f"PanelConfiguracion/Ajustes/Sonido/{name}/Boton",
                              "colorEncendido": MINT, "colorApagado": CORAL}]),
                   ]),
        ])

    def language(i, code):
        b = button(f"Idioma{code}", corner(0, 0.5, (280 + i * 54, 0), (50, 50), pivot=(0, 0.5)),
                   [call("", "CambiaIdioma", i, component="ConfigManager")], color=LILAC, children=[
                       node("Codigo", stretch(2, 2, 2, 2), [text(code, 18, 4, PLUM)]),
                   ])
        # The current language's button stands out in pink.
        b["components"].append({"type": "AjusteIndicador", "ajuste": "idioma", "idioma": i,
                                 "fondo": f"PanelConfiguracion/Ajustes/Idioma/Idioma{code}",
                                 "colorEncendido": PINK, "colorApagado": LILAC})
        return b

    languages = [language(i, code) for i, code in enumerate(LANGUAGE_CODES)]
    links = [button(name, corner(0, 0.5, (i * 193, 0), (180, 56), pivot=(0, 0.5)),
                    [call("", method, component="ConfigManager")], color=BLUE, caption_key=key,
                    caption_size=19)
             for i, (name, key, method) in enumerate([
                 ("Web", "Website", "AbrirPilvo"), ("Social", "Follow_us", "AbrirFacebook"),
                 ("Valorar", "Rate_us", "AbrirRate"), ("Juegos", "More_games", "AbrirJuegos")])]
    return [
        node("Sonido", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -325), (760, 50)), [], [
            toggle("Musica", "Music", -195, "CambiaMusica", "musica"),
            toggle("Efectos", "Sound", 195, "CambiaEfectos", "efectos"),
        ]),
        node("Idioma", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -400), (760, 50)), [], [
            label("Nombre", corner(0, 0.5, (0, 0), (260, 40), pivot=(0, 0.5)), "Language", 22, 3, PLUM),
            *languages,
        ]),
        node("Enlaces", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -490), (760, 60)), [], links),
    ]


def panels(scenario_target):
    out = []
    # Settings.
    out.append(panel("PanelConfiguracion", (0, -TOP_STRIP), 0, "Settings", [
        node("Volumen", stretch(0, 0, 0, 0), [], [
            volume_row("Musica", "Music", -110, "VolumenMusica"),
            volume_row("Efectos", "Effects", -180, "VolumenEfectos"),
            volume_row("Interfaz", "Interface", -250, "VolumenInterfaz"),
        ]),
        node("Ajustes", stretch(0, 0, 0, 0), [], settings_controls()),
    ], [call("", "BotonCerrarConfiguracion")]))
    # Statistics: the birth line and the four needs with their bars and percentages.
    rows = []
    for i, (name, disp, bar_disp, key) in enumerate(NEEDS):
        path = f"PanelEstadisticas/Necesidades/{name}"
        porc = {"Hambre": "PorcentajeAlimentacion", "Felicidad": "PorcentajeFelicidad",
                "Higiene": "PorcentajeHigiene", "Salud": "PorcentajeSalud"}[name]
        rows.append(node(name, rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -i * 74), (700, 64)),
                         [panel_image([1, 1, 1, 0.9], raycast=False, ppu=2)], [
            need_icon(path, name, disp, corner(0, 0.5, (12, 0), (48, 48), pivot=(0, 0.5))),
            label("Nombre", corner(0, 0.5, (74, 0), (200, 40), pivot=(0, 0.5)), key, 22, 3, PLUM),
            need_bar(path, bar_disp, rect((0, 0.5), (1, 0.5), (0, 0.5), (290, 0), (-310, 22))),
            node("Porcentaje", corner(1, 0.5, (-12, 0), (1, 1), pivot=(1, 0.5)), [{"type": porc}]),
        ]))
    out.append(panel("PanelEstadisticas", (0, -TOP_STRIP), 0, "Statistics", [
        node("Nacimiento", rect((0, 1), (1, 1), (0.5, 1), (0, -72), (-120, 34)), [text("", 22, 4, PLUM_SOFT)]),
        node("Necesidades", rect((0, 0), (1, 1), (0.5, 1), (0, -120), (0, -120)), [], rows),
    ], [call("", "BotonCerrarEstadisticas")]))
    # Development (never opened by the game: its button is switched off at start).
    out.append(panel("PanelDesarrollo", (0, -TOP_STRIP), 0, "Development", [],
                     [call("", "BotonCerrarDesarrollo")]))
    # Name: it stays until a name is confirmed, so it has no close button (only OK closes it).
    nombre = panel("PanelNombre", (0, -TOP_STRIP), 0, "Name_your_baby", [
        node("Corazon", corner(0.5, 0.5, (0, 140), (110, 110)), [image(PINK, icon("heart")), outline(PINK_DARK, (2, -2))]),
        node("Campo", corner(0.5, 0.5, (0, 30), (520, 64)),
             [panel_image(WHITE, raycast=True, ppu=2),
              {"type": "InputField", "textComponent": "PanelNombre/Campo/Texto",
               "placeholder": "PanelNombre/Campo/Sugerencia", "characterLimit": 20}], [
            label("Sugerencia", stretch(16, 16, 6, 6), "Name", 30, 4, [0.72, 0.66, 0.78, 1]),
            node("Texto", stretch(16, 16, 6, 6), [text("", 30, 4, PLUM)]),
        ]),
        button("BotonOK", corner(0.5, 0.5, (0, -70), (200, 60)), [call("", "BotonNameOK")],
               caption_key="OK", caption_size=26, color=MINT),
    ], [])
    nombre["children"] = [c for c in nombre["children"] if c["name"] != "BotonCerrar"]
    out.append(nombre)
    # Item purchase (beside the shop bar): the preview frame, the texts, buy and skip-levels.
    out.append(panel("PanelCompraDeItem", (-RIGHT_W, -TOP_STRIP), 0, "Shop", [
        node("Vista", corner(0, 0.5, (60, -10), (380, 380), pivot=(0, 0.5)),
             [panel_image([0.88, 0.93, 1.0, 1], raycast=False)], [
                 # The turning 3D model: what the shop's preview camera draws.
                 node("Modelo", stretch(10, 10, 10, 10),
                      [{"type": "RawImage", "texture": PREVIEW_TEXTURE, "color": list(WHITE),
                        "preserveAspect": True, "raycastTarget": False}]),
                 node("Candado", corner(1, 1, (-14, -14), (96, 96), pivot=(1, 1)),
                      [image(PLUM_SOFT, SPRITES["padlock"]), outline(WHITE, (2, -2))]),
             ]),
        node("Nombre", corner(0, 1, (480, -80), (560, 44), pivot=(0, 1)), [text("", 30, 3, PLUM)]),
        node("Descripcion", corner(0, 1, (480, -132), (560, 110), pivot=(0, 1)), [text("", 20, 0, PLUM_SOFT)]),
        node("Nivel", corner(0, 1, (480, -250), (560, 32), pivot=(0, 1)), [text("", 20, 3, PINK_DARK)]),
        node("Cantidad", corner(0, 1, (480, -286), (560, 32), pivot=(0, 1)), [text("", 20, 3, PLUM_SOFT)]),
        # The star belongs to the price text: an item with no price hides both.
        node("Precio", corner(0, 1, (480, -326), (300, 44), pivot=(0, 1)), [], [
            node("Texto", stretch(44, 0, 0, 0), [text("", 30, 3, GOLD_DARK)], [
                node("Estrella", corner(0, 0.5, (-44, 0), (36, 36), pivot=(0, 0.5)), [image(GOLD, SPRITES["star"])]),
            ]),
        ]),
        button("BotonComprar", corner(0, 0, (480, 40), (240, 64), pivot=(0, 0)), [call("", "BotonComprarItem")],
               caption_key="Buy", caption_size=28, color=MINT),
        button("BotonQuitarCandado", corner(0, 0, (740, 40), (320, 64), pivot=(0, 0)),
               [call("", "BotonRemoveLock")], color=PINK, children=[
                   node("Texto", stretch(10, 10, 4, 4), [text("", 20, 4, WHITE), outline(PINK_DARK, (1, -1))]),
               ]),
    ], [call("", "CerrarPanelCompraDeItem")]))
    # Item unlock: skip the levels for stars, or get more stars.
    # The cost of the skipped levels spelled out; OK buys at that cost.
    out.append(panel("PanelDesbloquearItem", (-RIGHT_W, 0), 0, "Skip_levels", [
        label("Pregunta", rect((0, 1), (1, 1), (0.5, 1), (0, -110), (-160, 40)), "Unlock_buy", 26, 4, PLUM_SOFT),
        node("Candado", corner(0.5, 0.5, (0, 130), (110, 110)), [image(PLUM_SOFT, SPRITES["padlock"])]),
        node("Explicacion", corner(0.5, 0.5, (0, 30), (900, 60)), [text("", 30, 4, PLUM)]),
        button("BotonOK", corner(0.5, 0.5, (-170, -70), (300, 70)),
               [call("", "BotonRemoveLockOK"), call("", "BotonBuyNow")],
               caption_key="OK", caption_size=26, color=MINT),
        button("BotonMasEstrellas", corner(0.5, 0.5, (170, -70), (300, 70)), [call("", "BotonComprarEstrellas")],
               caption_key="More_stars", caption_size=24, color=GOLD, sprite=None),
        button("BotonCancelar", corner(0.5, 0.5, (0, -170), (220, 56)), [call("", "BotonRemoveLockCANCEL")],
               caption_key="Cancel", caption_size=22, color=BLUE),
    ], [call("", "CerrarPanelDesbloquearItem")]))
    # Room unlock (rests above the scenario bar).
    out.append(panel("PanelDesbloquearEscenario", (0, -367), 225, "Unlock", [
        node("Marco", corner(0, 0.5, (52, -20), (416, 266), pivot=(0, 0.5)),
             [panel_image([0.84, 0.92, 1.0, 1], raycast=False, ppu=2)]),
        node("Foto", corner(0, 0.5, (60, -20), (400, 250), pivot=(0, 0.5)),
             [image(WHITE, SPRITES["picture"])]),
        node("Nombre", corner(0, 1, (500, -76), (700, 44), pivot=(0, 1)), [text("", 30, 3, PLUM)]),
        node("Nivel", corner(0, 1, (500, -126), (700, 34), pivot=(0, 1)), [text("", 22, 3, PINK_DARK)]),
        node("Tiempo", corner(0, 1, (500, -166), (700, 34), pivot=(0, 1)), [text("", 22, 3, PLUM_SOFT)]),
        button("BotonDesbloquear", corner(0, 0, (500, 30), (360, 70), pivot=(0, 0)), [call("", "BotonBuyEscenario")],
               color=MINT, children=[
                   node("Texto", stretch(10, 10, 4, 4), [text("", 24, 4, WHITE), outline([0.2, 0.5, 0.35, 1], (1, -1))])]),
    ], [call("", "CierraPanelDesbloquearEscenario")]))
    # Buy stars: after the room unlock panel, so that a room too dear for the stars shows this
    # panel over the unlock panel that asked for it (a later sibling draws on top).
    out.append(panel("PanelComprarEstrellas", (0, -TOP_STRIP), 0, "More_stars", [
        node("Estrella", corner(0.5, 0.5, (0, 40), (140, 140)), [image(GOLD, SPRITES["star"]), outline(GOLD_DARK, (3, -3))]),
        # The advert offer (the shop's advert button and banner) stands in the shop bar.
        label("Aviso", corner(0.5, 0.5, (0, -70), (800, 44)), "Not_enough_stars", 30, 4, PLUM),
    ], [call("", "CerrarPanelComprarEstrellas")]))
    return out


def poster():
    """The level-up poster: a shade over the screen and a card; a tap anywhere hides it."""
    return node("NivelSuperado", rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)),
                [image(SHADE, raycast=True), {"type": "Button", "onClick": [call("", "CerrarNivelSuperado")]}], [
        node("Cartel", corner(0.5, 0.5, (0, 0), (560, 340)), [panel_image(CREAM_SOLID, raycast=True)], [
            node("EstrellaI", corner(0, 1, (40, 40), (110, 110), pivot=(0.5, 0.5)), [image(GOLD, SPRITES["star"]), outline(GOLD_DARK, (2, -2))]),
            node("EstrellaD", corner(1, 1, (-40, 40), (110, 110), pivot=(0.5, 0.5)), [image(GOLD, SPRITES["star"]), outline(GOLD_DARK, (2, -2))]),
            label("Titulo", rect((0, 1), (1, 1), (0.5, 1), (0, -40), (-160, 50)), "Level_up", 36, 4, PINK_DARK),
            node("Texto", corner(0.5, 0.5, (0, 0), (480, 80)), [text("", 52, 4, PLUM)]),
            button("BotonOK", corner(0.5, 0, (0, 30), (200, 64), pivot=(0.5, 0)), [call("", "CerrarNivelSuperado")],
                   caption_key="OK", caption_size=28, color=MINT),
        ]),
    ], active=False)


def advert_approval():
    return node("PanelAprobacionAnuncios", rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)),
                [image(SHADE, raycast=True)], [
        node("Cartel", corner(0.5, 0.5, (0, 0), (640, 320)), [panel_image(CREAM_SOLID, raycast=True)], [
            node("Icono", corner(0.5, 1, (0, -24), (80, 80), pivot=(0.5, 1)), [image(MINT, SPRITES["play"])]),
            label("Pregunta", rect((0, 0.5), (1, 0.5), (0.5, 0.5), (0, 0), (-80, 80)), "Approve_ads", 26, 4, PLUM),
            # Approving closes the panel first: the advert then starts over the plain interface.
            button("BotonAprobar", corner(0.5, 0, (-130, 30), (220, 60), pivot=(0.5, 0)),
                   [call("", "OcultarPanelAprobacion", component="AdsManager"),
                    call("", "AprobarAnuncios", component="AdsManager")],
                   caption_key="Approve", caption_size=24, color=MINT),
            button("BotonAhoraNo", corner(0.5, 0, (130, 30), (220, 60), pivot=(0.5, 0)),
                   [call("", "OcultarPanelAprobacion", component="AdsManager")],
                   caption_key="Not_now", caption_size=24, color=BLUE),
        ]),
    ], active=False)


# ---------------------------------------------------------------- the manager's bindings

def manager(scenario_target):
    panels_by_key = {
        "Config": "PanelConfiguracion", "Estadisticas": "PanelEstadisticas", "Desarrollo": "PanelDesarrollo",
        "Nombre": "PanelNombre", "CompraDeItem": "PanelCompraDeItem", "DesbloquearItem": "PanelDesbloquearItem",
        "ComprarEstrellas": "PanelComprarEstrellas", "DesbloquearEscenario": "PanelDesbloquearEscenario",
        "NivelSuperado": "NivelSuperado", "AprobacionDeAnuncios": "PanelAprobacionAnuncios",
    }
    m = {
        "type": "InterfaceManager",
        "BotonDesarrollo": "BotonDesarrollo",
        "Particula": "prefabs/ui/particula",
        "canvaspadre": "Particulas",
        "LeftBar": "LeftBar",
        "RightBar": "RightBar",
        "BottonBar": "BottonBar",
        "LevelTextAtt": "Nivel/LevelText",
        "barranivel": "Nivel/BarraNivel",
        "descripcionentiendaAtt": "PanelCompraDeItem/Descripcion",
        "nombretiendaAtt": "PanelCompraDeItem/Nombre",
        "preciotiendaAtt": "PanelCompraDeItem/Precio/Texto",
        "leveltiendaAtt": "PanelCompraDeItem/Nivel",
        "UnlockItemTextAtt": "PanelDesbloquearItem/Explicacion",
        "BuyButton": "PanelCompraDeItem/BotonComprar",
        "Candado": "PanelCompraDeItem/Vista/Candado",
        "RemovelockButton": "PanelCompraDeItem/BotonQuitarCandado",
        "BuyNowTextAtt": "PanelCompraDeItem/BotonQuitarCandado/Texto",
        "BotonHomeRect": "ZonaHome/BotonHome",
        "BarraEscenariosRect": "BottonBar",
        "BarraEscenariosObjeto": "BottonBar",
        "LeftBarRect": "LeftBar",
        "RightBarRect": "RightBar",
        "NameText": "PanelNombre/Campo",
        "NivelSuperadoCartel": "NivelSuperado/Cartel/Texto",
        "Banner": "ZonaBanner/Banner",
        "BannerTienda": "RightBar/ZonaBanner/BannerTienda",
        "TextoSubPantallitaAtt": "PanelCompraDeItem/Cantidad",
        "TextoTiempoDesbloquearEscenario": "PanelDesbloquearEscenario/Tiempo",
        "TextoNombreDesbloquearEscenario": "PanelDesbloquearEscenario/Nombre",
        "TextoBotonDesbloquearEscenario": "PanelDesbloquearEscenario/BotonDesbloquear/Texto",
        "TextoLevelDesbloquearEscenario": "PanelDesbloquearEscenario/Nivel",
        "textoNacimiento": "PanelEstadisticas/Nacimiento",
        "BotonAnunciosInterfaz": "BotonAnunciosInterfaz",
        "BotonAnunciosTienda": "RightBar/BotonAnunciosTienda",
        "MusicaSlider": "PanelConfiguracion/Volumen/Musica/Slider",
        "EfectosSlider": "PanelConfiguracion/Volumen/Efectos/Slider",
        "InterfazSlider": "PanelConfiguracion/Volumen/Interfaz/Slider",
        "screenshotescenarios": "PanelDesbloquearEscenario/Foto",
    }
    for key, obj in panels_by_key.items():
        m[key + "Rect"] = obj
        m[key + "Objeto"] = obj
    return m


def hud(scenario_target=""):
    children = []
    children.append(left_bar())
    children.append(right_bar())
    children.extend(top_strip())
    children.append(node("ZonaHome", corner(0, 0, (14, 0), (HOME, 0), pivot=(0, 0)), [], [
        button("BotonHome", corner(0.5, 0, (0, -HOME), (HOME, HOME), pivot=(0.5, 0)),
               [call("", "SacaBarraEscenarios")], SPRITES["house"], color=PINK, icon_size=0.66),
    ]))
    children.append(bottom_bar(scenario_target))
    children.append(node("Particulas", stretch(), []))
    # The tile templates the bars copy (the tiles themselves are nested prefabs, kept inactive).
    children.append({"name": "Plantillas", "layer": "UI", "active": False,
                     "components": [stretch()],
                     "children": [{"prefab": f"prefabs/ui/{f}", "active": False}
                                  for f in ("boton_interface", "boton_tienda", "boton_escenario")]})
    children.extend(panels(scenario_target))
    children.append(poster())
    children.append(advert_approval())
    return {
        "name": "Interfaz",
        "layer": "UI",
        "components": [
            corner(0.5, 0.5, (0, 0), (W, H)),
            {"type": "Canvas"},
            manager(scenario_target),
            {"type": "AdsManager", "PanelAprobacion": "PanelAprobacionAnuncios"},
        ],
        "children": children,
    }


# ---------------------------------------------------------------- the widgets' bindings

def find(root, path):
    """The node at a slash-separated path of names below `root`."""
    n = root
    for name in path.split("/"):
        n = next(c for c in n.get("children", []) if c.get("name") == name)
    return n


def component_of(n, kind):
    return next(c for c in n["components"] if c.get("type") == kind)


def switch(method):
    """A call to the camera switch on the interface's root (or on the tile it is on)."""
    return call("", method, component="InterfazManager")


def with_widgets(h):
    """The small widgets of the game screen, bound after the interface's own actions:
    - the camera switch: while the settings, statistics, social page or shop panel is open the
      player's drags do not orbit the camera; each switch call comes after the button's own
      action, since dropping the held item (which that action does) frees the camera again;
    - the quit button of the settings panel;
    - a hint beside the item bar that hides itself half a second after the first item is
      dragged out over the safety zone;
    - the advert buttons' golden border, pulsing slowly (`seconds` 60: under one pulse a second)."""
    h["components"].append({"type": "InterfazManager"})
    for path, method in [("BotonConfiguracion", "PonConfiguracion"), ("BotonEstadisticas", "PonStats"),
                         ("PanelConfiguracion/BotonCerrar", "PonInterfaz"),
                         ("PanelEstadisticas/BotonCerrar", "PonInterfaz"),
                         ("PanelCompraDeItem/BotonCerrar", "PonInterfaz"),
                         ("PanelConfiguracion/Ajustes/Enlaces/Social", "PonFacebook")]:
        component_of(find(h, path), "Button")["onClick"].append(switch(method))

    config = find(h, "PanelConfiguracion")
    salir = button("BotonSalir", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -564), (240, 48)),
                   [call("PanelConfiguracion/BotonSalir", "OnClick", component="UIButtonRotar")],
                   caption_key="Quit_game", caption_size=22, color=CORAL)
    salir["components"].append({"type": "UIButtonRotar", "trigger": 0})
    config["children"].insert(len(config["children"]) - 1, salir)  # under the close button

    pista = node("Pista", corner(0, 0, (LEFT_W + ZONA_W + 6, 300), (300, 70), pivot=(0, 0.5)),
                 [panel_image(CREAM, raycast=False, ppu=2), outline(PINK, (2, -2)), {"type": "DelayedDeactivate"}], [
                     # The arrow picture points right: mirrored, it points at the bar.
                     node("Flecha", {**corner(0, 0.5, (30, 0), (40, 40), pivot=(0.5, 0.5)), "localScale": [-1, 1, 1]},
                          [image(PINK, icon("arrow"), preserve=True)]),
                     label("Texto", stretch(58, 12, 6, 6), "Drag_hint", 18, 3, PLUM),
                 ])
    h["children"].insert(h["children"].index(find(h, "LeftBar")) + 1, pista)
    zona = component_of(find(h, "LeftBar/ZonaSeguridad"), "EventTrigger")
    zona["triggers"][0]["callback"].append(call("Pista", "Apagaconretardo", component="DelayedDeactivate"))

    for path in ("BotonAnunciosInterfaz", "RightBar/BotonAnunciosTienda"):
        boton = find(h, path)
        boton["components"] += [outline(GOLD, (2, -2)),
                                {"type": "BorderColorChangue", "ColorUno": GOLD, "ColorDos": WHITE,
                                 "ColorMix": GOLD, "seconds": 60}]
    return h


def with_shop_switch(tile):
    """A shop tile stops the camera as it opens the item's panel (its own switch: a template
    cannot call the interface's root)."""
    tile["components"].append({"type": "InterfazManager"})
    component_of(tile, "Button")["onClick"].append(switch("PonTienda"))
    return tile


def files():
    return {
        "hud.json": with_widgets(hud()),
        "ui/boton_interface.json": boton_interface(),
        "ui/boton_tienda.json": with_shop_switch(boton_tienda()),
        "ui/boton_escenario.json": boton_escenario(),
        "ui/particula.json": particula(),
    }


def dump(obj):
    """Pretty JSON, one key per line, short lists of numbers or strings on one line."""
    def put(v, depth):
        pad = " " * depth
        if isinstance(v, dict):
            if not v:
                return "{}"
            items = [f'{pad} {json.dumps(k, ensure_ascii=False)}: {put(x, depth + 1)}' for k, x in v.items()]
            return "{\n" + ",\n".join(items) + "\n" + pad + "}"
        if isinstance(v, list):
            if all(not isinstance(x, (dict, list)) for x in v):
                return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
            return "[\n" + ",\n".join(pad + " " + put(x, depth + 1) for x in v) + "\n" + pad + "]"
        return json.dumps(v, ensure_ascii=False)
    return put(obj, 0) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="compare with the committed files instead of writing")
    args = ap.parse_args()
    stale = []
    for rel, obj in files().items():
        path = ROOT / rel
        out = dump(obj)
        if args.check:
            if not path.exists() or path.read_text(encoding="utf-8") != out:
                stale.append(rel)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(out, encoding="utf-8")
    if stale:
        print("out of date (run tools/gen_hud.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
