#!/usr/bin/env python3
"""Writes the scenes of every building type the construction panel offers into content/data/scenes: the hotels
"hotel_button_0".."4" (hut, cottage, chalet, lodge, holiday village), the income buildings "income_button_0".."5"
(cafe, rental, shop, bar, spa, ski school) and the rating buildings "raiting_button_0".."5" (chair lift, T-bar,
double chair, gondola, cable car, ski jump). Each is drawn from the unit shapes of the model "building_shapes", the
panel quad, "smoke_puff" and the construction site "building_site", at the size of its footprint in "building_config"
(40 units a cell, centred on the building's origin, standing upright from its lower edge).

An upgradable building (the hotels and income buildings) has one look per upgrade level under "parent":
"look_0" (shown after construction, and the ghost the player places) to "look_3"; the building shows the look of
its level. The rating buildings have no levels: their parts stand under "parent" directly.

Every building works visibly: its chimney smokes, its sign glints, its flag waves, its lift's wheel turns and its
chairs ride the cable (loops named "working", which the building plays once it is made). Its construction site
shows the new building's frame growing behind the scaffold over the building time ("build_prepare" and
"build_process") under a crane whose hook goes up and down; a broken building shows dark smoke, boards across its
front and a warning sign ("parent/repair"). The moving parts are the shapes and motions of "building_shapes" and
the puffs of "smoke_puff".

The parts a placed building looks for are the same for every type: "builds" (the construction site), "parent"
(the finished building, with its glow, the breakdown look "repair" and the sale sign "sales" with its "buy"), the
markers "lux", "light", "info" (the level stars "level_1".."level_3"), "not_owned", "income", "workers" and "cost",
and "pb", the anchor of the progress bar and of the sale effects; hotels add "parent/area" and "no_tourist",
income buildings the reach of each level "range_0".."range_3" and "quantity", the count on its badge, which the
building moves to the child "badge" of the look that shows.
Run scripts/make-models.sh for the models.
Usage: scripts/make-building-scenes.py [FOLDER]"""
import os
import sys

CELL = 40
SHAPES = "building_shapes"
GLASS = "1 0.5 0.71 0.88"
DOOR = "1 0.42 0.26 0.15"
FIR = "1 0.2 0.45 0.28"
TRUNK = "1 0.45 0.3 0.18"
SNOW = "1 0.95 0.97 1"
GOLD = "1 1 0.84 0.2"
FLOWERS = "1 0.85 0.3 0.35"
LIT = "1 1 0.88 0.5"
STONE = "1 0.52 0.5 0.5"
PUFF = "smoke_puff"
# The count's badge on an income building: its size, rim and face.
BADGE = 22
RIM = "1 0.98 0.96 0.9"
FACE = "1 0.1 0.17 0.32"


def fmt(value):
    return f"{round(value, 2):g}"


def at(x, y, z=0.0, sx=1.0, sy=1.0):
    return f'local="{fmt(sx)} 0 0 0 {fmt(sy)} 0 0 0 1 {fmt(x)} {fmt(y)} {fmt(z)}"'


# --- the shapes, each placed by its own anchor

def box(name, x, y, w, h, colour, z=0.0):
    """A rectangle of w by h centred on (x, y)."""
    return f'<geometry name="{name}" model="panel_quad" {at(x, y, z, w, h)} color="{colour}"/>'


def block(name, x, bottom, w, h, colour, z=0.0):
    """A rectangle of w by h standing on (x, bottom)."""
    return box(name, x, bottom + h / 2, w, h, colour, z)


def gable(name, x, base, w, h, colour, z=0.0):
    return f'<geometry name="{name}" model="{SHAPES}.gable" {at(x, base, z, w, h)} color="{colour}"/>'


def disc(name, x, y, d, colour, z=0.0):
    return f'<geometry name="{name}" model="{SHAPES}.disc" {at(x, y, z, d, d)} color="{colour}"/>'


def ramp(name, x, y, w, h, colour, z=0.0):
    return f'<geometry name="{name}" model="{SHAPES}.ramp" {at(x, y, z, w, h)} color="{colour}"/>'


def line(name, x0, y0, x1, y1, colour, z=0.0):
    """A cable from the lower left (x0, y0) up to (x1, y1)."""
    return (f'<geometry name="{name}" model="{SHAPES}.rise" {at((x0 + x1) / 2, (y0 + y1) / 2, z, x1 - x0, y1 - y0)} '
            f'color="{colour}"/>')


