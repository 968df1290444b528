#!/usr/bin/env python3
"""Writes the story's mini-game scenes into content/data/scenes: the hidden-object picture "ispy_slope" (the things
the guests lost around the ski lodge, each with its slot in the inventory bar) and the card table "cards_lodge" (the lodge's
deck, two cards of each picture, dealt in three rows). The quests open them with show_ispy and show_game. The models
are "minigame_pictures", "minigame_card", "ispy_lodge" and "card_table" (scripts/make-models.sh); positions are in the logical screen (1024 by
768, y up). Icons are never scaled: the game moves them by world translations; the things in the picture only fade.
Usage: scripts/make-minigame-scenes.py [FOLDER]"""
import os
import sys

BUTTON = "1 1 0.96 0.86"
DARK = "1 0.1 0.17 0.32"
SOUNDS = 'click_snd="button_click" select_snd="button_select"'

# The lost things, where each lies on the lodge picture (x, y) and how large it is drawn there: each where it blends
# with what is around it, a little smaller than its icon in the bar. The coin in the lit snow before the porch, the
# mug on the left window's sill, the bell on the wall beside the door, the star on the top of the big fir, the flask
# and the fir among the wood's firs, the snowman in the snow by the fence.
LOST_THINGS = [
    ("coin", 660, 148, 0.5),
    ("mug", 615, 233, 0.6),
    ("bell", 778, 248, 0.6),
    ("star", 58, 450, 0.6),
    ("flask", 462, 276, 0.6),
    ("snowman", 560, 146, 0.8),
    ("fir", 228, 268, 0.8),
]
# The lodge's deck: the pictures, each on two cards, and the rows they are dealt in (the card names number each row
# from 1: card_11 ... card_16, card_21 ..., card_31 ...).
DECK = ["bell", "fir", "mug", "star", "snowman", "snowflake", "coin", "flask"]
ROWS = [(6, 560), (6, 390), (4, 220)]
CARD_SPACING = 128


def at(x, y, z, sx=1, sy=1):
    return f'local="{sx:g} 0 0 0 {sy:g} 0 0 0 1 {x:g} {y:g} {z:g}"'


def button(name, x):
    return (f'\t\t\t<button name="{name}" model="box_button" {at(x, 725, -140)} color="{BUTTON}" sort="66" {SOUNDS}>\n'
            f'\t\t\t\t<text name="{name}_label" model="box_button" {at(0, 0, -1)} color="{DARK}" '
            f'text_id="minigames/labels/{name}" font_id="0" alignment="cc" sort="67"/>\n'
            f'\t\t\t</button>\n')


BUTTONS = button("skip", 930) + button("menu", 780)

BANNER = (f'\t<object name="banner" {at(512, 420, -300)}>\n'
          '\t\t<object name="pop" motion="minigame_pictures.banner" color="0 1 1 1">\n'
          '\t\t\t<add_motion name="win" first="0" last="3" length="2.2"/>\n'
          f'\t\t\t<geometry name="panel" model="panel_quad" {at(0, 0, 0, 420, 110)} color="0.92 0.12 0.2 0.38" '
          'sort="68"/>\n'
          f'\t\t\t<text name="label" model="box_title_area" {at(0, 0, -1)} color="1 1 0.95 0.7" '
          'text_id="minigames/labels/well_done" font_id="0" alignment="cc" sort="69"/>\n'
          '\t\t</object>\n'
          '\t</object>\n')

FADE = ('\t<add_motion name="appear" first="0" last="1" length="0.3"/>\n'
        '\t<add_motion name="disappear" first="1" last="2" length="0.3"/>\n')


def slot(name, x):
    return (f'\t\t\t\t<object name="{name}" {at(x, 55, -130)}>\n'
            f'\t\t\t\t\t<geometry name="frame" model="panel_quad" {at(0, 0, 0, 84, 84)} color="0.35 1 1 1" sort="63"/>\n'
            f'\t\t\t\t\t<object name="contour"><geometry name="shape" model="minigame_pictures.{name}" {at(0, 0, -1)} '
            'color="0.6 0.05 0.08 0.15" sort="64"/></object>\n'
            f'\t\t\t\t\t<geometry name="item" model="minigame_pictures.{name}" {at(0, 0, -2)} visible="0" sort="65"/>\n'
            '\t\t\t\t</object>\n')


