#!/usr/bin/env python3
"""Writes the models that show one cell of a picture atlas per part into content/models: "award_cup" (a trophy per
award from texturetool's `award_cup` atlas, 60 by 60) and "portraits" (a portrait per character of the story from
texturetool's `portraits` atlas, one by one, for the scenes to scale). Each part is a quad centred on the origin,
wound clockwise under the game's y-up screen camera, sampling its cell half a texel inside the cell's edge. Run
scripts/make-models.sh afterwards.
Usage: scripts/make-picture-models.py [FOLDER]"""
import os
import sys

AWARDS = ["20hut", "10gold", "20cottage", "60saved", "4school", "15cafe", "100income_build", "5vill",
          "all_complete", "all_gold", "all_cups"]
CHARACTERS = ["grandpa", "mayor", "ranger", "instructor", "girl"]

# name, texture, its width and height, cell size, quad's half size, parts, what the model is
MODELS = [
    ("award_cup", "award_cup", 512, 512, 128, 30.0, AWARDS,
     "The awards' trophies, one part named after each award, each its cell of the \"award_cup\" atlas (texturetool\n"
     "     award_cup) on a 60 by 60 quad. The pictures carry their own colours: the scenes draw them in white."),
    ("portraits", "portraits", 512, 256, 128, 0.5, CHARACTERS,
     "The story's people, one part named after each character, each its cell of the \"portraits\" atlas\n"
     "     (texturetool portraits) on a one by one quad the scenes scale to the size they show it at."),
]


def mesh(index, name, texture, width, height, cell, half):
    columns = width // cell
    left, top = (index % columns) * cell, (index // columns) * cell
    u0, u1 = (left + 0.5) / width, (left + cell - 0.5) / width
    v0, v1 = (top + 0.5) / height, (top + cell - 0.5) / height
    h = f"{half:g}"
    corners = [(f"-{h}", h, u0, v0), (h, h, u1, v0), (h, f"-{h}", u1, v1), (f"-{h}", f"-{h}", u0, v1)]
    rows = "\n              ".join(f"{x} {y} 0  {u:.6f} {v:.6f}" for x, y, u, v in corners)
    return (f'  <mesh name="{name}" format="xyz tex1">\n'
            f'    <vertices>{rows}</vertices>\n'
            f'    <indices>0 1 2  2 3 0</indices>\n'
            f'    <material><layer texture="{texture}" u="clamp" v="clamp"/></material>\n'
            f'  </mesh>\n')


def model(texture, width, height, cell, half, parts, about):
    meshes = "".join(mesh(i, name, texture, width, height, cell, half) for i, name in enumerate(parts))
    return (f"<!-- {about}\n     Written by scripts/make-picture-models.py. -->\n<model>\n{meshes}</model>\n")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "models")
    for name, texture, width, height, cell, half, parts, about in MODELS:
        with open(os.path.join(folder, name + ".xml"), "w") as out:
            out.write(model(texture, width, height, cell, half, parts, about))


if __name__ == "__main__":
    main()