# --- moving parts: each stands at the origin of a placed object, since a motion sets its object's whole pose

def motion_ranges(ranges):
    return "".join(f'<add_motion name="{name}" first="{first}" last="{last}" length="{length}"'
                   + (' loop="true"' if loop else "") + "/>" for name, first, last, length, loop in ranges)


def moving(name, x, y, z, inner, motion, ranges, sx=1.0, sy=1.0, frame=(1.0, 1.0)):
    """An object placed at (x, y, z) (its unit square stretched to `frame`) holding one geometry ("model colour",
    sx by sy) that the motion moves."""
    model, colour = inner
    fx, fy = frame
    return (f'<object name="{name}" {at(x, y, z, fx, fy)}><geometry name="{name}_part" model="{model}" '
            f'{at(0, 0, 0, sx / fx, sy / fy)} color="{colour}" motion="{SHAPES}.{motion}">{motion_ranges(ranges)}'
            '</geometry></object>')


def riders(tag, x0, y0, x1, y1, colour, w, h, z=-1.2, seconds=6.0):
    """Two chairs (or cabins) w by h riding up the cable from (x0, y0) to (x1, y1), half a ride apart."""
    return [moving(f"{tag}_{i}", x0, y0, z - 0.1 * i, (f"{SHAPES}.chair", colour), motion,
                   [("working", 0, 1, seconds, True)], w, h, (max(x1 - x0, 1), y1 - y0))
            for i, motion in enumerate(("ride", "ride_late"))]


def wheel(name, x, y, d, z=-0.8):
    """The bull wheel of a lift station, turning while the lift runs."""
    return moving(name, x, y, z, (f"{SHAPES}.wheel", "1 0.2 0.22 0.26"), "turn", [("working", 0, 1, 0.5, True)], d, d)


def smoke(tag, x, y, z, size=8.0, dark=False):
    """Two puffs rising from (x, y) half a turn apart while the building works (or smoulders, when dark)."""
    colour = "1 0.22 0.22 0.24" if dark else "1 0.93 0.94 0.97"
    name = "soot" if dark else "smoke"
    return [moving(f"{tag}{i}", x, y, z - 0.1 * i, (PUFF, colour), motion, [("working", 0, 1, 2.4, True)], size, size)
            for i, motion in enumerate((name, name + "_late"))]


def shine(name, x, y, w, h, z):
    """A white glint over a sign that comes and goes while the building works."""
    return (f'<geometry name="{name}" model="panel_quad" {at(x, y, z, w, h)} color="0 1 1 1" '
            f'motion="{SHAPES}.shine">{motion_ranges([("working", 0, 2, 1.6, True)])}</geometry>')


# --- houses and trees

def house(tag, x, bottom, w, storey, storeys, wall, roof, roof_h, columns, z=0.0, door=True, lit=0):
    """A house of one or more storeys with a row of windows on each (the top `lit` rows lit), a door and a gable
    roof with snow on its ridge."""
    parts = [block(f"{tag}walls", x, bottom, w, storey * storeys, wall, z),
             block(f"{tag}base", x, bottom - storey * 0.1, w * 1.04, storey * 0.1, STONE, z - 0.3)]
    top = bottom + storey * storeys
    parts.append(gable(f"{tag}roof", x, top, w * 1.16, roof_h, roof, z))
    parts.append(gable(f"{tag}snow", x, top + roof_h * 0.55, w * 1.16 * 0.45, roof_h * 0.45, SNOW, z - 0.2))
    pane = min(storey * 0.45, w / (columns * 2.2))
    for s in range(storeys):
        for c in range(columns):
            cx = x - w / 2 + w * (c + 0.5) / columns
            if door and s == 0 and columns % 2 == 1 and c == columns // 2:
                continue
            glass = LIT if s >= storeys - lit else GLASS
            parts.append(box(f"{tag}window_{s}_{c}", cx, bottom + storey * (s + 0.6), pane, pane, glass, z - 1))
    if door:
        parts.append(block(f"{tag}door", x, bottom, pane, storey * 0.62, DOOR, z - 1))
    return parts, top + roof_h


