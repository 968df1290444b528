#!/usr/bin/env python3
"""Writes the ground plots' scenes into content/data/scenes: "ground_<w>_<h>" for every plot size the building
library preloads, a plot of w by h field cells (40 units each). Each has the meadow model "ground_plot" scaled to
the plot under "parent", whose motion "buy" (the model's "buy": the plot fades out in one second) plays when the
plot is bought; the sale sign "parent/sales" with its coin button "buy", the price label "cost", the sign
"not_owned" and the progress-bar anchor "pb". Run scripts/make-models.sh for the model.
Usage: scripts/make-plot-scenes.py [FOLDER]"""
import os
import sys

SIZES = [(3, 3), (4, 4), (5, 5), (6, 6), (9, 5), (9, 6)]
CELL = 40


def plot(width, height):
    name = f"ground_{width}_{height}"
    w, h = CELL * width, CELL * height
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<!-- A plot of {width} by {height} cells for sale, written by scripts/make-plot-scenes.py: the meadow scaled to the
     plot, which fades out with the motion "buy" once bought, the sale sign with its coin, the price and the
     progress-bar anchor. -->
<{name}>
\t<object name="parent" motion="ground_plot.buy"><add_motion name="buy" first="0" last="1" length="1"/>
\t\t<object name="meadow" local="{w} 0 0 0 {h} 0 0 0 1 0 0 0">
\t\t\t<geometry name="fence" model="ground_plot.fence" color="1 0.44 0.56 0.29"/>
\t\t\t<geometry name="grass" model="ground_plot.meadow" color="1 0.58 0.72 0.4"/>
\t\t</object>
\t\t<object name="sales" local="1 0 0 0 1 0 0 0 1 0 -20 -10">
\t\t\t<button name="buy" model="icon_coin" local="1.4 0 0 0 1.4 0 0 0 1 0 0 -1" click_snd="button_click"/>
\t\t</object>
\t</object>
\t<object name="not_owned"/>
\t<text name="cost" model="panel_label" local="1 0 0 0 1 0 0 0 1 0 12 -12" text="" font_id="0" alignment="cc" color="1 1 0.92 0.35"/>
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
