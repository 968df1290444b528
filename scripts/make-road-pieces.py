#!/usr/bin/env python3
"""Writes the road pieces' model description, content/models/road_piece.xml: one mesh per shape 0 to 15
("shape_<n>"), each a road over one unit cell (-0.5 to 0.5, y up) made of a centre square and an arm toward every
side whose bit is set (8 above, 4 left, 2 below, 1 right). The road's surface is the road cell of texturetool's
"terrain_atlas" (packed snow with two wheel ruts between darker verges), laid across each arm and along it, so the
ruts run on from cell to cell; the scene's colour tints it. Run scripts/make-models.sh afterwards.
Usage: scripts/make-road-pieces.py [OUTPUT]"""
import os
import sys

HALF = 0.22  # half the road's width, in cells
EDGE = 0.5
# The atlas's road cell (512 texels, cells of 128: column 3 of row 0), half a texel inside its edges.
ROAD_U0, ROAD_U1 = 0.75 + 0.5 / 512, 1.0 - 0.5 / 512
ROAD_V0, ROAD_V1 = 0.5 / 512, 0.25 - 0.5 / 512
# Rectangles (x0, y0, x1, y1) of the arms, by bit.
ARMS = {
    8: (-HALF, HALF, HALF, EDGE),
    4: (-EDGE, -HALF, -HALF, HALF),
    2: (-HALF, -EDGE, HALF, -HALF),
    1: (HALF, -HALF, EDGE, HALF),
}


def quad(x0, y0, x1, y1):
    # Wound clockwise under the game's y-up camera: bottom left, top left, top right, bottom right.
    return [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]


def texel(x, y, along_x):
    """The road cell's texture coordinates at (x, y) of the unit cell: across the road from one verge to the other,
    along it with the cell's place, so neighbouring pieces meet."""
    across, along = (y, x) if along_x else (x, -y)
    u = ROAD_U0 + (ROAD_U1 - ROAD_U0) * (across + HALF) / (2 * HALF)
    v = ROAD_V0 + (ROAD_V1 - ROAD_V0) * (along + EDGE)
    return u, v


def mesh(shape):
    # A road running only left and right lies along x; every other centre lies along y.
    straight_across = shape & 5 and not shape & 10
    rects = [((-HALF, -HALF, HALF, HALF), bool(straight_across))]
    rects += [(ARMS[bit], bit in (4, 1)) for bit in (8, 4, 2, 1) if shape & bit]
    vertices, indices = [], []
    for rect, along_x in rects:
        base = len(vertices)
        vertices += [(x, y) + texel(x, y, along_x) for x, y in quad(*rect)]
        indices += [base, base + 1, base + 2, base + 2, base + 3, base]
    lines = ["  <mesh name=\"shape_%d\" format=\"xyz tex1\">" % shape,
             "    <vertices>" + "\n              ".join("%g %g 0 %.6g %.6g" % v for v in vertices) + "</vertices>",
             "    <indices>" + " ".join(str(i) for i in indices) + "</indices>",
             "    <material><layer texture=\"terrain_atlas\" u=\"clamp\" v=\"clamp\"/></material>",
             "  </mesh>"]
    return "\n".join(lines)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "models", "road_piece.xml")
    text = ["<!-- Written by scripts/make-road-pieces.py; do not edit. The road pieces: one mesh per shape 0 to 15, a",
            "     road over one unit cell (the field grid scales it to its cells) with an arm toward every side whose",
            "     bit is set (8 above, 4 left, 2 below, 1 right). -->",
            "<model>"]
    text += [mesh(shape) for shape in range(16)]
    text.append("</model>")
    with open(out, "w") as f:
        f.write("\n".join(text) + "\n")


if __name__ == "__main__":
    main()