def fir(tag, x, bottom, h, z=0.0):
    return [block(f"{tag}trunk", x, bottom, h * 0.12, h * 0.25, TRUNK, z),
            gable(f"{tag}low", x, bottom + h * 0.18, h * 0.6, h * 0.5, FIR, z - 0.5),
            gable(f"{tag}high", x, bottom + h * 0.45, h * 0.45, h * 0.55, FIR, z - 0.6)]


def flag(tag, x, bottom, h, colour, z=-1.5):
    return [block(f"{tag}pole", x, bottom, 2, h, "1 0.35 0.35 0.38", z),
            moving(f"{tag}cloth", x + 1, bottom + h - 6, z, (f"{SHAPES}.cloth", colour), "wave",
                   [("working", 0, 2, 1.2, True)], 16, 11)]


# --- hotels: a house that grows a chimney and flower boxes, a storey, then a wing and a flag

HOTELS = {
    # name: (cells x, y, wall, roof, storey, base storeys, windows per storey, share of the width, roof height)
    # The hut fills its plot, as the first hotel always did; the others leave room beside them for a fir or a wing.
    "hotel_button_0": (2, 2, "1 0.91 0.84 0.69", "1 0.69 0.23 0.18", 54, 1, 3, 1.1, 36),
    "hotel_button_1": (2, 2, "1 0.72 0.5 0.32", "1 0.36 0.3 0.28", 34, 1, 3, 0.74, 34),
    "hotel_button_2": (3, 2, "1 0.86 0.78 0.62", "1 0.3 0.42 0.6", 36, 1, 5, 0.74, 36),
    "hotel_button_3": (3, 3, "1 0.62 0.42 0.3", "1 0.25 0.4 0.3", 32, 2, 5, 0.74, 32),
}


def hotel_look(name, level):
    cx, cy, wall, roof, storey, storeys, columns, share, roof_h = HOTELS[name]
    w, h = cx * CELL, cy * CELL
    bottom = -h / 2 - 8
    main_w = w * share
    main_x = -w / 2 + main_w / 2 if share < 1 else 0
    storeys += 1 if level >= 2 else 0
    parts, top = house("", main_x, bottom, main_w, storey, storeys, wall, roof, roof_h, columns,
                       lit=max(0, level - 1))
    chimney_x, chimney_top = main_x + main_w * 0.28, bottom + storey * storeys + storey * (0.5 + 0.3 * min(level, 1))
    parts.append(block("chimney", chimney_x, chimney_top - storey * 0.6, 6 + 2 * min(level, 1), storey * 0.6,
                       "1 0.5 0.3 0.25", 0.5))
    parts += smoke("smoke_", chimney_x, chimney_top, -0.5)
    if level >= 1:
        for c in range(columns):
            cx_ = main_x - main_w / 2 + main_w * (c + 0.5) / columns
            if columns % 2 == 1 and c == columns // 2:
                continue
            parts.append(box(f"flowers_{c}", cx_, bottom + storey * 0.6 - storey * 0.27, main_w / columns * 0.5, 4,
                             FLOWERS, -2))
    if share >= 1:
        # No room beside it: a porch grows in front at the top level, a fir stands at its corner before.
        if level >= 3:
            parts.append(block("porch", main_x, bottom, main_w * 0.55, storey * 0.3, roof, -2.5))
            parts += flag("flag_", main_x, top - 2, 22, GOLD, -2)
        else:
            parts += fir("fir_", w / 2 + 2, bottom - 4, storey * 0.8, -2.5)
        return parts, top
    side_x = w / 2 - (w - main_w) / 2
    if level >= 3:
        wing, _ = house("wing_", side_x, bottom, (w - main_w) * 0.95, storey * 0.9, 1, wall, roof, storey * 0.7, 1,
                        -0.2, door=False)
        parts += wing
        parts += flag("flag_", main_x, top - 2, 22, GOLD, -2)
    else:
        parts += fir("fir_", side_x, bottom, storey * 1.6, -0.2)
    return parts, top


# The holiday village: a group of chalets that grows a house a level, and a chapel at the top level.
VILLAGE_HOUSES = [(-52, 0, 0), (8, 0, 0), (-22, 46, 3), (60, 4, 0), (-66, 52, 3), (34, 50, 3)]
VILLAGE_WALLS = ["1 0.9 0.8 0.62", "1 0.74 0.52 0.34", "1 0.86 0.72 0.56", "1 0.8 0.6 0.45", "1 0.92 0.86 0.7",
                 "1 0.7 0.5 0.36"]
