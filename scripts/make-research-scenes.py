#!/usr/bin/env python3
"""Writes the research screens' scene sources (content/data/scenes): the research lab with one item per research of
content/data/building_config.xml, its price bubble and signs, the city view of the special buildings of
content/data/upgrade_buttons.xml and their models per level. Run from the repository root; the output is committed."""
import xml.etree.ElementTree as ET

SCENES = "content/data/scenes/"
DARK = "1 0.1 0.17 0.32"
LIGHT = "1 0.93 0.95 1"
BUTTON = "1 1 0.96 0.86"
# The lab's items stand in rows of eleven, 93 apart: the glows (84 wide) keep a gap and the outer ones stay on the
# 1024 wide screen. A sixth row would run into the research's progress, so five rows hold 55 researches at most.
COLUMNS = 11
COLUMN_STEP = 93
FIRST_COLUMN = 47
# The captions under the items take 0.72 of the font's size: the longest ("Ski school III", 106 units at the font's
# size) then ends 9 units inside the screen's side in the outer column and keeps 18 from the caption beside it, so a
# row does not read as one line.
CAPTION_SCALE = (0.72, 0.72)
# The city's buttons are 2 by 1.4 times the square button; their texts take the inverse to keep the font's size.
CITY_BUTTON = (2, 1.4)
UNDO_CITY_BUTTON = (0.5, 0.714286)
ROUTE = "route"


def at(x, y, z=0.0, sx=1, sy=1):
    return f'local="{sx} 0 0 0 {sy} 0 0 0 1 {x:g} {y:g} {z:g}"'


def quad(name, x, y, w, h, colour, sort, z=0.0):
    return f'<geometry name="{name}" model="panel_quad" {at(x, y, z, w, h)} color="{colour}" sort="{sort}"/>'


def text(name, x, y, sort, colour=DARK, z=-1.0, extra="", scale=(1, 1), model="panel_label"):
    return (f'<text name="{name}" model="{model}" {at(x, y, z, *scale)} font_id="0" alignment="cc" color="{colour}" '
            f'sort="{sort}" {extra}/>')


def write(name, comment, body):
    with open(SCENES + name + ".rscene", "w") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        out.write(f"<!-- {comment} Written by scripts/make-research-scenes.py. -->\n")
        out.write(f"<{name}>\n\t{body}\n</{name}>\n")


def hint_of(key):
    if key.startswith("hotel_button"):
        return "hotel"
    if key.startswith("income_button"):
        return "income"
    if key.startswith("raiting_button"):
        return "raiting"
    return "bonus"


# A building type's researches (its key and "#" and the level, or the heliport's "heliport_" and the level) show that
# type, from "research_buildings"; every other research has a picture of its own in "research_bonus".
def picture_of(key):
    if key.startswith("heliport"):
        return "research_buildings.heliport"
    if key.startswith(("hotel_button", "income_button", "raiting_button")):
        return "research_buildings." + key.split("#")[0]
    return "research_bonus." + key


FIGURE_ICONS = {"income": "icon_coin", "tourists": "icon_tourist", "bag": "icon_tourist"}


def info(name, figures):
    # "bbox" (hidden by the pop-up) gives the pop-up its extent, so it stays whole on the screen; the description
    # gets two lines of the panel's width.
    parts = [quad("bbox", 0, 0, 388, 168, "0 0 0 0", 39), quad("frame", 0, 0, 388, 168, "1 0.75 0.85 1", 39, 0.5),
             quad("panel", 0, 0, 380, 160, "1 0.1 0.17 0.32", 40)]
    parts.append(text("name", 0, 58, 41, LIGHT))
    parts.append(f'<text name="desc" model="box_edit_area" {at(0, 28, -1)} font_id="0" alignment="cc" '
                 f'color="1 0.8 0.85 0.95" sort="41" />')
    for i, figure in enumerate(figures):
        parts.append(f'<geometry name="{figure}_icon" model="{FIGURE_ICONS[figure]}" {at(-150 + 170 * i, -8, -1)} '
                     f'sort="41"/>')
        parts.append(text(figure, -110 + 170 * i, -8, 41, "1 0.7 1 0.7"))
    parts.append(f'<geometry name="cost_icon" model="icon_research" {at(-150, -36, -1)} sort="41"/>')
    parts.append(text("cost", -110, -36, 41, LIGHT))
    parts.append(text("text_time", 60, -36, 41, LIGHT, extra='text_id="research_lab/labels/time"'))
    parts.append(text("time", 130, -36, 41, LIGHT))
    # The state of the research takes the panel's width: its longer form does not fit a short label.
    for state, colour, key in (("research_process", "1 1 0.85 0.4", "running"),
                               ("another_research", "1 1 0.6 0.5", "another")):
        parts.append(text(state, 0, -62, 41, colour, extra=f'text_id="research_lab/labels/{key}"', model="panel_line"))
    return f'<object name="{name}" {at(0, 0, -30)}>' + "".join(parts) + "</object>"


