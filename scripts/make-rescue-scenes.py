#!/usr/bin/env python3
"""Writes the rescue's scenes into content/data/scenes: the four drowning tourists "tourist" and "tourist_1" to
"tourist_3" (told apart by the colour of the jacket), the rescue "helicopter" and the reward "income_tourist". The
level plays on them the motions of the model "rescue_fx": on a tourist "build" (it falls into the water and
struggles), "working" (the ring around it) and "disappear" (it sinks); on the helicopter "safe" (it dips to pick
the tourist up) and "up" (it climbs away); on the reward "income_tourist". A scene without them would show its
tourist for a frame only. Run scripts/make-models.sh for the model.
Usage: scripts/make-rescue-scenes.py [FOLDER]"""
import os
import sys

# Jacket colours (alpha, red, green, blue) of the four kinds of tourist.
JACKETS = ["0.9 0.3 0.25", "0.25 0.45 0.9", "0.95 0.75 0.2", "0.45 0.8 0.35"]
NAMES = ["tourist", "tourist_1", "tourist_2", "tourist_3"]
SKIN = "0.96 0.8 0.66"
WATER_RING = "0.85 0.95 1"
# The swimmer's time in the water before it sinks: the player's time to call the helicopter.
STRUGGLE_SECONDS = 15
SINK_SECONDS = 1.5


def quad(name, sx, sy, x, y, z, colour, sort=1):
    return (f'<geometry name="{name}" model="panel_quad" local="{sx} 0 0 0 {sy} 0 0 0 1 {x} {y} {z}" '
            f'color="{colour}" sort="{sort}"/>')


def tourist(name, jacket):
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<!-- A drowning tourist, written by scripts/make-rescue-scenes.py (one of four kinds, told apart by the colour of
     the jacket): "tourist" is the swimmer with the point the helicopter flies to ("focus"), the area a click
     rescues it by ("click_area") and the ring of water around it ("ripple"); "rescue" is the rope the helicopter
     lowers. Both sit in "drowning", the object the level places on the water, shows while the tourist drowns and
     hides once it has drowned or been rescued. "build" brings the swimmer into the water and lets it struggle for
     {STRUGGLE_SECONDS} s, "working" widens the ring over and over, "disappear" sinks both. -->
<{name}>
\t<object name="drowning">
\t\t<object name="tourist" motion="rescue_fx.swim">
\t\t\t<add_motion name="build" first="0" last="8" length="{STRUGGLE_SECONDS}"/>
\t\t\t<add_motion name="disappear" first="8" last="10" length="{SINK_SECONDS}"/>
\t\t\t<geometry name="ripple" model="rescue_fx.ripple" motion="rescue_fx.ripple" local="1 0 0 0 1 0 0 0 1 0 0 0" color="0.8 {WATER_RING}" sort="1">
\t\t\t\t<add_motion name="working" first="0" last="2" length="1.2" loop="true"/>
\t\t\t\t<add_motion name="disappear" first="2" last="3" length="{SINK_SECONDS}"/>
\t\t\t</geometry>
\t\t\t{quad("arm_left", 6, 16, -13, 6, -1, "1 " + SKIN)}
\t\t\t{quad("arm_right", 6, 16, 13, 6, -1, "1 " + SKIN)}
\t\t\t{quad("jacket", 20, 16, 0, -2, -2, "1 " + jacket)}
\t\t\t{quad("head", 11, 11, 0, 11, -3, "1 " + SKIN)}
\t\t\t<object name="focus" local="1 0 0 0 1 0 0 0 1 0 30 0"/>
\t\t\t{quad("click_area", 48, 48, 0, 0, 0, "0 1 1 1")}
\t\t</object>
\t\t<object name="rescue" visible="false">
\t\t\t{quad("rope", 2, 120, 0, 60, -3, "1 0.55 0.45 0.3")}
\t\t\t{quad("harness", 20, 14, 0, 0, -4, "1 " + jacket)}
\t\t</object>
\t</object>
</{name}>
'''


HELICOPTER = f'''<?xml version="1.0" encoding="UTF-8"?>
<!-- The rescue helicopter, written by scripts/make-rescue-scenes.py: "helicopter" is the machine (body, tail and
     rotor), which flies to a drowning tourist's "focus", dips to lift it out ("safe") and climbs away ("up"). The
     level hides it until a rescue. -->
<helicopter>
\t<object name="helicopter" motion="rescue_fx.hover" local="1 0 0 0 1 0 0 0 1 0 0 -60">
\t\t<add_motion name="safe" first="0" last="3" length="1.5"/>
\t\t<add_motion name="up" first="3" last="4" length="1"/>
\t\t{quad("body", 60, 26, 0, 0, 0, "1 0.85 0.2 0.15", 3)}
\t\t{quad("tail", 50, 6, 50, 4, 0, "1 0.85 0.2 0.15", 3)}
\t\t{quad("rotor", 110, 3, 0, 18, -1, "1 0.2 0.2 0.22", 3)}
\t</object>
</helicopter>
'''

INCOME = '''<?xml version="1.0" encoding="UTF-8"?>
<!-- The reward shown over a rescued tourist, written by scripts/make-rescue-scenes.py: "income/money" carries the
     amount paid; "income_tourist" floats it up, and the level hides it once that has ended. -->
<income_tourist>
\t<object name="income" motion="rescue_fx.rise" local="1 0 0 0 1 0 0 0 1 0 0 -50">
\t\t<add_motion name="income_tourist" first="0" last="2" length="1.5"/>
\t\t<geometry name="coin" model="icon_coin" local="1 0 0 0 1 0 0 0 1 -30 0 0" sort="4"/>
\t\t<text name="money" model="panel_label" local="1 0 0 0 1 0 0 0 1 20 0 0" text="+0" font_id="0" alignment="cc" color="1 1 0.9 0.4" sort="4"/>
\t</object>
</income_tourist>
'''


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "data", "scenes")
    scenes = {name: tourist(name, jacket) for name, jacket in zip(NAMES, JACKETS)}
    scenes["helicopter"] = HELICOPTER
    scenes["income_tourist"] = INCOME
    for name, text in scenes.items():
        with open(os.path.join(folder, name + ".rscene"), "w") as out:
            out.write(text)


if __name__ == "__main__":
    main()