VILLAGE_ROOFS = ["1 0.69 0.23 0.18", "1 0.3 0.42 0.6", "1 0.36 0.3 0.28", "1 0.25 0.45 0.3", "1 0.6 0.3 0.2",
                 "1 0.3 0.3 0.45"]


def village_look(level):
    h = 3 * CELL
    bottom = -h / 2 - 6
    parts = []
    top = 0
    for i, (x, dy, z) in enumerate(VILLAGE_HOUSES[:2 + level]):
        house_parts, house_top = house(f"house_{i}_", x, bottom + dy, 40, 28, 1, VILLAGE_WALLS[i], VILLAGE_ROOFS[i],
                                       24, 1, z, lit=1 if level >= 2 else 0)
        parts += house_parts
        top = max(top, house_top)
    parts.append(block("chimney", -44, bottom + 40, 6, 20, "1 0.5 0.3 0.25", 0.5))
    parts += smoke("smoke_", -44, bottom + 60, -0.5)
    if level >= 1:
        parts += fir("fir_", 78, bottom + 44, 44, 3.5)
    if level >= 3:
        parts.append(block("chapel", 2, bottom + 52, 16, 60, "1 0.95 0.93 0.88", 3.2))
        parts.append(gable("chapel_roof", 2, bottom + 112, 22, 26, "1 0.5 0.2 0.16", 3.2))
        parts.append(disc("bell", 2, bottom + 96, 8, GOLD, 2.6))
        top = max(top, bottom + 138)
    return parts, top


# --- income buildings: a shop front that grows an awning, a storey, then a roof sign and lamps

INCOMES = {
    # name: (cells x, y, wall, roof, storey, gable roof, sign colour)
    "income_button_0": (2, 1, "1 0.78 0.57 0.35", "1 0.25 0.56 0.29", 34, True, "1 0.95 0.82 0.23"),
    "income_button_1": (2, 1, "1 0.55 0.65 0.78", "1 0.22 0.3 0.45", 34, True, "1 0.9 0.3 0.25"),
    "income_button_2": (2, 1, "1 0.95 0.9 0.75", "1 0.75 0.25 0.2", 34, True, "1 0.3 0.6 0.9"),
    "income_button_3": (2, 2, "1 0.5 0.33 0.2", "1 0.3 0.2 0.15", 38, False, "1 0.95 0.6 0.2"),
    "income_button_4": (2, 2, "1 0.93 0.95 0.97", "1 0.55 0.7 0.8", 38, False, "1 0.4 0.8 0.85"),
    "income_button_5": (3, 2, "1 0.95 0.8 0.35", "1 0.2 0.35 0.7", 38, True, "1 0.9 0.2 0.2"),
}


def signature(name, x0, x1, bottom, storey):
    """What tells the type apart at every level, beside or on the shop."""
    if name == "income_button_0":  # a cup on the sign
        return [disc("cup", x0 + 10, bottom + storey + 10, 14, "1 1 1 1", -2)]
    if name == "income_button_1":  # skis leaning by the door
        return [block(f"ski_{i}", x1 + 6 + 6 * i, bottom, 3, storey * 0.95, colour, -2)
                for i, colour in enumerate(["1 0.9 0.2 0.2", "1 0.95 0.8 0.2", "1 0.2 0.4 0.9"])]
    if name == "income_button_2":  # goods in the window
        return [box(f"goods_{i}", x0 + 12 + 9 * i, bottom + storey * 0.5, 6, 6, colour, -2)
                for i, colour in enumerate(["1 0.9 0.3 0.3", "1 0.3 0.8 0.4", "1 0.95 0.85 0.3"])]
    if name == "income_button_3":  # a round sign and a barrel
        return [disc("sign_round", x1 - 6, bottom + storey * 0.85, 14, "1 0.95 0.6 0.2", -2),
                disc("barrel", x1 + 8, bottom + 7, 14, "1 0.55 0.35 0.15", -2)]
    if name == "income_button_4":  # a pool with steam
        return ([block("pool", x1 + 2, bottom - 2, 22, 8, "1 0.45 0.8 0.95", -2)]
                + smoke("steam_", x1 + 2, bottom + 6, -2.5, 9))
    # the ski school: a flag and a little skier
    return flag("school_flag_", x1 + 8, bottom, storey * 1.4, "1 0.9 0.2 0.2") + [
        disc("skier_head", x0 - 8, bottom + 20, 7, "1 0.96 0.8 0.66", -2),
        block("skier_body", x0 - 8, bottom + 3, 7, 13, "1 0.2 0.4 0.9", -2),
        box("skier_skis", x0 - 8, bottom + 2, 18, 2, "1 0.9 0.2 0.2", -2.2)]


