#!/usr/bin/env python3
"""Writes a location's scene (content/data/scenes/<name>.rscene) from the ASCII map of its 24 by 16 field.

`write_scene(name, rows, out_path)`: `rows` are 16 strings of 24 characters, row 0 at the top of the screen:
    .  snow (free)            ~  water                  ^  slope
    R  rocks (unavailable)    T  firs (unavailable)     v  view point
    =  road                   w  road where the work cars start
    x  blocked under a panel (nothing drawn but snow)   P  plot on offer
The game draws the roads and plots on their cells itself, so the scene draws the snow under them.

The scene keeps what the game looks up: the root element named like the location, the object "ground" (sort 0,
behind everything of the level) holding the pictures, and the hidden geometry "field" the field grid is built on.
Cells are 40 units, x from 32 to 992 and y from 40 to 680 on the y-up screen.
Usage as a command: scripts/terrain_scene.py NAME MAPFILE [OUT]  (MAPFILE: the 16 rows, one a line)."""
import os
import sys

COLUMNS, ROWS, CELL = 24, 16, 40
FIELD_LEFT, FIELD_TOP = 32, 680
# The ground object sits at the screen's centre; its pictures are placed relative to it.
GROUND_X, GROUND_Y = 512, 384
ALPHABET = set(".~^RTv=wxP")

# Which piece of the model "terrain_piece" stands on a cell of a letter, in how many looks; the ground's own
# pieces lie at depth 1 (their edges at 1.5) in front of the snow, what stands up at 2.
PIECE = {"R": "rocks", "T": "firs", "v": "view"}
LOOKS = {"R": 4, "T": 4, "v": 1}
# The water and the slope run on over SPAN by SPAN cells before their pictures repeat.
SPAN = 4
# The sides of a cell by the bit they set in an edge piece's number.
SIDES = ((8, 0, -1), (4, -1, 0), (2, 0, 1), (1, 1, 0))


class MapError(ValueError):
    """A map the scene cannot be written from: the message says which row or letter is wrong."""


def check_rows(rows):
    if len(rows) != ROWS:
        raise MapError(f"the map has {len(rows)} rows, a field has {ROWS}")
    for y, row in enumerate(rows):
        if len(row) != COLUMNS:
            raise MapError(f"row {y} has {len(row)} cells, a field row has {COLUMNS}")
        wrong = sorted(set(row) - ALPHABET)
        if wrong:
            raise MapError(f"row {y} holds {''.join(wrong)!r}, which is no cell letter")


def cell_centre(x, y):
    """The centre of cell (x, y) relative to the ground object."""
    return (FIELD_LEFT + CELL * x + CELL // 2 - GROUND_X, FIELD_TOP - CELL * y - CELL // 2 - GROUND_Y)


def open_sides(rows, x, y):
    """The bits of the sides of cell (x, y) whose neighbour is of another letter; the field's border is none."""
    mask = 0
    for bit, dx, dy in SIDES:
        nx, ny = x + dx, y + dy
        if 0 <= nx < COLUMNS and 0 <= ny < ROWS and rows[ny][nx] != rows[y][x]:
            mask |= bit
    return mask


def look(x, y, looks):
    """A fixed look for the cell, so neighbours seldom repeat each other."""
    return (x * 7 + y * 13 + (x * y) % 5) % looks


def piece(name, part, x, y, z, size=CELL):
    cx, cy = cell_centre(x, y)
    return (f'\t\t<geometry name="{name}" model="terrain_piece.{part}" '
            f'local="{size} 0 0 0 {size} 0 0 0 1 {cx} {cy} {z}"/>')


def ground_pieces(rows, letter, part, edge, name):
    """The ground of every cell of a letter (the piece `part`, named `name` with the cell), then the edges where it
    meets other ground, on top."""
    cells = [(x, y) for y in range(ROWS) for x in range(COLUMNS) if rows[y][x] == letter]
    lines = [piece(f"{name}_{x}_{y}", f"{part}_{x % SPAN}_{y % SPAN}", x, y, -1) for x, y in cells]
    for x, y in cells:
        mask = open_sides(rows, x, y)
        if mask:
            lines.append(piece(f"{edge}_{x}_{y}", f"{edge}_{mask}", x, y, -1.5))
    return lines


def standing_pieces(rows):
    """Rocks, firs and view points row by row from the top, so a nearer one stands in front."""
    lines = []
    for y in range(ROWS):
        for x in range(COLUMNS):
            letter = rows[y][x]
            if letter in PIECE:
                part = PIECE[letter] if LOOKS[letter] == 1 else f"{PIECE[letter]}_{look(x, y, LOOKS[letter])}"
                lines.append(piece(f"{PIECE[letter]}_{x}_{y}", part, x, y, -2))
    return lines


def pictures(rows):
    lines = [f'\t\t<geometry name="snow" model="terrain_piece.snow" local="1024 0 0 0 768 0 0 0 1 0 0 0"/>']
    lines += ground_pieces(rows, "^", "slope", "slope_side", "slope")
    lines += ground_pieces(rows, "~", "water", "shore", "lake")
    return lines + standing_pieces(rows)


def scene_text(name, rows):
    check_rows(rows)
    body = "\n".join(pictures(rows))
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<!-- The location "{name}", written by scripts/terrain_scene.py from its map of 24 by 16 cells of 40 units (x 32 to
     992, y 40 to 680 on the y-up screen). "ground" draws the snow, slope, water, rocks, firs and view points (model
     "terrain_piece") behind everything of the level; the game draws roads and plots on their cells. The field ("field", model "field") is
     hidden: the field grid shows it as the placement overlay. -->
<{name}>
\t<object name="ground" local="1 0 0 0 1 0 0 0 1 {GROUND_X} {GROUND_Y} 50" sort="0">
{body}
\t</object>
\t<geometry name="field" model="field" local="1 0 0 0 1 0 0 0 1 512 360 -10" width="24" height="16" visible="false"/>
</{name}>
'''


def write_scene(name, rows, out_path):
    """Writes the scene of location `name` from its 16 map rows to `out_path`; a wrong map raises MapError and
    leaves the file as it was."""
    text = scene_text(name, list(rows))
    temporary = out_path + ".tmp"
    with open(temporary, "w") as out:
        out.write(text)
    os.replace(temporary, out_path)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__.split("Usage as a command: ")[1])
    name, map_file = sys.argv[1], sys.argv[2]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[3] if len(sys.argv) == 4 else os.path.join(root, "content", "data", "scenes", name + ".rscene")
    with open(map_file) as source:
        rows = [line.rstrip("\n") for line in source if line.strip()]
    try:
        write_scene(name, rows, out)
    except MapError as error:
        print(f"terrain_scene.py: {map_file}: {error}; {out} is left as it was", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