def ispy_slope():
    step = 1024 // (len(LOST_THINGS) + 1)
    items = "".join(f'\t\t<geometry name="{name}" model="minigame_pictures.{name}" {at(x, y, -110, size, size)} '
                    'sort="61"/>\n' for name, x, y, size in LOST_THINGS)
    slots = "".join(slot(name, step * (i + 1)) for i, (name, *_) in enumerate(LOST_THINGS))
    return ('<!-- The guests\' lost things on the slope (show_ispy "ispy_slope"): the lodge picture with the things to '
            'find ("back", picked by their meshes), the inventory bar with a slot per thing in the same order, the '
            'buttons "skip" and "menu", and the banner that plays "win". The window fades in and out. Written by '
            'scripts/make-minigame-scenes.py. -->\n'
            '<ispy_slope motion="minigame_pictures.fade">\n' + FADE
            + '\t<object name="back">\n'
            f'\t\t<geometry name="picture" model="ispy_lodge" {at(512, 384, -100)} sort="60"/>\n' + items
            + '\t\t<object name="interface">\n'
            f'\t\t\t<geometry name="bar" model="panel_quad" {at(512, 55, -120, 1024, 110)} color="0.8 0.1 0.14 0.25" '
            'sort="62"/>\n'
            f'\t\t\t<text name="title" model="box_title_area" {at(300, 725, -120)} color="1 1 1 1" '
            'text_id="minigames/labels/ispy_slope" font_id="0" alignment="lc" sort="66"/>\n'
            '\t\t\t<object name="inventory">\n' + slots + '\t\t\t</object>\n' + BUTTONS
            + '\t\t</object>\n'
            '\t</object>\n' + BANNER + '</ispy_slope>\n')


# The engine's own generator (state * 214013 + 2531011, bits 16 to 30): the deal is the same on every run.
class Deal:
    def __init__(self, seed):
        self.state = seed

    def next(self, below):
        self.state = (self.state * 214013 + 2531011) & 0xFFFFFFFF
        return ((self.state >> 16) & 0x7FFF) % below

    def shuffle(self, cards):
        for i in range(len(cards) - 1, 0, -1):
            j = self.next(i + 1)
            cards[i], cards[j] = cards[j], cards[i]
        return cards


def card(name, picture, x, y):
    return (f'\t<object name="{name}" collision="minigame_card.pick" {at(x, y, -150)}>\n'
            f'\t\t<object name="{name}" card="{picture}"/>\n'
            '\t\t<object name="turn" motion="minigame_card.card">\n'
            '\t\t\t<add_motion name="turn_1" first="0" last="2" length="0.4"/>\n'
            '\t\t\t<add_motion name="turn_2" first="2" last="5" length="1.2"/>\n'
            '\t\t\t<add_motion name="hide" first="6" last="8" length="0.8"/>\n'
            '\t\t\t<add_motion name="start" first="9" last="10" length="0.5"/>\n'
            '\t\t\t<geometry name="back" model="minigame_card.back" sort="62"/>\n'
            '\t\t\t<geometry name="face" model="minigame_card.face" local="-1 0 0 0 1 0 0 0 -1 0 0 1" sort="62"/>\n'
            f'\t\t\t<geometry name="picture" model="minigame_pictures.{picture}" local="-1.2 0 0 0 1.2 0 0 0 -1 0 0 2" '
            'sort="62"/>\n'
            f'\t\t\t<geometry name="corner_top" model="minigame_pictures.{picture}" '
            'local="-0.3 0 0 0 0.3 0 0 0 -1 31 52 2" sort="62"/>\n'
            f'\t\t\t<geometry name="corner_bottom" model="minigame_pictures.{picture}" '
            'local="0.3 0 0 0 -0.3 0 0 0 -1 -31 -52 2" sort="62"/>\n'
            '\t\t</object>\n'
            '\t</object>\n')


def cards_lodge():
    assert sum(count for count, _ in ROWS) == 2 * len(DECK), "every card needs its pair"
    pictures = Deal(1975).shuffle([picture for picture in DECK for _ in range(2)])
    cards = []
    for row, (count, y) in enumerate(ROWS):
        left = 512 - CARD_SPACING * (count - 1) / 2
        for place in range(count):
            cards.append(card(f"card_{row + 1}{place + 1}", pictures.pop(0), left + CARD_SPACING * place, y))
    return ('<!-- The lodge\'s card table (show_game "cards_lodge"): sixteen cards, eight pairs, in rows of six, six '
            'and four. Each card ("card_RN", row R, place N) is picked by its box and holds the child of its own name '
            'whose "card" names its picture, and "turn", which plays the card\'s motion over the back and the face with its '
            'picture, large in the middle and small in two corners as on a playing card. '
            'The buttons "skip" and "menu", and the banner that plays "win". The window fades in and out. Written by '
            'scripts/make-minigame-scenes.py. -->\n'
            '<cards_lodge motion="minigame_pictures.fade">\n' + FADE
            + f'\t<geometry name="table" model="card_table" {at(512, 384, -100)} sort="60"/>\n'
            f'\t<text name="title" model="box_title_area" {at(300, 725, -120)} color="1 1 1 1" '
            'text_id="minigames/labels/cards_lodge" font_id="0" alignment="lc" sort="66"/>\n'
            + "".join(cards)
            + '\t<object name="back">\n\t\t<object name="interface">\n' + BUTTONS + '\t\t</object>\n\t</object>\n'
            + BANNER + '</cards_lodge>\n')


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "content/data/scenes"
    for name, text in (("ispy_slope", ispy_slope()), ("cards_lodge", cards_lodge())):
        with open(os.path.join(folder, name + ".rscene"), "w") as out:
            out.write('<?xml version="1.0" encoding="UTF-8"?>\n' + text)


if __name__ == "__main__":
    main()