# The income buildings with a stove: the cafe and the bar; the spa's pool steams instead.
SMOKING = ("income_button_0", "income_button_3")


def income_look(name, level):
    cx, cy, wall, roof, storey, gabled, sign = INCOMES[name]
    w, h = cx * CELL, cy * CELL
    bottom = -h / 2 - 6
    body_w = w * 0.72
    x = -w * 0.1
    storeys = 2 if level >= 2 else 1
    x0, x1 = x - body_w / 2, x + body_w / 2
    parts = [block("walls", x, bottom, body_w, storey * storeys, wall),
             block("base", x, bottom - storey * 0.1, body_w * 1.04, storey * 0.1, STONE, -0.3)]
    top = bottom + storey * storeys
    if gabled:
        parts.append(gable("roof", x, top, body_w * 1.18, storey * 0.8, roof))
        parts.append(gable("snow", x, top + storey * 0.44, body_w * 0.53, storey * 0.36, SNOW, -0.2))
        roof_top = top + storey * 0.8
    else:
        parts.append(block("roof", x, top, body_w * 1.08, 7, roof))
        parts.append(block("snow", x, top + 5, body_w * 1.02, 4, SNOW, -0.2))
        roof_top = top + 7
    if name in SMOKING:
        parts.append(block("chimney", x0 + body_w * 0.2, top, 7, storey * 0.9, "1 0.5 0.3 0.25", 0.5))
        parts += smoke("smoke_", x0 + body_w * 0.2, top + storey * 0.9, -0.5)
    parts.append(box("window", x - body_w * 0.18, bottom + storey * 0.5, body_w * 0.42, storey * 0.5, GLASS, -1))
    parts.append(block("door", x + body_w * 0.27, bottom, body_w * 0.16, storey * 0.7, DOOR, -1))
    parts.append(box("sign", x, bottom + storey * 0.92, body_w * 0.6, 7, sign, -1))
    parts.append(shine("sign_shine", x, bottom + storey * 0.92, body_w * 0.6, 7, -1.1))
    if level >= 1:
        for i in range(5):
            parts.append(block(f"awning_{i}", x0 + body_w * (i + 0.5) / 5, bottom + storey * 0.76, body_w / 5, 5,
                               sign if i % 2 == 0 else "1 1 1 1", -1.5))
    if level >= 2:
        for i in range(3):
            parts.append(box(f"upper_window_{i}", x0 + body_w * (i + 0.5) / 3, bottom + storey * 1.55,
                             storey * 0.35, storey * 0.35, LIT if level >= 3 else GLASS, -1))
    if level >= 3:
        parts.append(block("roof_sign", x, roof_top - 4, body_w * 0.5, 12, sign, -1.2))
        parts.append(box("roof_sign_band", x, roof_top + 2, body_w * 0.4, 3, "1 1 1 1", -1.4))
        parts += [disc(f"lamp_{i}", lx, bottom + storey * 0.7, 6, GOLD, -2) for i, lx in enumerate((x0 - 3, x1 + 3))]
        roof_top += 8
    parts += signature(name, x0, x1, bottom, storey)
    # The count's badge: on the roof's face under its snow, or resting on a flat roof (or its sign).
    badge_y = top + storey * 0.22 if gabled else roof_top + BADGE / 2 - 1
    parts.append(f'<object name="badge" {at(x, badge_y)}/>')
    return parts, roof_top


# --- rating buildings: lifts and the jump, one look each

GREY = "1 0.55 0.55 0.58"
DARK = "1 0.31 0.35 0.42"
PYLON = "1 0.35 0.37 0.4"
CABLE = "1 0.16 0.16 0.16"


def chair_lift():
    parts = station("low_", -22, -66, 32, 22) + station("high_", 24, 34, 26, 18)
    parts += [block("pylon", 2, -52, 5, 84, PYLON), line("cable", -22, -38, 24, 48, CABLE, -0.5),
              wheel("wheel", -22, -38, 14)]
    parts += riders("chair", -22, -38, 24, 48, "1 0.82 0.25 0.19", 11, 18)
    return parts, 60


