#!/usr/bin/env python3
"""Writes the scenes of the first six locations (content/data/scenes/location1..6.rscene) from the cells their
settings (content/data/locationN_settings.xml) mark, through scripts/terrain_scene.py. Unavailable cells under the
game panel (the three bottom rows) and its goals (the two top rows from column 19) are blocked; other unavailable
cells are rocks where three or more touch side by side, firs otherwise. Plots on offer are the settings' buildings
of a "ground_" type.
Usage: scripts/make-location-scenes.py [FOLDER]"""
import os
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import terrain_scene  # noqa: E402

COLUMNS, ROWS = terrain_scene.COLUMNS, terrain_scene.ROWS
LOCATIONS = range(1, 7)


def under_panel(x, y):
    return y >= ROWS - 3 or (y < 2 and x >= 19)


def cell_letter(cell):
    if cell.get("unavailable") == "True":
        return "#"
    if cell.get("road") == "True":
        return "w" if cell.get("work") == "True" else "="
    for attribute, letter in (("water", "~"), ("slope", "^"), ("view", "v")):
        if cell.get(attribute) == "True":
            return letter
    return "."


def cluster(grid, x, y):
    """The unavailable cells joined side by side to (x, y)."""
    seen, todo = {(x, y)}, [(x, y)]
    while todo:
        cx, cy = todo.pop()
        for nx, ny in ((cx + 1, cy), (cx - 1, cy), (cx, cy + 1), (cx, cy - 1)):
            if 0 <= nx < COLUMNS and 0 <= ny < ROWS and (nx, ny) not in seen and grid[ny][nx] == "#" \
                    and not under_panel(nx, ny):
                seen.add((nx, ny))
                todo.append((nx, ny))
    return seen


def map_rows(settings_path):
    root = ElementTree.parse(settings_path).getroot()
    grid = [["."] * COLUMNS for _ in range(ROWS)]
    for cell in root.iter("cell"):
        index = int(cell.get("index"))
        grid[index // COLUMNS][index % COLUMNS] = cell_letter(cell)
    for building in root.iter("building"):
        if building.get("index") is not None and building.get("type", "").startswith("ground_"):
            index = int(building.get("index"))
            grid[index // COLUMNS][index % COLUMNS] = "P"
    marked = [row[:] for row in grid]
    for y in range(ROWS):
        for x in range(COLUMNS):
            if marked[y][x] == "#":
                grid[y][x] = "x" if under_panel(x, y) else "R" if len(cluster(marked, x, y)) >= 3 else "T"
    return ["".join(row) for row in grid]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "data", "scenes")
    for n in LOCATIONS:
        rows = map_rows(os.path.join(root, "content", "data", f"location{n}_settings.xml"))
        terrain_scene.write_scene(f"location{n}", rows, os.path.join(folder, f"location{n}.rscene"))


if __name__ == "__main__":
    main()