def research_lab(keys):
    if len(keys) > 5 * COLUMNS:
        raise SystemExit(f"make-research-scenes.py: {len(keys)} researches do not fit the lab's five rows of {COLUMNS}")
    items = []
    pictures = []
    for i, key in enumerate(keys):
        x = FIRST_COLUMN + COLUMN_STEP * (i % COLUMNS)
        y = 620 - 106 * (i // COLUMNS)
        # The item's glow (84 units) ends 10 above the middle of its name, whose line (20 high) ends 2 above the next
        # row's glow; five rows end above the research's progress.
        items.append(
            f'<button name="{key}" model="square_button" {at(x, y, -2)} color="{BUTTON}" sort="5" '
            f'hint="{hint_of(key)}" click_snd="button_click" select_snd="button_select">'
            # The picture stands above the price, which would hide its foot.
            f'<geometry name="icon" model="{picture_of(key)}" {at(0, 11, -1, 0.7, 0.7)} sort="6"/>'
            + text("cost", 0, -22, 6)
            # The finished mark stays inside the button's corner: past its edge it would touch the name of the row
            # above.
            + f'<geometry name="done" model="icon_star" {at(26, 26, -3, 0.6, 0.6)} color="1 1 0.84 0" sort="8"/>'
            + "</button>"
            # Under the button, on the lab's dark ground: a sibling, so the button's cream does not tint it.
            + text(f"{key}_title", x, y - 52, 6, LIGHT, z=-2.0, extra=f'text_id="{key}"', scale=CAPTION_SCALE))
        pictures.append(f'<geometry name="{key}" model="{picture_of(key)}" {at(160, 120, -3, 1.6, 1.6)} sort="12"/>')
    back = (
        f'<object name="back" {at(0, 0, 0)}>' + "".join(items)
        + text("rp", 900, 700, 6, "1 0.7 1 0.7")
        + f'<geometry name="rp_icon" model="icon_research" {at(850, 700, -1)} sort="6"/>'
        + f'<object name="research_progress" {at(0, 0, 0)}>' + quad("frame", 512, 80, 560, 90, "1 0.2 0.3 0.5", 9)
        + text("title", 512, 108, 10, LIGHT, extra='text_id="research_lab/labels/progress"') + "</object>"
        + text("name", 512, 84, 10, "1 1 0.85 0.4")
        + f'<object name="left" {at(0, 0, 0)}>'
        + text("label", 470, 56, 10, LIGHT, extra='text_id="research_lab/labels/left"') + "</object>"
        + text("time", 560, 56, 10, LIGHT)
        + f'<button name="back" model="box_button" {at(930, 60, -2)} sort="6" click_snd="button_click">'
        + text("label", 0, 0, 7, extra='text_id="research_lab/labels/back"') + "</button></object>")
    buy = (f'<button name="buy" model="box_button" {at(720, 110, -4)} sort="11" click_snd="button_click">'
           + text("label", 0, 0, 12, extra='text_id="research_lab/labels/buy"') + "</button>")
    body = (
        quad("backdrop", 512, 384, 1024, 768, "1 0.12 0.2 0.36", 1, 5)
        + quad("header", 512, 700, 1024, 60, "1 0.1 0.17 0.32", 2, 4)
        + text("title", 512, 700, 3, LIGHT, extra='text_id="research_lab/labels/title"')
        + back + buy + f'<object name="pictures" {at(0, 0, 0)}>' + "".join(pictures) + "</object>"
        + info("raiting_info", ["bag"]) + info("hotel_info", ["income", "tourists"])
        + info("bonus_info", []) + info("income_info", ["income"]))
    write("research_lab", "The research lab: one item per research of building_config, named after its key.", body)


def small_scenes():
    write("research_buy_bubble", "The price bubble of the research lab's finish button.",
          f'<object name="research" {at(0, 0, -40)}>' + quad("panel", 0, 0, 140, 44, "0.95 0.1 0.17 0.32", 40)
          + f'<geometry name="icon" model="icon_research" {at(-45, 0, -1)} sort="41"/>' + text("money", 10, 0, 41, LIGHT)
          + quad("no_money", 0, 0, 140, 44, "0.4 0.8 0.2 0.2", 42, -2) + "</object>")
    write("no_stars", "The sign over a small research item the player cannot afford.",
          quad("sign", 0, 0, 72, 72, "0.45 0.3 0.3 0.35", 7, -4))
    write("no_stars_big", "The sign over a research item the player cannot afford.",
          quad("sign", 0, 0, 72, 72, "0.45 0.3 0.3 0.35", 7, -4))
    write("research_available_sfx", "The glow behind a small research item the player can start.",
          quad("glow", 0, 0, 84, 84, "0.5 1 0.95 0.5", 4, 2))
    write("research_available_big_sfx", "The glow behind a research item the player can start.",
          quad("glow", 0, 0, 84, 84, "0.5 1 0.95 0.5", 4, 2))
    write("bonus_sfx", "The flash over a special building's new model in the city.",
          f'<geometry name="flash" model="icon_star" {at(0, 0, -5, 2, 2)} color="1 1 1 0.6" sort="50"/>')


def city(specials):
    buttons = []
    models = []
    for i, name in enumerate(specials):
        # Wide enough for the longest name ("Materials III") at the font's own size: the texts undo the button's
        # scale. Five buttons end 28 short of the close button.
        x = 100 + 165 * i
        buttons.append(
            f'<button name="{name}" model="square_button" {at(x, 90, -2, *CITY_BUTTON)} color="{BUTTON}" sort="5" '
            'click_snd="button_click" select_snd="button_select">'
            + text("title", 0, 12, 6, scale=UNDO_CITY_BUTTON) + text("cost", 0, -14, 6, scale=UNDO_CITY_BUTTON)
            + quad("no_stars", 0, 0, 72, 72, "0.45 0.3 0.3 0.35", 7, -2) + "</button>")
        for level in range(4):
            scale = 40 + 15 * level
            colour = ["1 0.6 0.6 0.65", "1 0.75 0.8 0.9", "1 0.9 0.85 0.6", "1 1 0.84 0.3"][level]
            models.append(f'<geometry name="{name}_{level}" model="hotel" {at(180 + 170 * i, 420, -20, scale, scale)} '
                          f'color="{colour}" sort="20"/>')
    body = (
        "".join(buttons)
        + f'<button name="close" model="box_button" {at(930, 60, -2)} sort="6" click_snd="button_click">'
        + text("label", 0, 0, 7, extra='text_id="research_lab/labels/back"') + "</button>"
        + f'<object name="zaplatka" {at(0, 0, 0)}>' + quad("strip", 512, 82, 1024, 164, "0.9 0.1 0.17 0.32", 3, 4)
        # The description lays its lines out in a message's text area, 440 wide: a label's 120 broke it into words.
        + f'<object name="bubble" {at(512, 240, -10)}>' + quad("panel", 0, 0, 460, 100, "0.95 0.1 0.17 0.32", 40)
        + text("title", 0, 28, 41, LIGHT)
        + text("description", 0, -12, 41, "1 0.8 0.85 0.95", model="box_text_area") + "</object>"
        + f'<object name="stars" {at(900, 700, -2)}><geometry name="icon" model="icon_research" {at(-50, 0, 0)} sort="6"/>'
        + text("research_points", 0, 0, 6, "1 0.7 1 0.7") + "</object></object>")
    write("city", "The research scene: one button per special building, the bubble and the research points.", body)
    write("technologies", "The special buildings' models in the city, per research level 0 to 3.", "".join(models))


def main():
    config = ET.parse("content/data/building_config.xml").getroot()
    # The map's routes are researches too, but the map sells them for the wealth: neither the lab nor the city
    # offers them.
    keys = [r.get("building") for r in config.iter("research") if not r.get("building").startswith(ROUTE + "_")]
    specials = [s.get("name") for s in ET.parse("content/data/upgrade_buttons.xml").getroot().iter("special")
                if s.get("name") != ROUTE]
    research_lab(keys)
    small_scenes()
    city(specials)


if __name__ == "__main__":
    main()