def station(tag, x, bottom, w, h, z=0.0):
    return [block(f"{tag}house", x, bottom, w, h, GREY, z), gable(f"{tag}roof", x, bottom + h, w * 1.2, h * 0.45, DARK, z)]


def t_bar():
    bottom, top = -66, 66
    parts = station("station_", -4, bottom, 26, 20) + [
        block("pylon_low", 8, bottom, 4, 60, PYLON), block("pylon_high", 8, 10, 4, 56, PYLON),
        block("rope", 10, bottom + 18, 2, top - bottom - 18, CABLE, -0.5), wheel("wheel", 8, bottom + 20, 12)]
    parts += riders("bar", 10, bottom + 20, 10, top, "1 0.9 0.55 0.1", 10, 16, seconds=5.0)
    return parts, top


def double_chair():
    parts = station("low_", -24, -66, 30, 22) + station("high_", 26, 30, 24, 18)
    parts += [block("pylon", 4, -50, 5, 80, PYLON), line("cable", -24, -40, 26, 44, CABLE, -0.5),
              wheel("wheel", -24, -40, 16)]
    parts += riders("chair", -24, -40, 26, 44, "1 0.2 0.5 0.85", 16, 20)
    return parts, 60


def gondola():
    parts = station("low_", -22, -86, 34, 26) + station("high_", 24, 44, 30, 22)
    parts += [block("pylon_1", -2, -70, 5, 80, PYLON), block("pylon_2", 12, -10, 5, 80, PYLON),
              line("cable", -22, -54, 24, 64, CABLE, -0.5), wheel("wheel", -22, -54, 18)]
    parts += riders("cabin", -22, -54, 24, 64, "1 0.9 0.25 0.2", 14, 30, seconds=8.0)
    return parts, 82


def cable_car():
    parts = station("low_", -40, -86, 40, 34) + station("high_", 38, 40, 40, 30)
    parts += [block("tower", 4, -60, 9, 110, PYLON),
              line("cable_1", -40, -50, 38, 68, CABLE, -0.5), line("cable_2", -40, -44, 38, 74, CABLE, -0.6)]
    parts += [wheel("wheel", -40, -50, 22),
              moving("cabin", -40, -47, -1.2, (f"{SHAPES}.chair", "1 0.85 0.2 0.2"), "ride",
                     [("working", 0, 1, 10, True)], 30, 40, (78, 118))]
    return parts, 88


def ski_jump():
    parts = [ramp("landing", 6, -58, 76, 40, SNOW, 0.5),
             ramp("inrun", -10, 24, 40, 70, "1 0.5 0.6 0.75", 0),
             block("inrun_post", -26, -38, 6, 27, PYLON, 0.2),
             block("tower", -26, 58, 10, 18, DARK, -0.5),
             block("judges", 30, -40, 16, 30, "1 0.6 0.45 0.3", -0.5),
             box("judges_window", 30, -18, 12, 6, GLASS, -1)]
    parts += flag("flag_", 38, -70, 26, "1 0.2 0.5 0.9")
    return parts, 80


RATINGS = {
    "raiting_button_0": (2, 3, chair_lift),
    "raiting_button_1": (1, 3, t_bar),
    "raiting_button_2": (2, 3, double_chair),
    "raiting_button_3": (2, 4, gondola),
    "raiting_button_4": (3, 4, cable_car),
    "raiting_button_5": (2, 4, ski_jump),
}

TITLES = {
    "hotel_button_0": "The hut, the first hotel", "hotel_button_1": "The cottage, a hotel",
    "hotel_button_2": "The chalet, a hotel", "hotel_button_3": "The lodge, a hotel",
    "hotel_button_4": "The holiday village, the largest hotel",
    "income_button_0": "The cafe, an income building", "income_button_1": "The ski rental, an income building",
    "income_button_2": "The shop, an income building", "income_button_3": "The bar, an income building",
    "income_button_4": "The spa, an income building", "income_button_5": "The ski school, an income building",
    "raiting_button_0": "The chair lift, a rating building", "raiting_button_1": "The T-bar, a rating building",
    "raiting_button_2": "The double chair, a rating building", "raiting_button_3": "The gondola, a rating building",
    "raiting_button_4": "The cable car, a rating building", "raiting_button_5": "The ski jump, a rating building",
}


