#!/usr/bin/env python3
"""Writes the road pieces' model description, content/models/road_piece.xml: one mesh per shape 0 to 15
("shape_<n>"), each a road over one unit cell (-0.5 to 0.5, y up) made of a centre square and an arm toward every
side whose bit is set (8 above, 4 left, 2 below, 1 right). Run scripts/make-models.sh afterwards.
Usage: scripts/make-road-pieces.py [OUTPUT]"""
import os
import sys

HALF = 0.22  # half the road's width, in cells
EDGE = 0.5
# Rectangles (x0, y0, x1, y1) of the arms, by bit.
ARMS = {
    8: (-HALF, HALF, HALF, EDGE),
    4: (-EDGE, -HALF, -HALF, HALF),
    2: (-HALF, -EDGE, HALF, -HALF),
    1: (HALF, -HALF, EDGE, HALF),
}


def quad(x0, y0, x1, y1):
    # Wound clockwise under the game's y-up camera: bottom left, top left, top right, bottom right. Every corner
    # samples the engine atlas's white cell, so the road piece's colour is what shows.
    return [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]


def mesh(shape):
    rects = [(-HALF, -HALF, HALF, HALF)] + [ARMS[bit] for bit in (8, 4, 2, 1) if shape & bit]
    vertices, indices = [], []
    for rect in rects:
        base = len(vertices)
        vertices += quad(*rect)
        indices += [base, base + 1, base + 2, base + 2, base + 3, base]
    lines = ["  <mesh name=\"shape_%d\" format=\"xyz tex1\">" % shape,
             "    <vertices>" + "\n              ".join("%g %g 0 0.25 0.25" % v for v in vertices) + "</vertices>",
             "    <indices>" + " ".join(str(i) for i in indices) + "</indices>",
             "    <material><layer texture=\"engine_atlas\" u=\"clamp\" v=\"clamp\"/></material>",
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
