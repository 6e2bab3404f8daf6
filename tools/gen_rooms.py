#!/usr/bin/env python3
"""Writes the seven room sets, assets/prefabs/escenarios/<id>.json.

Every set is built around the world origin and opens towards +X, where the orbit camera stands
(its horizontal arc keeps it within 30 degrees of +X from what it looks at). Each set has:
  "Camera001"      where the camera stands, in the middle of that arc, above the room's lowest angle
  "bebe position"  where the baby is put (its feet), yaw 0 so the baby turns to face +X
  "Suelo"          the floor, on "Ground"; "SueloGateo" the drag surface, on "Suelo" (18), above it
  furniture and walls on "Escenario" (8); nothing on "BloqueoCamara" (10), which stops the orbit
  while the pointer is over it, since the orbit never reaches a wall
  "Juguetes"       the draggable toys lying about (prefabs/juguetes/*, layer "Arrastrables"), in the
                   garden, where the baby crawls; toys bounce off walls and the garden's
                   fence, and pass through the room collision on "ColisionEscenario" (the garden's bushes)
The furniture meshes are procedural/room/<name> (src/engine/render/procedural/RoomMeshes.cpp); the
heights the baby rests on below must match RoomHeights there.

    python3 tools/gen_rooms.py            # rewrite the sets
    python3 tools/gen_rooms.py --check    # fail if a set on disk differs from what this writes
"""
import json
import math
import sys
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "assets" / "prefabs" / "escenarios"

# Heights of RoomHeights (RoomMeshes.h).
COLCHON_CUNA = 6.2
COLCHONETA_CAMBIADOR = 8.0
ASIENTO_TRONA = 7.3
ASIENTO_SOFA = 5.0
FONDO_BANERA = 1.0
AGUA_BANERA = 2.1

# The newborn's "targetcamara" stands 3.2 body units (x 0.75) above its feet.
PECHO = 3.2 * 0.75

# The orbit camera stands this far from what it looks at (assets/README.md, world scale).
CAMERA_DISTANCE = 10.0
# Every room puts the camera at the same angle, looking along -X: the orbit camera only turns
# towards its target while the pointer is off the interface, so the main camera's authored
# rotation (main.json: 30, -90, 0) must already be right in every room.
CAMERA_ELEVATION = 30.0
# Rooms with an anchored camera orbit the baby's feet ("bebe position") rather than its chest:
# they stand further back so the whole baby, and what it sits on, is in the picture.
ANCLADA_DISTANCE_CAMBIADOR = 12.0
ANCLADA_DISTANCE_TRONA = 15.0
ANCLADA_DISTANCE_BANIO = 13.0

# Indoor rooms: back wall at x = BACK, side walls at z = +-SIDE, WALL_H high, the floor runs to FRONT.
BACK, SIDE, FRONT, WALL_H = -12.0, 20.0, 28.0, 16.0
# A room switch slides the sets 80 along Z (the scenario manager); floor and back wall reach half of it.
SLIDE_HALF = 40.0


def r3(v):
    return [round(float(x), 3) for x in v]


def obj(name, pos=None, rot=None, scale=None, layer=None, tag=None, components=None, children=None):
    o = {"name": name}
    if layer:
        o["layer"] = layer
    if tag:
        o["tag"] = tag
    t = {}
    if pos is not None:
        t["position"] = r3(pos)
    if rot is not None:
        t["rotation"] = r3(rot)
    if scale is not None:
        t["scale"] = r3(scale)
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def plain(alpha=1.0):
    return {"shader": "standard", "color": [1, 1, 1, alpha]}


def water():
    return {"shader": "transparent", "blend": "transparent", "color": [1, 1, 1, 0.55]}


def textured(texture, scale=(1, 1), color=(1, 1, 1, 1)):
    return {"shader": "standard", "color": list(color),
            "textures": {"_MainTex": {"texture": texture, "scale": list(scale)}}}


def colour(rgb, alpha=1.0):
    return {"shader": "standard", "color": [((rgb >> 16) & 255) / 255, ((rgb >> 8) & 255) / 255, (rgb & 255) / 255, alpha]}


def box(size, center=(0, 0, 0)):
    c = {"type": "BoxCollider", "size": r3(size)}
    if any(center):
        c["center"] = r3(center)
    return c


