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

# Colours of the flat pictures, by the cell letter that carries them.
FLAT = {
    "^": ("slope", "1 0.84 0.88 0.94"),
    "~": ("lake", "1 0.42 0.62 0.82"),
    "R": ("rocks", "1 0.52 0.5 0.48"),
    "T": ("fir", "1 0.16 0.36 0.24"),
    "v": ("view", "1 0.98 0.86 0.55"),
}
SNOW_COLOUR = "1 0.93 0.95 0.98"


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


def rectangles(rows, letter):
    """Covers the cells of one letter with few rectangles (x, y, width, height): each grows right along its row,
    then down over the rows that hold the same run."""
    taken = [[False] * COLUMNS for _ in range(ROWS)]
    found = []
    for y in range(ROWS):
        for x in range(COLUMNS):
            if rows[y][x] != letter or taken[y][x]:
                continue
            width = 1
            while x + width < COLUMNS and rows[y][x + width] == letter and not taken[y][x + width]:
                width += 1
            height = 1
            while y + height < ROWS and all(rows[y + height][x + i] == letter and not taken[y + height][x + i]
                                            for i in range(width)):
                height += 1
            for j in range(height):
                for i in range(width):
                    taken[y + j][x + i] = True
            found.append((x, y, width, height))
    return found


def quad(name, width, height, x, y, z, colour):
    return (f'\t\t<geometry name="{name}" model="panel_quad" local="{width} 0 0 0 {height} 0 0 0 1 {x:g} {y:g} {z}" '
            f'color="{colour}"/>')


def flat_pictures(rows):
    lines = [quad("snow", 1024, 768, 0, 0, 0, SNOW_COLOUR)]
    for letter, (name, colour) in FLAT.items():
        for n, (x, y, w, h) in enumerate(rectangles(rows, letter), 1):
            cx, cy = cell_centre(x, y)
            lines.append(quad(f"{name}_{n}", CELL * w, CELL * h, cx + CELL * (w - 1) / 2, cy - CELL * (h - 1) / 2,
                              -1, colour))
    return lines


def scene_text(name, rows):
    check_rows(rows)
    body = "\n".join(flat_pictures(rows))
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<!-- The location "{name}", written by scripts/terrain_scene.py from its map of 24 by 16 cells of 40 units (x 32 to
     992, y 40 to 680 on the y-up screen). "ground" draws the snow, slope, water, rocks, firs and view points behind
     everything of the level; the game draws roads and plots on their cells. The field ("field", model "field") is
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
