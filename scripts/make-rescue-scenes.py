#!/usr/bin/env python3
"""Writes the rescue's scenes into content/data/scenes: the four drowning tourists "tourist" and "tourist_1" to
"tourist_3" (told apart by the colour of the jacket), the rescue "helicopter" and the reward "income_tourist". The
level plays on them the motions of the model "rescue_fx": on a tourist "build" (it falls into the water and
struggles), "working" (the ring around it) and "disappear" (it sinks); on the helicopter "safe" (it dips to pick
the tourist up) and "up" (it climbs away); on the reward "income_tourist". A scene without them would show its
tourist for a frame only. Run scripts/make-models.sh for the model.
Usage: scripts/make-rescue-scenes.py [FOLDER]"""
import math
import os
import sys

# Jacket colours (alpha, red, green, blue) of the four kinds of tourist.
JACKETS = ["0.9 0.3 0.25", "0.25 0.45 0.9", "0.95 0.75 0.2", "0.45 0.8 0.35"]
NAMES = ["tourist", "tourist_1", "tourist_2", "tourist_3"]
SKIN = "0.96 0.8 0.66"
WATER_RING = "0.85 0.95 1"
WATER_SHADE = "0.2 0.42 0.6"
# The swimmer's time in the water before it sinks: the player's time to call the helicopter.
STRUGGLE_SECONDS = 15
SINK_SECONDS = 1.5


def local(sx, sy, x, y, z, turn=0.0):
    """The "local" of a part scaled by sx, sy, turned by `turn` radians about the view axis, at x, y, z."""
    c, s = math.cos(turn), math.sin(turn)
    return f'local="{sx * c:.3f} {sx * s:.3f} 0 {-sy * s:.3f} {sy * c:.3f} 0 0 0 1 {x:.2f} {y:.2f} {z}"'


def quad(name, sx, sy, x, y, z, colour, sort=1, turn=0.0):
    return f'<geometry name="{name}" model="panel_quad" {local(sx, sy, x, y, z, turn)} color="{colour}" sort="{sort}"/>'


def part(name, model, scale, x, y, z, colour, sort=1):
    return f'<geometry name="{name}" model="{model}" {local(scale, scale, x, y, z)} color="{colour}" sort="{sort}"/>'


def arm(name, side, jacket):
    """A raised arm waving for help: a sleeve from the shoulder up and out, and the hand."""
    turn = -0.45 * side
    c, s = math.cos(turn), math.sin(turn)
    sleeve = quad(name, 5, 16, 12 * side - 8 * s, 4 + 8 * c, -1, "1 " + jacket, turn=turn)
    hand = part(name + "_hand", "human.head", 1.0, 12 * side - 17 * s, 4 + 17 * c, -1, "1 " + SKIN)
    return sleeve + "\n\t\t\t" + hand


def tourist(name, jacket):
    arms = arm("arm_left", -1, jacket) + "\n\t\t\t" + arm("arm_right", 1, jacket)
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<!-- A drowning tourist, written by scripts/make-rescue-scenes.py (one of four kinds, told apart by the colour of
     the jacket): "tourist" is the swimmer, head and shoulders out of the water, both arms up waving, with the point
     the helicopter flies to ("focus"), the area a click rescues it by ("click_area"), the ring of churned water and
     foam around it ("ripple") and the splashes it throws up ("splash", the effect "working"); "rescue" is the rope
     the helicopter lowers with its harness. Both sit in "drowning", the object the level places on the water, shows
     while the tourist drowns and hides once it has drowned or been rescued. "build" brings the swimmer into the
     water and lets it struggle for {STRUGGLE_SECONDS} s, "working" widens the ring over and over and splashes,
     "disappear" sinks both. -->
