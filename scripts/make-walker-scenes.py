#!/usr/bin/env python3
"""Writes the walkers' scenes into content/data/scenes: the five walking people "human_1" to "human_5" (model
"human": two skiers, two walkers and a worker) and the tourists' "suitcase" (model "suitcase"). Each person has the
part holder "parent" with its five poses "up", "left", "right", "down" and "stand"; each pose plays the motion "move"
(one step, half a second: the model's "step") and the walking poses the feet's and the arms' animation "move". The
model faces -y; the poses turn it to their way (left -x, right +x, down +y). Run scripts/make-models.sh for the
models.
Usage: scripts/make-walker-scenes.py [FOLDER]"""
import os
import sys

# Rotations (row-vector rows x, y, z) that turn the model's -y to each pose's way.
POSES = [
    ("up", "1 0 0 0 1 0 0 0 1"),
    ("left", "0 -1 0 1 0 0 0 0 1"),
    ("right", "0 1 0 -1 0 0 0 0 1"),
    ("down", "-1 0 0 0 -1 0 0 0 1"),
    ("stand", "-1 0 0 0 -1 0 0 0 1"),
]
# Each person: the colours (red, green, blue) of the coat and the hat, and what they carry with its colour. Two
# skiers with their skis on the shoulder, two walkers with backpacks and scarves, and a worker in a hard hat.
PEOPLE = [
    ("0.86 0.2 0.18", "0.95 0.95 0.95", [("skis", "0.95 0.8 0.15")]),
    ("0.2 0.42 0.8", "0.9 0.75 0.2", [("skis", "0.9 0.25 0.2")]),
    ("0.25 0.62 0.3", "0.85 0.2 0.3", [("backpack", "0.55 0.35 0.2"), ("scarf", "0.95 0.85 0.3")]),
    ("0.55 0.3 0.7", "0.2 0.7 0.75", [("backpack", "0.3 0.35 0.45"), ("scarf", "0.9 0.9 0.95")]),
    ("0.98 0.55 0.1", None, [("hard_hat", "1 0.85 0.1")]),
]
SKIN = "0.96 0.8 0.66"
BOOTS = "0.25 0.2 0.18"
GLOVES = "0.18 0.2 0.26"
STEP = '<add_motion name="move" first="0" last="1" length="0.5"/>'


def pose(name, rotation, coat, hat, kit):
    standing = name == "stand"
    feet = "human.feet_together" if standing else "human.feet"
    arms = "human.arms_rest" if standing else "human.arms"
    parts = [("feet", feet, BOOTS), ("arms", arms, GLOVES), ("coat", "human.coat", coat)]
    parts += [(part, "human." + part, colour) for part, colour in kit if part != "hard_hat"]
    parts.append(("head", "human.head", SKIN))
    parts += [(part, "human." + part, colour) for part, colour in kit if part == "hard_hat"]
    if hat:
        parts.append(("hat", "human.hat", hat))
    geometry = "".join(f'\t\t\t\t<geometry name="{part}" model="{model}" color="1 {colour}"/>\n'
                       for part, model, colour in parts)
    # The motion moves the pose; the figure under it carries the turn, which the motion's keys leave alone.
    return (f'\t\t<object name="{name}" motion="human.step">{STEP}\n'
            f'\t\t\t<object name="figure" local="{rotation} 0 0 0">\n{geometry}'
            f'\t\t\t</object>\n'
            f'\t\t</object>\n')


def human(number, coat, hat, kit):
    name = f"human_{number}"
    parts = "".join(pose(pose_name, rotation, coat, hat, kit) for pose_name, rotation in POSES)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!-- A walking person, written by scripts/make-walker-scenes.py: the part holder "parent" with one pose\n'
            '     per way of walking and "stand"; the walker shows one at a time. -->\n'
            f'<{name}>\n\t<object name="parent">\n{parts}\t</object>\n</{name}>\n')


SUITCASE = '''<?xml version="1.0" encoding="UTF-8"?>
<!-- A tourist's suitcase on its way to a hotel, written by scripts/make-walker-scenes.py. The walker turns its y
     axis to the way it rolls. -->
<suitcase>
\t<geometry name="case" model="suitcase.case" color="1 0.55 0.3 0.16"/>
\t<geometry name="strap" model="suitcase.strap" color="1 0.9 0.78 0.4"/>
\t<geometry name="handle" model="suitcase.handle" color="1 0.2 0.2 0.22"/>
\t<geometry name="wheels" model="suitcase.wheels" color="1 0.12 0.12 0.12"/>
</suitcase>
'''


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "data", "scenes")
    for number, (coat, hat, kit) in enumerate(PEOPLE, start=1):
        with open(os.path.join(folder, f"human_{number}.rscene"), "w") as out:
            out.write(human(number, coat, hat, kit))
    with open(os.path.join(folder, "suitcase.rscene"), "w") as out:
        out.write(SUITCASE)


if __name__ == "__main__":
    main()
