#!/usr/bin/env python3
"""Plays the shipped catalogue the way an attentive player would and prints when each level is
reached, to check the pace of progress (the target: level 5 after about an hour of care).

    tools/catalogue_balance.py [assets/catalogue.json] [--minutes 120]

The model follows the game's rules: a level costs 100 * 1.4^level points (32-bit float); a
commanded item is accepted while its drained use count + 1 <= limite; a rubbed item counts while
the drained count <= limite (choosing a rubbed item that carries a command records one use first);
the count drains at limite / horaslimite per hour. Only saturating items pay points and stars; a
diaper pays only when the diaper is soiled (eight hours after a change), so it pays nothing here.
The player starts with 1000 stars in the first room, unlocks every room for free as soon as its
level allows (the wait is its AutomaticUnlockMinutes), buys the cheapest useful item it can afford
and re-uses any item as soon as it pays again. A command keeps the baby busy for the duration of
its routine; a counted rub takes about two seconds of rubbing.
"""
import argparse, json, math, struct

def f32(x): return struct.unpack('f', struct.pack('f', x))[0]

BUSY = {4: 6.5, 5: 28.4, 8: 22.1, 13: 4.1, 14: 6.5, 15: 6.5, 16: 6.5, 9: 0.5, 10: 0.5}
RUB_MODES = {1, 2, 3, 4, 5}
COMMANDS_THAT_RECORD = {0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16}
CLEAN_TICKLE = {1, 3}  # these modes pay their stars twice

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('catalogue', nargs='?', default='assets/catalogue.json')
    ap.add_argument('--minutes', type=float, default=120)
    ap.add_argument('--trace', action='store_true', help='print the state every five minutes')
    a = ap.parse_args()
    doc = json.load(open(a.catalogue))
    items = {i['id']: i for i in doc['items']}
    rooms = doc['rooms']
    g = lambda r, k, d: r.get(k, d)

    level, pct, stars = 1, f32(0.0), 1000
    owned = {i for i, r in items.items() if g(r, 'Comprado', False)}
    stock = {i: g(r, 'Cantidad', 0) for i, r in items.items()}
    unlock_at = {r['id']: (0.0 if g(r, 'Comprado', False) else None) for r in rooms}
    record = {}  # id -> (count, time in hours)
    t, busy_until, reached, bought, last = 0.0, 0.0, {1: 0.0}, [], None

    def drained(i, now_h):
        c, when = record[i]
        r = items[i]
        rate = g(r, 'limite', 0) / max(g(r, 'horaslimite', 0), 1)
        return max(0.0, c - rate * (now_h - when))

    def award(points):
        nonlocal level, pct, stars
        pct = f32(pct + f32(points / f32(f32(1.4) ** level)))
        if pct > 100:
            pct = f32(pct - 100); level += 1; reached[level] = t
            stars += level * 10 - 10

    end = a.minutes * 60
    while t < end:
        now_h = t / 3600
        for r in rooms:
            if unlock_at[r['id']] is None and level >= g(r, 'MinimumLevel', 0):
                unlock_at[r['id']] = t + 60 * g(r, 'AutomaticUnlockMinutes', 14)
        open_rooms = [r for r in rooms if unlock_at[r['id']] is not None and unlock_at[r['id']] <= t]
        offered = []
        for r in open_rooms:
            for i in r.get('presenteIZ', []):
                if i not in offered: offered.append(i)
        # Shopping: the cheapest saturating item in an open room that is not yet usable.
        for i in sorted(offered, key=lambda i: g(items[i], 'precioEstrellas', 100)):
            r = items[i]; price = g(r, 'precioEstrellas', 100)
            if not g(r, "Comprable", False) or not g(r, "satura", False) or price < 0 or g(r, "MsgBebe", 12) == 7: continue
            if level < g(r, 'MinimumLevel', 0) and i not in owned: continue
            need = (i not in owned) if not g(r, 'consumible', False) else stock[i] == 0
            if need and stars >= price:
                stars -= price
                if g(r, 'consumible', False): stock[i] += g(r, 'CantidadPorCompra', 1)
                else: owned.add(i)
                bought.append((round(t / 60, 1), i))
        if a.trace and int(t) % 300 == 0:
            print(f'  {t / 60:5.1f} min: level {level} {pct:5.1f} %, {stars} stars, rooms {[r["id"] for r in open_rooms]}')
        if t < busy_until:
            t += 1; continue
        used = False
        for i in offered:
            r = items[i]
            if not g(r, 'satura', False) or g(r, 'MsgBebe', 12) == 7: continue
            if g(r, 'Comprable', False) and i not in owned and not g(r, 'consumible', False): continue
            if g(r, 'consumible', False) and stock[i] == 0: continue
            L, P, S = g(r, 'limite', 0), g(r, 'PuntosDeNivel', 0), g(r, 'aportaEstrellasAlUsarse', 0)
            mode, cmd = g(r, 'MsgUser', 6), g(r, 'MsgBebe', 12)
            if mode in RUB_MODES:
                c = drained(i, now_h) if i in record else None
                # Choosing the item again records a use; rubbing on after that does not.
                pick_ok = last != i and cmd in COMMANDS_THAT_RECORD and (c is None or c + 1 <= L)
                rub_ok = (c if c is not None else 0) + (1 if pick_ok else 0) <= L
                if not rub_ok: continue
                base = (c or 0) + (1 if pick_ok else 0)
                record[i] = (base + 1, now_h)
                award(P); stars += S * (2 if mode in CLEAN_TICKLE else 1)
                busy_until = t + 2; used = True; last = i; break
            if i in record and drained(i, now_h) + 1 > L: continue
            record[i] = ((drained(i, now_h) + 1) if i in record else 1.0, now_h)
            if g(r, 'consumible', False): stock[i] -= 1
            award(P); stars += S
            busy_until = t + BUSY.get(cmd, 3); used = True; last = i; break
        t += 1 if not used else 0

    for L in sorted(reached):
        print(f'level {L}: {reached[L] / 60:6.1f} min')
    print(f'after {a.minutes:.0f} min: level {level}, {pct:.1f} %, {stars} stars')
    print('bought:', ', '.join(f'{i} ({m} min)' for m, i in bought))

if __name__ == '__main__':
    main()