<{name}>
\t<object name="drowning">
\t\t<object name="tourist" motion="rescue_fx.swim">
\t\t\t<add_motion name="build" first="0" last="8" length="{STRUGGLE_SECONDS}"/>
\t\t\t<add_motion name="disappear" first="8" last="10" length="{SINK_SECONDS}"/>
\t\t\t<object name="ripple" motion="rescue_fx.ripple">
\t\t\t\t<add_motion name="working" first="0" last="2" length="1.2" loop="true"/>
\t\t\t\t<add_motion name="disappear" first="2" last="3" length="{SINK_SECONDS}"/>
\t\t\t\t<geometry name="water" model="rescue_fx.ripple" local="1.2 0 0 0 1.2 0 0 0 1 0 0 0" color="0.55 {WATER_SHADE}" sort="1"/>
\t\t\t\t<geometry name="foam" model="rescue_fx.ring" local="1 0 0 0 1 0 0 0 1 0 0 -0.5" color="0.8 {WATER_RING}" sort="1"/>
\t\t\t</object>
\t\t\t<geometry name="wake" model="rescue_fx.ring" local="0.62 0 0 0 0.62 0 0 0 1 0 -2 -0.8" color="0.9 {WATER_RING}" sort="1"/>
\t\t\t{arms}
\t\t\t{part("jacket", "human.coat", 2.2, 0, -4, 0, "1 " + jacket)}
\t\t\t{part("head", "human.head", 2.1, 0, 6, 0, "1 " + SKIN)}
\t\t\t{part("hat", "human.hat", 2.1, 0, 8, 0, "1 " + jacket)}
\t\t\t{part("mouth", "human.head", 0.6, 0, 1.5, -3.5, "1 0.45 0.12 0.12")}
\t\t\t<emitter name="splash" emitter="rescue_splash" local="1 0 0 0 1 0 0 0 1 0 0 -6" sort="1"/>
\t\t\t<object name="focus" local="1 0 0 0 1 0 0 0 1 0 30 0"/>
\t\t\t{quad("click_area", 48, 48, 0, 0, 0, "0 1 1 1")}
\t\t</object>
\t\t<object name="rescue" visible="false">
\t\t\t{quad("rope", 2, 120, 0, 60, -3, "1 0.55 0.45 0.3")}
\t\t\t{quad("harness", 20, 8, 0, 0, -4, "1 0.95 0.55 0.1")}
\t\t\t{part("buoy", "rescue_fx.ring", 0.75, 0, 0, -4.5, "1 0.95 0.3 0.15")}
\t\t</object>
\t</object>
</{name}>
'''


RED = "0.85 0.2 0.15"
HELICOPTER = f'''<?xml version="1.0" encoding="UTF-8"?>
<!-- The rescue helicopter seen from above, written by scripts/make-rescue-scenes.py: "helicopter" is the machine (a
     rounded red fuselage with a white stripe and a glazed cockpit, a tail boom with its fin and rotor, skids, the
     main "rotor", 110 units across, crossed by its second blade over the blur of their turning), which flies to a
     drowning tourist's "focus", dips to lift it out ("safe") and climbs away ("up"). The level hides it until a
     rescue. -->
<helicopter>
\t<object name="helicopter" motion="rescue_fx.hover" local="1 0 0 0 1 0 0 0 1 0 0 -60">
\t\t<add_motion name="safe" first="0" last="3" length="1.5"/>
\t\t<add_motion name="up" first="3" last="4" length="1"/>
\t\t{quad("skid_front", 44, 3, -2, 15, 1, "1 0.25 0.25 0.28", 3)}
\t\t{quad("skid_back", 44, 3, -2, -15, 1, "1 0.25 0.25 0.28", 3)}
\t\t{part("body", "human.coat", 4.8, 0, 0, 0, "1 " + RED, 3)}
\t\t{quad("stripe", 44, 4, 2, 0, -0.5, "1 0.95 0.95 0.95", 3)}
\t\t{part("cockpit", "human.head", 4.2, -18, 0, -1, "1 0.55 0.8 0.95", 3)}
\t\t{quad("tail", 52, 6, 54, 0, 0, "1 " + RED, 3)}
\t\t{quad("fin", 8, 18, 78, 0, -0.5, "1 0.95 0.95 0.95", 3)}
\t\t{quad("tail_rotor", 3, 22, 84, 0, -1, "1 0.2 0.2 0.22", 3)}
\t\t{part("rotor_blur", "rescue_fx.ripple", 2.4, 0, 0, -2, "0.25 0.9 0.92 0.95", 3)}
\t\t{quad("rotor", 110, 3.5, 0, 0, -3, "1 0.18 0.18 0.2", 3)}
\t\t{quad("rotor_cross", 110, 3.5, 0, 0, -3, "1 0.18 0.18 0.2", 3, turn=math.pi / 2)}
\t\t{part("hub", "human.head", 1.4, 0, 0, -4, "1 0.3 0.3 0.32", 3)}
\t</object>
</helicopter>
'''

INCOME = '''<?xml version="1.0" encoding="UTF-8"?>
<!-- The reward shown over a rescued tourist, written by scripts/make-rescue-scenes.py: "income/money" carries the
     amount paid; "income_tourist" floats it up and sends a shower of coins ("coins") up around it, and the level
     hides it once that has ended. -->
<income_tourist>
\t<object name="income" motion="rescue_fx.rise" local="1 0 0 0 1 0 0 0 1 0 0 -50">
\t\t<add_motion name="income_tourist" first="0" last="2" length="1.5"/>
\t\t<geometry name="coin" model="icon_coin" local="1 0 0 0 1 0 0 0 1 -30 0 0" sort="4"/>
\t\t<text name="money" model="panel_label" local="1 0 0 0 1 0 0 0 1 20 0 0" text="+0" font_id="0" alignment="cc" color="1 1 0.9 0.4" sort="4"/>
\t\t<emitter name="coins" emitter="rescue_coins" local="1 0 0 0 1 0 0 0 1 0 0 -2" sort="4"/>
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