# --- the construction site, the breakdown

WOOD = "1 0.62 0.45 0.25"
CRANE = "1 0.95 0.6 0.1"


def site_parts():
    """The construction site in the units of the model "building_site" (100 wide, its ground from -50 to -30): the
    frame of the new building grows behind the scaffold from "build_prepare" to the end of "build_process" (the
    building sets that motion's length to the building time), while the crane's hook goes up and down."""
    frame = moving("frame", 0, -30, 0.6, (f"{SHAPES}.block", "1 0.86 0.74 0.55"), "grow",
                   [("build_prepare", 0, 0, 0, False), ("build_process", 0, 1, 1, False)], 60, 56, (60, 56))
    return ['<geometry name="ground" model="building_site.ground" color="1 0.6 0.56 0.5"/>', frame,
            '<geometry name="scaffold" model="building_site.scaffold" color="1 0.71 0.54 0.31"/>',
            block("crane_mast", 44, -30, 4, 90, CRANE, -1.5), box("crane_jib", 16, 61, 74, 4, CRANE, -1.5),
            box("crane_weight", 50, 57, 8, 8, DARK, -1.6),
            moving("crane_hook", -8, 59, -1.7, (f"{SHAPES}.chair", CABLE), "hook", [("working", 0, 2, 3, True)], 6,
                   24),
            box("planks_low", -32, -27, 24, 4, WOOD, -2), box("planks_high", -30, -23, 20, 4, "1 0.72 0.55 0.32", -2)]


def breakdown_parts(w, h, top):
    """What a broken building shows ("parent/repair"): dark smoke from its roof, a warning sign and boards across
    its front."""
    low = -h / 2
    sign_x, sign_y = w / 2 - 12, top - 30
    inside = smoke("soot_", -w * 0.1, top - 14, -13, 12, dark=True) + [
        box("board_1", 0, low + 10, w * 0.5, 5, "1 0.55 0.4 0.22", -12),
        box("board_2", 0, low + 20, w * 0.42, 5, "1 0.5 0.36 0.2", -12.1),
        gable("warning", sign_x, sign_y, 24, 21, "1 0.86 0.16 0.12", -14),
        block("warning_mark", sign_x, sign_y + 7, 3, 9, "1 1 1 1", -14.2),
        box("warning_dot", sign_x, sign_y + 4, 3, 3, "1 1 1 1", -14.2)]
    return ['<object name="repair">'] + ["\t" + part for part in inside] + ["</object>"]


# --- the scene around the looks

def indent(parts, depth):
    return "".join("\t" * depth + p + "\n" for p in parts)


def common_head(name, cx, cy, body):
    w, h = cx * CELL, cy * CELL
    site = max(cx, cy, 2) / 2
    low = -max(h, 2 * CELL) / 2
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<!-- {TITLES[name]}, written by scripts/make-building-scenes.py (the parts every building type has are listed
     there). -->