def drawn(name, mesh, pos, materials, rot=None, layer="Escenario", collider=None, scale=None):
    comps = [{"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "materials": materials}]
    if collider:
        comps.append(collider)
    return obj(name, pos=pos, rot=rot, scale=scale, layer=layer, components=comps)


def furniture(name, mesh, pos, collider=None, rot=None, slots=1):
    mats = [plain()] + ([water()] if slots > 1 else [])
    return drawn(name, "procedural/room/" + mesh, pos, mats, rot=rot, collider=collider)


def cuboid(name, size, pos, material, collider=False, layer="Escenario"):
    return drawn(name, "procedural/cuboid?x={}&y={}&z={}".format(*r3(size)), pos, [material], layer=layer,
                 collider=box(size) if collider else None)


def camera_at(target, distance, elevation):
    """The camera on the +X side of `target`, `distance` away, `elevation` degrees up."""
    e = math.radians(elevation)
    return [target[0] + distance * math.cos(e), target[1] + distance * math.sin(e), target[2]]


def markers(bebe, target, distance, elevation):
    return [obj("Camera001", pos=camera_at(target, distance, elevation)),
            obj("bebe position", pos=bebe, rot=(0, 0, 0))]


def floor(texture, scale, size=(FRONT - BACK, 2 * SLIDE_HALF), center=((FRONT + BACK) / 2, 0)):
    """The floor runs on past the side walls to half the slide of a room switch each way, so the
    sliding sets meet edge to edge and the camera never looks into a gap between them."""
    sx, sz = size
    scale = (scale[0], scale[1] * sz / (2 * SIDE))
    return drawn("Suelo", "procedural/plane?x={}&z={}&divisions=8".format(sx, sz), (center[0], 0, center[1]),
                 [textured(texture, scale)], layer="Ground",
                 collider=box((sx, 0.02, sz), (0, -0.01, 0)))


def drag_surface(size, center=(0, 0), height=1.5):
    """The surface a dragged baby or toy follows: invisible, `height` above the floor. A trigger,
    so the pointer's rays find it while the toys lying on the floor below it never touch it."""
    surface = box((size[0], 0.1, size[1]), (0, -0.05, 0))
    surface["isTrigger"] = True
    return obj("SueloGateo", pos=(center[0], height, center[1]), layer="Suelo", components=[surface])


def toy(kind, name, pos, yaw=0):
    """A draggable toy from prefabs/juguetes/<kind>; `pos` is where its middle rests."""
    return {"prefab": "prefabs/juguetes/" + kind, "name": name,
            "transform": {"position": r3(pos), "rotation": r3((0, yaw, 0))}}


def toys(*placed):
    return obj("Juguetes", children=[toy(*t) for t in placed])


def room_collision(name, pos, size):
    """Room collision on "ColisionEscenario": solid for the room, passed through by draggables."""
    return obj(name, pos=pos, layer="ColisionEscenario", components=[box(size, (0, size[1] / 2, 0))])


def shell(wall_texture, wall_scale=(3, 1), side_tint=(0.94, 0.96, 1.0, 1)):
    """Back and side walls with a skirting board. No camera blockers: the orbit's arc at the
    room's camera distance never reaches a wall (tests/catalogue/room_sets_test.cpp checks it), and
    a blocker under the pointer would stop the camera turning."""
    length = FRONT - BACK
    mid = (FRONT + BACK) / 2
    back = textured(wall_texture, wall_scale)
    side = textured(wall_texture, (wall_scale[0] * length / (2 * SIDE), wall_scale[1]), side_tint)
    skirting = colour(0xEDE6DC)
    out = [
        cuboid("ParedFondo", (0.6, WALL_H, 2 * SLIDE_HALF), (BACK - 0.3, WALL_H / 2, 0),
               textured(wall_texture, (wall_scale[0] * SLIDE_HALF / SIDE, wall_scale[1])), collider=True),
        cuboid("ParedIzquierda", (length, WALL_H, 0.6), (mid, WALL_H / 2, -SIDE - 0.3), side, collider=True),
        cuboid("ParedDerecha", (length, WALL_H, 0.6), (mid, WALL_H / 2, SIDE + 0.3), side, collider=True),
        cuboid("Zocalo", (0.3, 0.9, 2 * SIDE), (BACK + 0.15, 0.45, 0), skirting),
        cuboid("ZocaloIzquierdo", (length, 0.9, 0.3), (mid, 0.45, -SIDE + 0.15), skirting),
        cuboid("ZocaloDerecho", (length, 0.9, 0.3), (mid, 0.45, SIDE - 0.15), skirting),
    ]
    return out


def window(z, y=9.5, width=7.0, height=6.0, curtain=0xF9C6D6):
    """A window in the back wall: sky behind four panes, a white frame and two curtains."""
    x = BACK + 0.05
    frame = colour(0xEDE6DC)
    parts = [cuboid("Cielo", (0.1, height, width), (x, y, z), colour(0x9FD0F0))]
    for i, (dy, dz, sy, sz) in enumerate(((height / 2, 0, 0.5, width + 0.5), (-height / 2, 0, 0.5, width + 0.5),
                                         (0, width / 2, height, 0.5), (0, -width / 2, height, 0.5),
                                         (0, 0, height, 0.25), (0, 0, 0.25, width))):
        parts.append(cuboid("Marco{}".format(i), (0.4, sy, sz), (x + 0.2, y + dy, z + dz), frame))
    for i, s in enumerate((-1, 1)):
        parts.append(cuboid("Cortina{}".format(i), (0.4, height + 2.0, 1.8), (x + 0.6, y - 0.3, z + s * (width / 2 + 1.2)),
                            colour(curtain)))
    return obj("Ventana", children=parts)


def rug(name, pos, size, texture, scale=(2, 2)):
    return drawn(name, "procedural/plane?x={}&z={}".format(*size), pos, [textured(texture, scale)], layer="Ground")


def picture(name, pos, size, texture, frame=0xE9C98F):
    """A framed picture hanging on the back wall."""
    return obj(name, children=[
        cuboid("Marco", (0.3, size[0] + 0.8, size[1] + 0.8), pos, colour(frame)),
        drawn("Lamina", "procedural/cuboid?x=0.1&y={}&z={}".format(*size), (pos[0] + 0.2, pos[1], pos[2]),
              [textured(texture)]),
    ])


WOOD_FLOOR = "procedural/texture/noise?a=c89b6dff&b=a87a50ff&scale=8&seed=11&size=128"
STRIPES = "procedural/texture/stripes?a={}ff&b={}ff&count=8&vertical=1&size=128"
TILES = "procedural/texture/tiles?a={}&b={}&grout={}&count=4&size=128"
DOTS = "procedural/texture/dots?a={}ff&b={}ff&count={}&radius={}&size=128"


def room(name, children):
    return {"name": name, "children": children}


def cuna():
    bebe = (1.5, COLCHON_CUNA, 0)
    target = (bebe[0], bebe[1] + PECHO, 0)
    return room("cuna", [
        floor(WOOD_FLOOR, (12, 12)),
        *shell(STRIPES.format("b9dcf5", "a6d0f0")),
        window(-12.0),
        picture("Estrellas", (BACK + 0.15, 10.0, 9.0), (4, 5), DOTS.format("2c3e72", "ffd166", 3, 0.18)),
        rug("Alfombra", (6, 0.02, 0), (12, 16), DOTS.format("bfe3f5", "ffffff", 6, 0.2)),
        furniture("Cuna", "cuna", (0, 0, 0), collider=box((15, COLCHON_CUNA, 10), (0, COLCHON_CUNA / 2, 0))),
        drawn("Peluche", "procedural/item/conejito", (-5.0, COLCHON_CUNA, 3.2), [plain()], rot=(0, 120, 0)),
        furniture("Planta", "planta", (-8, 0, -15)),
        drag_surface((FRONT - BACK, 2 * SIDE), ((FRONT + BACK) / 2, 0)),
        *markers(bebe, target, CAMERA_DISTANCE, CAMERA_ELEVATION),
    ])


def cambiador():
    bebe = (1.5, COLCHONETA_CAMBIADOR, 0)
    return room("cambiador", [
        floor(WOOD_FLOOR, (12, 12)),
        *shell(STRIPES.format("fff4d6", "ffeab8")),
        window(12.0, curtain=0x9ED3F0),
        picture("Lamina", (BACK + 0.15, 10.5, -10.0), (5, 4), DOTS.format("ffffff", "ff8fa3", 4, 0.22)),
        furniture("Cambiador", "cambiador", (0, 0, 0),
                  collider=box((13, COLCHONETA_CAMBIADOR, 17), (0, COLCHONETA_CAMBIADOR / 2, 0))),
        drawn("Cesto", "procedural/cylinder?radius=2&height=4&segments=24", (-6, 2, -14),
              [textured("procedural/texture/stripes?a=e9c98fff&b=d9b382ff&count=12&vertical=1&size=64", (2, 1))]),
        furniture("Planta", "planta", (-8, 0, 15)),
        rug("Alfombra", (8, 0.02, 0), (10, 14), DOTS.format("fde2ea", "ffffff", 5, 0.2)),
        drag_surface((FRONT - BACK, 2 * SIDE), ((FRONT + BACK) / 2, 0)),
        *markers(bebe, bebe, ANCLADA_DISTANCE_CAMBIADOR, CAMERA_ELEVATION),
    ])


def vestidor():
    bebe = (0, 0, 0)
    target = (0, PECHO, 0)
    return room("vestidor", [
        floor("procedural/texture/noise?a=e8cfa8ff&b=d4b88cff&scale=10&seed=5&size=128", (12, 12)),
        *shell(STRIPES.format("f3e6ff", "e6d4fb")),
        furniture("Armario", "armario", (BACK, 0, 0), collider=box((4.5, 15.5, 18), (2.25, 7.75, 0))),
        furniture("Perchero", "perchero", (-4, 0, -6.5)),
        obj("Espejo", pos=(BACK + 0.4, 7.5, 13.5), children=[
            drawn("Marco", "procedural/ellipsoid?rx=0.3&ry=4.2&rz=2.8&segments=32", (0, 0, 0), [colour(0xF49AB4)]),
            drawn("Cristal", "procedural/ellipsoid?rx=0.2&ry=3.7&rz=2.3&segments=32", (0.15, 0, 0), [colour(0xDDEFFA)]),
        ]),
        drawn("Alfombra", "procedural/cylinder?radius=6&height=0.04&segments=40", (0, 0.02, 0),
              [textured(DOTS.format("ffe3b3", "ffffff", 6, 0.22), (3, 3))], layer="Ground"),
        drawn("Baul", "procedural/roundedbox?x=3.5&y=3&z=6&radius=0.4", (-8, 1.5, 12),
              [textured("procedural/texture/stripes?a=9ed3f0ff&b=ffffffff&count=6&size=64")], collider=box((3.5, 3, 6))),
        drag_surface((FRONT - BACK, 2 * SIDE), ((FRONT + BACK) / 2, 0)),
        *markers(bebe, target, CAMERA_DISTANCE, CAMERA_ELEVATION),
    ])


def trona():
    bebe = (0, ASIENTO_TRONA, 0)
    return room("trona", [
        floor(TILES.format("fdf6e9", "f2dfc4", "d8c8b0"), (8, 8)),
        *shell(TILES.format("ffffff", "e3f4ee", "cfd8d4"), (8, 5)),
        furniture("Cocina", "cocina", (BACK, 0, 0), collider=box((3.8, 6.4, 19), (1.9, 3.2, -2.5))),
        window(-3.0, y=11.5, width=5.0, height=4.0, curtain=0xFFD166),
        furniture("Trona", "trona", (0, 0, 0),
                  collider=box((5, ASIENTO_TRONA, 5), (0, ASIENTO_TRONA / 2, 0))),
        obj("Mesa", children=[
            drawn("Tablero", "procedural/cylinder?radius=4&height=0.5&segments=32", (4, 6.0, -13),
                  [textured("procedural/texture/stripes?a=ffb3c6ff&b=ffffffff&count=10&size=64", (2, 2))]),
            drawn("Pata", "procedural/cylinder?radius=0.5&height=6&segments=12", (4, 3.0, -13), [colour(0xA9774E)]),
        ]),
        drag_surface((FRONT - BACK, 2 * SIDE), ((FRONT + BACK) / 2, 0)),
        *markers(bebe, bebe, ANCLADA_DISTANCE_TRONA, CAMERA_ELEVATION),
    ])


def banio():
    bebe = (0, FONDO_BANERA, 0)
    return room("banio", [
        floor(TILES.format("e9f2f8", "ffffff", "c9d6e0"), (10, 10)),
        *shell(TILES.format("ffffff", "d4ecfa", "bcd3e0"), (10, 4)),
        furniture("Banera", "banera", (0, 0, 0), slots=2,
                  collider=box((9.2, FONDO_BANERA, 15), (0, FONDO_BANERA / 2, 0))),
        obj("ParedesBanera", layer="Escenario", children=[
            obj("Lado{}".format(i), pos=p, layer="Escenario", components=[box(s)])
            for i, (p, s) in enumerate((((4.25, 1.95, 0), (0.7, 1.9, 15)), ((-4.25, 1.95, 0), (0.7, 1.9, 15)),
                                        ((0, 1.95, 7.15), (9.2, 1.9, 0.7)), ((0, 1.95, -7.15), (9.2, 1.9, 0.7))))]),
        drawn("Patito", "procedural/item/patito", (-1.6, AGUA_BANERA - 0.1, 3.4), [plain()], rot=(0, 60, 0), scale=(1.6, 1.6, 1.6)),
        furniture("Toallero", "toallero", (BACK, 9.5, 11)),
        rug("Alfombrilla", (7.5, 0.02, 0), (4, 9), DOTS.format("ffc9d9", "ffffff", 4, 0.25)),
        furniture("Planta", "planta", (-8, 0, -15)),
        drawn("Estante", "procedural/cuboid?x=2&y=0.4&z=6", (BACK + 1, 8.0, -9), [colour(0xFFFFFF)]),
        drawn("Champu", "procedural/capsule?radius=0.5&height=2", (BACK + 1, 9.2, -10.5), [colour(0x7FD1C8)]),
        drawn("Gel", "procedural/capsule?radius=0.5&height=1.6", (BACK + 1, 9.0, -8.5), [colour(0xFFD166)]),
        drag_surface((FRONT - BACK, 2 * SIDE), ((FRONT + BACK) / 2, 0)),
        *markers(bebe, bebe, ANCLADA_DISTANCE_BANIO, CAMERA_ELEVATION),
    ])


def sofa():
    bebe = (1.0, ASIENTO_SOFA, 0)
    target = (bebe[0], bebe[1] + PECHO, 0)
    return room("sofa", [
        floor(WOOD_FLOOR, (12, 12)),
        *shell(STRIPES.format("e4f5e9", "d2ecdb")),
        picture("CuadroIzquierdo", (BACK + 0.15, 12.0, -5.0), (4, 5), DOTS.format("fff1c9", "ff8fa3", 3, 0.25)),
        picture("CuadroDerecho", (BACK + 0.15, 12.5, 5.0), (5, 4), "procedural/texture/stripes?a=7fc8f8ff&b=ffffffff&count=5&size=64"),
        rug("Alfombra", (7, 0.02, 0), (14, 20), "procedural/texture/stripes?a=ffe3b3ff&b=fff6e2ff&count=10&size=128", (1, 1)),
        furniture("Sofa", "sofa", (0, 0, 0), collider=box((8.4, ASIENTO_SOFA, 20), (0, ASIENTO_SOFA / 2, 0))),
        furniture("Lampara", "lampara", (-7, 0, -14)),
        furniture("Planta", "planta", (-8, 0, 14)),
        drag_surface((FRONT - BACK, 2 * SIDE), ((FRONT + BACK) / 2, 0)),
        *markers(bebe, target, CAMERA_DISTANCE, CAMERA_ELEVATION),
    ])


FENCE = 18.0        # the garden's fence stands at x, z = +-FENCE
ROAM = 22.0         # the waypoints' square, well inside the fence
FENCE_WALL = 14.0   # the height of the fence's collision
FENCE_THICK = 3.0   # and its thickness, its inner face where the fence stands
LAWN_DEPTH = 4.0    # the lawn's collision, below its top face at y = 0


def jardin():
    bebe = (0, 0, 0)
    target = (0, PECHO, 0)
    grass = "procedural/texture/noise?a=7ccf6bff&b=5fb85aff&scale=16&seed=21&size=128"
    # The fence's collision stands well above the fence itself, so a toy thrown high never
    # leaves the garden (the baby and the pets would follow it out), and reaches a few units
    # outwards from its inner face, so toys and pets jammed into a corner are never pushed
    # through it. `outwards` is the side of the fence's local X that faces away from the lawn.
    def fence(outwards):
        return box((FENCE_THICK, FENCE_WALL, 2 * FENCE), (outwards * (FENCE_THICK / 2 - 0.2), FENCE_WALL / 2, 0))
    fences = [
        furniture("VallaFondo", "valla", (-FENCE, 0, 0), collider=fence(-1)),
        furniture("VallaFrente", "valla", (FENCE, 0, 0), rot=(0, 180, 0), collider=fence(-1)),
        furniture("VallaIzquierda", "valla", (0, 0, -FENCE), rot=(0, 90, 0), collider=fence(1)),
        furniture("VallaDerecha", "valla", (0, 0, FENCE), rot=(0, -90, 0), collider=fence(1)),
    ]
    trees = [furniture("Arbol{}".format(i), "arbol", p, rot=(0, a, 0))
             for i, (p, a) in enumerate((((-27, 0, -14), 0), ((-31, 0, 9), 70), ((-8, 0, -29), 140), ((6, 0, 30), 210),
                                         ((-40, 0, -2), 30)))]
    bushes = [furniture("Arbusto{}".format(i), "arbusto", p)
              for i, p in enumerate(((-15.5, 0, -15.5), (-15.5, 0, 15.5), (15.5, 0, -15.5), (15.5, 0, 15.5),
                                     (-22, 0, -4), (-21, 0, 20)))]
    flowers = [furniture("Flores{}".format(i), "flores", p) for i, p in enumerate(((-15.8, 0, -6.5), (-15.8, 0, 6.5)))]
    # The corner bushes inside the fence are room collision: solid for any body but the
    # draggables (toys and pets), which the physics lets through, so a thrown toy or a roaming
    # pet never sticks in a bush.
    hedges = obj("ColisionEscenario", layer="ColisionEscenario", children=[
        room_collision("Seto{}".format(i), p, (2.6, 2.4, 2.6))
        for i, p in enumerate(((-15.5, 0, -15.5), (-15.5, 0, 15.5), (15.5, 0, -15.5), (15.5, 0, 15.5)))])
    return room("jardin", [
        # The lawn reaches half a switch's slide along Z, as the rooms' floors do, so the two
        # sliding sets never lay one floor over the other. Its collision is a deep slab: the
        # crawling baby, whose colliders push without limit, presses the toys and pets it meets
        # into the lawn, and out of a thin one they drop through below it.
        drawn("Suelo", "procedural/plane?x=140&z={}&divisions=16".format(int(2 * SLIDE_HALF)), (0, 0, 0),
              [textured(grass, (40, 40 * 2 * SLIDE_HALF / 140))], layer="Ground",
              collider=box((140, LAWN_DEPTH, 2 * SLIDE_HALF), (0, -LAWN_DEPTH / 2, 0))),
        *fences, *trees, *bushes, *flowers, hedges,
        toys(("pelota", "Pelota", (-5.5, 0.9, -4.6)), ("osito", "Osito", (-7, 1.3, 4.6), 65),
             ("coche", "Coche", (-6.5, 0.9, -2), 125), ("torre", "Torre", (-7.5, 1.43, 1.4), 0),
             ("cubo_rojo", "CuboRojo", (-4.5, 0.55, 1.2), 10), ("cubo_azul", "CuboAzul", (-5.2, 0.55, 2.6), 35)),
        drag_surface((2 * FENCE - 2, 2 * FENCE - 2)),
        # Daylight: the garden lies beyond the room light's reach. The light switch leaves the sun
        # alone (only the room light "Luz" and the ambient colours change).
        obj("Sol", rot=(50, -110, 0), components=[{"type": "Light", "lightType": 0, "color": [1, 0.97, 0.9, 1],
                                                   "intensity": 0.7}]),
        obj("Waypoints", pos=(0, 20, 0), components=[{"type": "WaypointManager", "tamanio": [ROAM, 0, ROAM]}]),
        *markers(bebe, target, CAMERA_DISTANCE, CAMERA_ELEVATION),
    ])


ROOMS = {"cuna": cuna, "cambiador": cambiador, "vestidor": vestidor, "trona": trona, "banio": banio,
         "sofa": sofa, "jardin": jardin}


def main(argv):
    check = "--check" in argv
    OUT.mkdir(parents=True, exist_ok=True)
    stale = []
    for name, make in ROOMS.items():
        text = json.dumps(make(), indent=1, ensure_ascii=False) + "\n"
        path = OUT / (name + ".json")
        if check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(str(path))
        else:
            path.write_text(text, encoding="utf-8")
    if stale:
        print("out of date (run tools/gen_rooms.py):\n  " + "\n  ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
