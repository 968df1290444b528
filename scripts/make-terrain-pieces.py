#!/usr/bin/env python3
"""Writes content/models/terrain_piece.xml, the pieces the location scenes (scripts/terrain_scene.py) lay their
ground from, each over one unit cell the scene scales to a field cell of 40 units (y up, wound clockwise on the
screen like "panel_quad"):
  snow            the whole screen's snow (texture "terrain_snow", repeated 4 by 3 times over a unit square)
  water_I_J       open water (texture "terrain_water"), whose looping clip "ripple" drifts the ripples; the
                  texture spans 4 by 4 cells, of which the piece shows column I and row J (0 to 3; the scene picks
                  them by the cell's place, so the water runs on from cell to cell)
  shore_1..15     the ice rim along the sides of a water cell whose neighbour is land (8 above, 4 left, 2 below,
                  1 right)
  slope_I_J       the groomed slope (texture "terrain_slope", 4 by 4 cells like the water)
  slope_side_1..15  the shade along the sides of a slope cell whose neighbour is no slope (bits as above)
  rocks_0..3, firs_0..3, view   groups of rocks and firs and the view point, standing up out of their cell
The pictures are cells of texturetool's "terrain_atlas". Run scripts/make-models.sh afterwards.
Usage: scripts/make-terrain-pieces.py [OUT]"""
import os
import sys

ATLAS, CELLS = 512, 4
HALF_TEXEL = 0.5 / ATLAS
RIM_DEPTH, SIDE_DEPTH = 0.32, 0.3
# The looping drift of the water: one whole texture repeat, so the loop's end meets its start.
RIPPLE_SECONDS = 40
SPAN = 4
SPRITES = {  # name: atlas cell (column, row), quad size in cells, quad centre in the cell
    **{f"rocks_{n}": ((n, 1), 1.2, (0.0, 0.05)) for n in range(4)},
    **{f"firs_{n}": ((n, 2), 1.5, (0.0, 0.2)) for n in range(4)},
    "view": ((2, 0), 1.2, (0.0, 0.1)),
}
SIDES = ((8, "top"), (4, "left"), (2, "bottom"), (1, "right"))


def cell_uv(column, row, inset):
    """The atlas cell's texture rectangle (u0, v0, u1, v1), kept `inset` inside its edges."""
    size = 1.0 / CELLS
    return column * size + inset, row * size + inset, (column + 1) * size - inset, (row + 1) * size - inset


def quad(x0, y0, x1, y1, uvs):
    """A quad from (x0, y0) at the lower left to (x1, y1), corners top left, top right, bottom right, bottom left,
    with the texture coordinates of those corners."""
    return [(x0, y1, uvs[0]), (x1, y1, uvs[1]), (x1, y0, uvs[2]), (x0, y0, uvs[3])]


def rect_uvs(u0, v0, u1, v1):
    return [(u0, v0), (u1, v0), (u1, v1), (u0, v1)]


def strip(side, depth, cell):
    """A strip along one side of the unit cell whose texture runs from the cell's left edge (at the side) to its
    right edge (inward) and along the side from its top to its bottom."""
    u0, v0, u1, v1 = cell
    if side == "top":
        return quad(-0.5, 0.5 - depth, 0.5, 0.5, [(u0, v0), (u0, v1), (u1, v1), (u1, v0)])
    if side == "bottom":
        return quad(-0.5, -0.5, 0.5, -0.5 + depth, [(u1, v0), (u1, v1), (u0, v1), (u0, v0)])
    if side == "left":
        return quad(-0.5, -0.5, -0.5 + depth, 0.5, [(u0, v0), (u1, v0), (u1, v1), (u0, v1)])
    return quad(0.5 - depth, -0.5, 0.5, 0.5, [(u1, v0), (u0, v0), (u0, v1), (u1, v1)])


def numbers(values):
    return " ".join(f"{v:.6g}" for v in values)


def mesh(name, corners, texture, wrap=False, extra=""):
    vertices = "\n              ".join(numbers((x, y, 0, u, v)) for x, y, (u, v) in corners)
    indices = " ".join(numbers((b, b + 1, b + 2, b + 2, b + 3, b)) for b in range(0, len(corners), 4))
    address = "wrap" if wrap else "clamp"
    controller = ' controller="morph"' if extra else ""
    return f'''  <mesh name="{name}" format="xyz tex1"{controller}>
    <vertices>{vertices}</vertices>
    <indices>{indices}</indices>
    <material><layer texture="{texture}" u="{address}" v="{address}"/></material>{extra}
  </mesh>'''


def edge_meshes(prefix, depth, cell):
    out = []
    for mask in range(1, 16):
        corners = [c for bit, side in SIDES if mask & bit for c in strip(side, depth, cell)]
        out.append(mesh(f"{prefix}_{mask}", corners, "terrain_atlas"))
    return out


def span_quad(column, row):
    """The unit cell showing column and row of a texture that spans SPAN by SPAN cells."""
    u0, v0 = column / SPAN, row / SPAN
    return quad(-0.5, -0.5, 0.5, 0.5, rect_uvs(u0, v0, u0 + 1 / SPAN, v0 + 1 / SPAN))


def water(column, row):
    corners = span_quad(column, row)
    start = numbers(value for _, _, uv in corners for value in uv)
    end = numbers(value for _, _, (u, v) in corners for value in (u + 1, v + 1))
    extra = f'''
    <keys>0 1</keys>
    <clip name="ripple" start="0" end="1" duration="{RIPPLE_SECONDS}" loop="1"/>
    <morph><channel component="tex0"><key>{start}</key><key>{end}</key></channel></morph>'''
    return mesh(f"water_{column}_{row}", corners, "terrain_water", True, extra)


def model():
    span = [(column, row) for row in range(SPAN) for column in range(SPAN)]
    meshes = [mesh("snow", quad(-0.5, -0.5, 0.5, 0.5, rect_uvs(0, 0, 4, 3)), "terrain_snow", True)]
    meshes += [water(column, row) for column, row in span]
    meshes += edge_meshes("shore", RIM_DEPTH, cell_uv(0, 0, HALF_TEXEL))
    meshes += [mesh(f"slope_{column}_{row}", span_quad(column, row), "terrain_slope", True) for column, row in span]
    meshes += edge_meshes("slope_side", SIDE_DEPTH, cell_uv(1, 0, HALF_TEXEL))
    for name, ((column, row), size, (cx, cy)) in SPRITES.items():
        half = size / 2
        corners = quad(cx - half, cy - half, cx + half, cy + half, rect_uvs(*cell_uv(column, row, HALF_TEXEL)))
        meshes.append(mesh(name, corners, "terrain_atlas"))
    body = "\n".join(meshes)
    return f'''<!-- Written by scripts/make-terrain-pieces.py; do not edit. The pieces the location scenes lay their ground
     from, each over one unit cell (the scenes scale them to the field's cells); see the script for the list. -->
<model>
{body}
</model>
'''


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "models", "terrain_piece.xml")
    with open(out, "w") as file:
        file.write(model())


if __name__ == "__main__":
    main()