<{name}>
\t<object name="builds" {at(0, 0, 0, site, site)}>
{indent(site_parts(), 2)}\t</object>
\t<object name="parent">
{body}\t\t<geometry name="glow" model="panel_quad" {at(0, 0, 4, w + 36, h + 36)} color="0.35 1 0.95 0.55"/>
''', w, h, low


def badge_place(look):
    """Where the look's child "badge" stands (income_look adds it)."""
    anchor = next(part for part in look if part.startswith('<object name="badge"'))
    values = anchor.split('local="')[1].split('"')[0].split()
    return float(values[9]), float(values[10])


def kind_markers(kind, w, h, low, badge):
    parts = []
    if kind == "hotel":
        parts.append(f'<geometry name="no_tourist" model="icon_tourist" {at(-w / 2, low, -12, 0.8, 0.8)} '
                     f'color="1 0.55 1 0.55"/>')
    if kind == "income":
        for level in range(4):
            side = 120 * (3 + level) + 40 * (max(w, h) // CELL - 2)
            parts.append(f'<object name="range_{level}" visible="false"><geometry name="reach" model="panel_quad" '
                         f'{at(0, 0, 2, side, side)} color="0.3 0.95 0.85 0.4"/></object>')
        # A round plate with a snow-white rim and a face in the panels' dark blue behind the white count, drawn in
        # that order over the building, at the field's top sorts (2 to 4, with the level stars). The plate is the
        # count's child, so it comes and goes with it and takes its colour: the count stays white.
        parts.append(f'<text name="quantity" model="panel_label" {at(badge[0], badge[1], -14)} text="0" font_id="0" '
                     f'alignment="cc" color="1 1 1 1" sort="4">'
                     f'<geometry name="rim" model="{SHAPES}.disc" {at(0, 0, 1, BADGE, BADGE)} color="{RIM}" sort="2"/>'
                     f'<geometry name="face" model="{SHAPES}.disc" {at(0, 0, 0.5, BADGE - 3, BADGE - 3)} '
                     f'color="{FACE}" sort="3"/></text>')
    return parts


def scene(name, kind, cx, cy, looks, top):
    """The scene of a building type: `top` is the height of its first look (where its level stars and its breakdown
    sign stand); an income building's count starts on the badge of its first look."""
    body = []
    if kind == "rating":
        body = indent(looks[0], 2)
    else:
        for level, look in enumerate(looks):
            hidden = ' visible="false"' if level else ""
            body.append(f'\t\t<object name="look_{level}"{hidden}>\n' + indent(look, 3) + "\t\t</object>\n")
        body = "".join(body)
    head, w, h, low = common_head(name, cx, cy, body)
    parent_tail = []
    if kind != "rating":
        parent_tail += breakdown_parts(w, h, top)
    if kind == "hotel":
        parent_tail.append(f'<geometry name="area" model="panel_quad" {at(0, 0, 3, w + 44, h + 44)} '
                           f'color="0.45 1 0.9 0.3" visible="false"/>')
    sales = (f'\t\t<object name="sales" {at(0, low - 20, -10)}>\n'
             f'\t\t\t<button name="buy" model="icon_coin" {at(0, 0, -1, 1.4, 1.4)} click_snd="button_click"/>\n'
             '\t\t</object>\n')
    ghost = "\t<object name=\"ghost\">\n" + indent(looks[0], 2) + "\t</object>\n"
    if kind == "rating":
        info = '\t<object name="info"/>\n'
    else:
        info = (f'\t<object name="info" {at(-w / 2, top - 18, -14)}>\n'
                + "".join(f'\t\t<geometry name="level_{i}" model="icon_star" {at(16 * (i - 1), 0, 0, 0.5, 0.5)} '
                          f'sort="4"/>\n' for i in (1, 2, 3)) + "\t</object>\n")
    markers = [f'<object name="lux"/>',
               f'<geometry name="light" model="panel_quad" {at(0, 0, 6, w + 40, h + 40)} color="0.45 1 0.85 0.2"/>']
    tail = [f'<geometry name="not_owned" model="panel_quad" {at(w / 2, low, -12, 18, 18)} color="0.85 0.7 0.7 0.7"/>',
            '<object name="income"/>', '<object name="workers"/>']
    tail += kind_markers(kind, w, h, low, badge_place(looks[0]) if kind == "income" else None)
    tail += [f'<text name="cost" model="panel_label" {at(0, low - 48, -12)} text="" font_id="0" alignment="cc" '
             f'color="1 1 0.92 0.35"/>', f'<object name="pb" {at(0, low - 45, -20)}/>']
    return (head + indent(parent_tail, 2) + sales + "\t</object>\n" + ghost + indent(markers, 1) + info
            + indent(tail, 1) + f"</{name}>\n")


def scenes():
    made = {}
    for name, spec in HOTELS.items():
        looks = [hotel_look(name, level) for level in range(4)]
        made[name] = scene(name, "hotel", spec[0], spec[1], [l[0] for l in looks], looks[0][1])
    looks = [village_look(level) for level in range(4)]
    made["hotel_button_4"] = scene("hotel_button_4", "hotel", 4, 3, [l[0] for l in looks], looks[0][1])
    for name, spec in INCOMES.items():
        looks = [income_look(name, level) for level in range(4)]
        made[name] = scene(name, "income", spec[0], spec[1], [l[0] for l in looks], looks[0][1])
    for name, (cx, cy, draw) in RATINGS.items():
        parts, top = draw()
        made[name] = scene(name, "rating", cx, cy, [parts], top)
    return made


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "data", "scenes")
    for name, text in scenes().items():
        with open(os.path.join(folder, name + ".rscene"), "w") as out:
            out.write(text)


if __name__ == "__main__":
    main()
