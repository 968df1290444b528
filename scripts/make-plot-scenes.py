#!/usr/bin/env python3
"""Writes the ground plots' scenes into content/data/scenes: "ground_<w>_<h>" for every plot size the building
library preloads, a plot of w by h field cells (40 units each). Each is ground marked out for sale on the snow: the
model "ground_plot" scaled to the plot under "parent" ("meadow": a patch of trodden snow, "grass", inside a rope,
"fence"), wooden pegs holding the rope at every cell ("pegs") and a red surveyor's flag at each corner ("flags");
the motion "buy" of "parent" (the model's "buy": the plot fades out in one second) plays when the plot is bought; the sale sign "parent/sales" with its coin button "buy", the price label "cost", the sign
"not_owned" and the progress-bar anchor "pb". Run scripts/make-models.sh for the model.
Usage: scripts/make-plot-scenes.py [FOLDER]"""
import os
import sys

SIZES = [(3, 3), (4, 4), (5, 5), (6, 6), (9, 5), (9, 6)]
CELL = 40
# Where the rope runs, as a share of the plot's half size (the model's "fence").
ROPE = 0.955
PEG = 6
WOOD = "1 0.55 0.36 0.2"


def pegs(w, h):
    """A peg on the rope at every cell boundary but the corners, where the flags stand."""
    rx, ry = ROPE * w / 2, ROPE * h / 2
    points = [(x * CELL - w / 2, y) for x in range(1, w // CELL) for y in (ry, -ry)]
    points += [(x, y * CELL - h / 2) for y in range(1, h // CELL) for x in (rx, -rx)]
    return "".join(f'\n\t\t\t<geometry name="peg_{i}" model="panel_quad" local="{PEG} 0 0 0 {PEG} 0 0 0 1 '
                   f'{x:g} {y:g} -2" color="{WOOD}"/>' for i, (x, y) in enumerate(points))


def flags(w, h):
    rx, ry = ROPE * w / 2, ROPE * h / 2
    corners = [(-rx, ry), (rx, ry), (-rx, -ry), (rx, -ry)]
    return "".join(f'\n\t\t\t<geometry name="flag_{i}" model="ground_plot.flag" local="1 0 0 0 1 0 0 0 1 '
                   f'{x:g} {y:g} -2" color="1 0.85 0.2 0.15"/>' for i, (x, y) in enumerate(corners))


def plot(width, height):
    name = f"ground_{width}_{height}"
    w, h = CELL * width, CELL * height
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<!-- A plot of {width} by {height} cells for sale, written by scripts/make-plot-scenes.py: trodden snow roped off on
     pegs with a flag at each corner, which fades out with the motion "buy" once bought, the sale sign with its
     coin, the price and the progress-bar anchor. -->
<{name}>
\t<object name="parent" motion="ground_plot.buy"><add_motion name="buy" first="0" last="1" length="1"/>
\t\t<object name="meadow" local="{w} 0 0 0 {h} 0 0 0 1 0 0 0">
\t\t\t<geometry name="fence" model="ground_plot.fence" color="1 0.42 0.27 0.15"/>
\t\t\t<geometry name="grass" model="ground_plot.meadow" color="1 0.95 0.92 0.86"/>
\t\t</object>
\t\t<object name="pegs">{pegs(w, h)}
\t\t</object>
\t\t<object name="flags">{flags(w, h)}
\t\t</object>
\t\t<object name="sales" local="1 0 0 0 1 0 0 0 1 0 -20 -10">
\t\t\t<button name="buy" model="icon_coin" local="1.4 0 0 0 1.4 0 0 0 1 0 0 -1" click_snd="button_click"/>
\t\t</object>
\t</object>
\t<object name="not_owned"/>
\t<text name="cost" model="panel_label" local="1 0 0 0 1 0 0 0 1 0 12 -12" text="" font_id="0" alignment="cc" color="1 0.6 0.38 0.05"/>
\t<object name="pb" local="1 0 0 0 1 0 0 0 1 0 {-(h // 2 + 10)} -20"/>
</{name}>
'''


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "data", "scenes")
    for width, height in SIZES:
        with open(os.path.join(folder, f"ground_{width}_{height}.rscene"), "w") as out:
            out.write(plot(width, height))


if __name__ == "__main__":
    main()
