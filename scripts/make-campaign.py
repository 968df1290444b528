#!/usr/bin/env python3
"""Writes the campaign's content from its sources in content/campaign/ (see its README.md for the formats):

- content/data/location<N>_settings.xml: a location's numbers, offered types, start buildings, plots, cells, events;
- content/data/locations/location<N>.xml: what the level map reads of it (medal income, requirements);
- content/data/levels_desc.xml: the research points of every location and the wealth target;
- content/data/scripts/location<N>.lua for the locations whose script is written here ("round");
- content/data/scenes/location<N>.rscene: the field's pictures, by scripts/terrain_scene.py when it is there;
- content/data/scenes/island<K>_start.rscene, island<K>_end.rscene, island<K>_letter.rscene: the island stories;
- the regions between "make-campaign" markers in texts.xml, strings.xml, building_config.xml, map.rscene and
  level_up.rscene.

Usage: scripts/make-campaign.py [--check]
  --check writes nothing: it lists every file that differs from what the sources make and exits with 1 if any does.
"""
import argparse
import csv
import importlib.util
import os
import re
import sys
import tempfile
from xml.etree import ElementTree

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCES = os.path.join(ROOT, "content", "campaign")
DATA = os.path.join(ROOT, "content", "data")
TEXTS = os.path.join(ROOT, "content", "localization.en", "texts.xml")

WIDTH, HEIGHT = 24, 16
LAST_LOCATION = 40
# Routes are researches of the special building "route", whose levels end at 3: four islands at most.
MAX_ISLAND = 3
MAP_ALPHABET = set(".~^RTv=wxP")
GROUND_SIZES = {(3, 3), (4, 4), (5, 5), (6, 6), (9, 5), (9, 6)}
KIND_STEMS = {"hotel": "hotel_button", "income": "income_button", "lift": "raiting_button"}
EVENT_TYPES = {"breakdown", "drown_tourist", "run_out_of_stock", "building_sale", "sale_by_type"}
MEDALS = ["none", "bronze", "silver", "gold"]
SETTINGS_NUMBERS = ["money", "workers", "materials", "max_people", "initial_people", "gold_time", "silver_time",
                    "bronze_time"]
SETTINGS_CHECKS = ["drown_probability", "drown_check", "repair_check", "refill_check"]
# What each goal measures (location_round.lua knows the same names), its goals-window icon and its text.
GOALS = {
    "tourists": ("icon_tourist", "Welcome {n} tourists", "Welcome a tourist"),
    "money": ("icon_coin", "Gather {n} coins", "Gather a coin"),
    "income": ("icon_coin", "Earn {n} coins a period", "Earn a coin a period"),
    "hotels": ("icon_worker", "Build {n} huts", "Build a hotel"),
    "shops": ("icon_worker", "Run {n} shops", "Run a shop"),
    "lifts": ("icon_worker", "Build {n} lifts", "Build a lift"),
    "any_hotels": ("icon_worker", "Run {n} hotels of any kind", "Run a hotel of any kind"),
    "any_shops": ("icon_worker", "Run {n} shops of any kind", "Run a shop of any kind"),
    "any_lifts": ("icon_worker", "Run {n} lifts of any kind", "Run a lift of any kind"),
    "repairs": ("icon_material", "Repair {n} breakdowns", "Repair a breakdown"),
}
# The breakdown target that stands for any of the player's standing buildings (the game's "breakdown" knows it).
ANY_BUILDING = "any"
# A breakdown counts towards a repairs goal's slack when it leaves this many seconds for the repair before the
# gold time.
REPAIR_MARGIN = 30
# The map's requirement pop-up shows a requirement per slot; its scene has three.
HINT_SLOTS = 3
MARK = "make-campaign.py"


class SourceError(Exception):
    pass


def fail(where, what):
    raise SourceError(f"{where}: {what}")


# --- reading the sources

def read_table(path):
    with open(path, newline="", encoding="utf-8") as source:
        lines = [line for line in source if line.strip() and not line.lstrip().startswith("#")]
    return list(csv.DictReader(lines))


def read_keys(path):
    values = {}
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if "=" not in line:
                fail(f"{path}:{number}", "a line is neither a comment nor key = value")
            key, value = line.split("=", 1)
            values[key.strip()] = value.strip()
    return values


def integer(where, text, low=None):
    if not re.fullmatch(r"-?\d+", text.strip()):
        fail(where, f"\"{text}\" is not a whole number")
    value = int(text)
    if low is not None and value < low:
        fail(where, f"{value} is below {low}")
    return value


def items(text):
    return [item.strip() for item in text.split(";") if item.strip()]


def cell_index(where, text):
    match = re.fullmatch(r"(\d+),(\d+)", text.strip())
    if not match:
        fail(where, f"\"{text}\" is no cell (x,y)")
    x, y = int(match.group(1)), int(match.group(2))
    if x >= WIDTH or y >= HEIGHT:
        fail(where, f"the cell {x},{y} lies outside the {WIDTH} by {HEIGHT} field")
    return x + WIDTH * y


def building_types(config_text):
    return re.findall(r'<building name="([^"]+)" pad_type', config_text)


def expand_types(where, text, known):
    """ "hotel:0-2 income:0,3 lift:0" -> hotel_button_0, hotel_button_1, ... in the order written."""
    names = []
    for group in text.split():
        kind, _, levels = group.partition(":")
        if kind not in KIND_STEMS or not levels:
            fail(where, f"\"{group}\" is not kind:levels with a kind of {sorted(KIND_STEMS)}")
        for part in levels.split(","):
            low, _, high = part.partition("-")
            for level in range(integer(where, low), integer(where, high or low) + 1):
                name = f"{KIND_STEMS[kind]}_{level}"
                if name not in known:
                    fail(where, f"the building type {name} is not in building_config.xml")
                names.append(name)
    return names


def parse_buildings(where, text, known):
    buildings = []
    for item in items(text):
        words = item.split()
        type_name, _, cell = words[0].partition("@")
        if type_name not in known:
            fail(where, f"the start building type {type_name} is not in building_config.xml")
        building = {"index": cell_index(where, cell), "type": type_name, "player_own": None, "cost": None,
                    "upgrade": None}
        for word in words[1:]:
            key, _, value = word.partition("=")
            if key in ("own", "unowned") and not value:
                building["player_own"] = "True" if key == "own" else "False"
            elif key in ("cost", "upgrade"):
                building[key] = str(integer(where, value, 0))
            else:
                fail(where, f"\"{word}\" is none of own, unowned, cost=N, upgrade=N")
        buildings.append(building)
    return buildings


def parse_events(where, text, known):
    events = []
    for item in items(text):
        words = item.split()
        timing, kind = words[0], words[1] if len(words) > 1 else ""
        when, _, duration = timing.partition("/")
        if kind not in EVENT_TYPES:
            fail(where, f"\"{kind}\" is none of the event types {sorted(EVENT_TYPES)}")
        event = {"time": str(integer(where, when, 0))}
        if duration:
            event["duration"] = str(integer(where, duration, 1))
        event["type"] = kind
        target = words[2] if len(words) > 2 else ""
        if kind == "building_sale":
            event["target"] = str(cell_index(where, target))
        elif kind == "drown_tourist":
            if target:
                fail(where, "a drowning names no target")
        else:
            if target not in known:
                fail(where, f"the event target {target} is not a building type")
            event["target"] = target
        events.append(event)
    return events


def with_fallback_breakdowns(events):
    """Each moment of breakdowns gets the target "any" as its last alternative: a location that asks for repairs
    breaks one of the buildings the player has when the named types are missing or busy."""
    last = {event["time"]: index for index, event in enumerate(events) if event["type"] == "breakdown"}
    out = []
    for index, event in enumerate(events):
        out.append(event)
        if last.get(event["time"]) == index:
            out.append({"time": event["time"], "type": "breakdown", "target": ANY_BUILDING})
    return out


def check_repair_slack(where, events, gold_time, repairs, script_breakdowns):
    """A repairs goal needs more breakdowns before the gold time than it counts: a player who misses one (a repair
    late, a building busy) still reaches the gold medal."""
    moments = {event["time"] for event in events
               if event["type"] == "breakdown" and int(event["time"]) + REPAIR_MARGIN <= gold_time}
    if len(moments) + script_breakdowns <= repairs:
        fail(where, f"the goal of {repairs} repairs has {len(moments) + script_breakdowns} breakdowns at least "
                    f"{REPAIR_MARGIN} s before the gold time {gold_time}; it needs more than {repairs}")


def own_script_breakdowns(name):
    """A hand-written script that breaks a building itself (break_building) makes one breakdown of its own."""
    path = os.path.join(DATA, "scripts", name + ".lua")
    if not os.path.exists(path):
        return 0
    with open(path, encoding="utf-8") as script:
        return 1 if "break_building(" in script.read() else 0


def parse_goals(where, text, overrides):
    goals = []
    for item in items(text):
        words = item.split()
        if len(words) != 2 or words[0] not in GOALS:
            fail(where, f"the goal \"{item}\" is not a kind of {sorted(GOALS)} and a target")
        goals.append((words[0], integer(where, words[1], 1)))
    texts = {}
    for item in items(overrides):
        kind, _, text = item.partition("=")
        if kind.strip() not in dict(goals):
            fail(where, f"a goal text is given for \"{kind.strip()}\", which is no goal of the location")
        texts[kind.strip()] = text.strip()
    return goals, texts


def parse_requirements(where, text):
    requirements = {}
    for item in items(text):
        words = item.split()
        if len(words) == 2 and words[0] in ("money", "tourist", "income"):
            requirements[words[0]] = integer(where, words[1], 1)
        elif len(words) == 2 and words[0] == "research" and "#" in words[1]:
            requirements.setdefault("research", []).append(words[1])
        else:
            fail(where, f"the requirement \"{item}\" is none of money N, tourist N, income N, research key#level")
    return requirements


def four(where, text):
    values = [integer(where, value, 0) for value in text.split()]
    if len(values) != 4 or values != sorted(values):
        fail(where, f"\"{text}\" is not four rising numbers (passed, bronze, silver, gold)")
    return values


def read_map(path):
    with open(path, encoding="utf-8") as source:
        rows = source.read().split("\n")
    if rows and rows[-1] == "":
        rows.pop()
    if len(rows) != HEIGHT or any(len(row) != WIDTH for row in rows):
        fail(path, f"a map is {HEIGHT} lines of {WIDTH} characters")
    for y, row in enumerate(rows):
        for x, char in enumerate(row):
            if char not in MAP_ALPHABET:
                fail(path, f"the character \"{char}\" at {x},{y} is not in the map alphabet")
            if under_panel(x, y) != (char == "x"):
                fail(path, f"the cell {x},{y} is \"{char}\": \"x\" marks exactly the cells under the panels")
    return rows


def under_panel(x, y):
    """The three bottom rows lie under the game panel and the two top rows at the right under its goals."""
    return y >= HEIGHT - 3 or (y <= 1 and x >= WIDTH - 5)


def plots(where, rows):
    """The plots of ground the map offers: each group of "P" is one plot of a size the game has a scene for."""
    seen = set()
    found = []
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if rows[y][x] != "P" or (x, y) in seen:
                continue
            group, todo = set(), [(x, y)]
            while todo:
                cx, cy = todo.pop()
                if (cx, cy) in group or not (0 <= cx < WIDTH and 0 <= cy < HEIGHT) or rows[cy][cx] != "P":
                    continue
                group.add((cx, cy))
                todo += [(cx + 1, cy), (cx - 1, cy), (cx, cy + 1), (cx, cy - 1)]
            seen |= group
            width = max(cx for cx, _ in group) - x + 1
            height = max(cy for _, cy in group) - y + 1
            if len(group) != width * height or (width, height) not in GROUND_SIZES:
                fail(where, f"the plot at {x},{y} is no rectangle of a size in {sorted(GROUND_SIZES)}")
            found.append((x + WIDTH * y, width, height))
    return found


# --- one location

class Location:
    def __init__(self, row, known, maps):
        self.number = integer("locations.csv", row["location"], 1)
        self.name = f"location{self.number}"
        where = f"locations.csv, {self.name}"
        self.where = where
        self.row = row
        self.island = integer(where, row["island"], 0)
        if self.island > MAX_ISLAND:
            fail(where, f"the island {self.island} is past the last route's island {MAX_ISLAND}")
        self.title = row["name"].strip()
        self.tagline = row["tagline"].strip()
        self.script = row["script"].strip()
        if self.script not in ("own", "round"):
            fail(where, "the script is \"own\" (written by hand) or \"round\" (written here)")
        self.medal = row["medal"].strip()
        if self.medal not in MEDALS:
            fail(where, f"the medal is one of {MEDALS}")
        self.settings = [(key, str(integer(where, row[key], 0))) for key in SETTINGS_NUMBERS]
        self.settings += [(key, str(integer(where, row[key], 0))) for key in SETTINGS_CHECKS if row[key].strip()]
        times = [int(dict(self.settings)[key]) for key in ("gold_time", "silver_time", "bronze_time")]
        if times != sorted(times):
            fail(where, "the medal times rise from gold to silver to bronze")
        self.supply_percent = integer(where, row["supply_percent"], 1)
        self.types = expand_types(where, row["types"], known)
        self.buildings = parse_buildings(where, row["buildings"], known)
        self.events = parse_events(where, row["events"], known)
        self.goals, self.goal_texts = parse_goals(where, row["goals"], row["goal_texts"])
        repairs = dict(self.goals).get("repairs")
        if repairs:
            self.events = with_fallback_breakdowns(self.events)
            scripted = own_script_breakdowns(self.name) if self.script == "own" else 0
            check_repair_slack(where, self.events, times[0], repairs, scripted)
        self.income = four(where, row["income_by_medal"])
        self.points = four(where, row["research_points"])
        self.requires = parse_requirements(where, row["requires"])
        self.quest = row["quest"].strip()
        self.map_x = integer(where, row["map_x"], 0)
        self.map_y = integer(where, row["map_y"], 0)
        self.about = row["about"].strip()
        self.rows = maps(self.name)
        self.plots = plots(os.path.join("maps", self.name + ".txt"), self.rows)

    def checks(self):
        """The requirement pop-up's rows, in the pop-up's order."""
        checks = [kind for key, kind in (("money", "money"), ("tourist", "people"), ("income", "income"))
                  if key in self.requires]
        checks += ["building, " + key for key in self.requires.get("research", [])]
        if len(checks) > HINT_SLOTS:
            fail(self.where, f"the map's pop-up shows {HINT_SLOTS} requirements at most")
        return checks


# --- writing

def xml_text(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def attributes(pairs):
    return " ".join(f'{key}="{xml_text(value)}"' for key, value in pairs)


def comment(text, indent=""):
    """An XML comment wrapped at 120 columns."""
    words = text.split()
    lines, line = [], indent + "<!--"
    for word in words:
        if len(line) + 1 + len(word) > 117:
            lines.append(line)
            line = indent + "    "
        line += " " + word
    lines.append(line + " -->")
    return "\n".join(lines) + "\n"


def lua_comment(text):
    words = text.split()
    lines, line = [], "--"
    for word in words:
        if len(line) + 1 + len(word) > 118:
            lines.append(line)
            line = "--"
        line += " " + word
    lines.append(line)
    return "\n".join(lines) + "\n"


HEADER = '<?xml version="1.0" encoding="UTF-8"?>\n'
GENERATED = "Written by scripts/make-campaign.py from content/campaign/: change the sources and run it again."


def cell_marks(rows):
    marks = []
    for y, row in enumerate(rows):
        for x, char in enumerate(row):
            index = x + WIDTH * y
            if char in "RTx":
                marks.append((index, 'unavailable="True"'))
            elif char == "~":
                marks.append((index, 'water="True"'))
            elif char == "^":
                marks.append((index, 'slope="True"'))
            elif char == "v":
                marks.append((index, 'view="True"'))
            elif char == "=":
                marks.append((index, 'road="True"'))
            elif char == "w":
                marks.append((index, 'road="True" work="True"'))
    return marks


def settings_file(location):
    out = [HEADER, comment(f"{location.title}, location {location.number}: {location.about} The field is 24 by 16 "
                           "cells (index = x + 24 * y, row 0 at the top); the cells under the game panel are blocked. "
                           + GENERATED)]
    out.append(f"<{location.name}_settings>\n")
    out.append(f"\t<settings {attributes(location.settings)}/>\n")
    out.append("\t<available_building_types>\n")
    out += [f'\t\t<building name="{name}"/>\n' for name in location.types]
    out.append("\t</available_building_types>\n\t<buildings>\n")
    for building in location.buildings:
        written = [(key, str(value)) for key, value in building.items() if value is not None]
        out.append(f"\t\t<building {attributes(written)}/>\n")
    for index, width, height, cost in location.plot_offers:
        out.append(f'\t\t<building index="{index}" type="ground_{width}_{height}" cost="{cost}"/>\n')
    out.append("\t</buildings>\n\t<cells>\n")
    out += [f'\t\t<cell index="{index}" {mark}/>\n' for index, mark in cell_marks(location.rows)]
    out.append("\t</cells>\n\t<events>\n")
    out += [f"\t\t<event {attributes(event.items())}/>\n" for event in location.events]
    out.append(f"\t</events>\n</{location.name}_settings>\n")
    return "".join(out)


def map_types(location):
    """The types a location needs unlocked before it opens: the first of each kind, and the researches it asks."""
    return ["hotel_button_0", "income_button_0", "raiting_button_0"] + location.requires.get("research", [])


def location_file(location):
    availability = [("island", str(location.island))]
    if location.number > 1:
        availability.append(("level", str(location.number - 1)))
    availability += [(key, str(location.requires[key])) for key in ("money", "tourist", "income")
                     if key in location.requires]
    if location.quest:
        availability.append(("quest", location.quest))
    money = zip(("none_money", "bronze_money", "silver_money", "gold_money"), map(str, location.income))
    out = [HEADER, comment(f"{location.title} on the map: what its result adds to the income total and what opens "
                           f"it. {GENERATED}")]
    out.append(f"<{location.name}>\n\t<settings {attributes(money)}/>\n")
    out.append(f"\t<availability {attributes(availability)}/>\n\t<available_building_types>\n")
    out += [f'\t\t<building name="{name}"/>\n' for name in map_types(location)]
    out.append(f"\t</available_building_types>\n</{location.name}>\n")
    return "".join(out)


def levels_desc(locations, campaign):
    out = [HEADER, comment("The research points each location's result earns, read by the level map: one element "
                           "per location, named like it, with the points for a plain completion (\"common\") and "
                           "for the bronze, silver and gold medals; and the wealth the global panel's time counts "
                           "down to. " + GENERATED)]
    out.append(f'<levels_desc>\n\t<money_target value="{campaign["money_target"]}"/>\n\t<locations_desc>\n')
    for location in locations:
        points = zip(("common", "bronze", "silver", "gold"), map(str, location.points))
        out.append(f"\t\t<{location.name} {attributes(points)}/>\n")
    out.append("\t</locations_desc>\n</levels_desc>\n")
    return "".join(out)


def ordinal_island(island):
    return ["first", "second", "third", "fourth"][island]


def lua_script(location, story):
    """A location played by the shared round, with the island's story at its first play and first pass."""
    goals = "".join(f'        {{name = "{kind}", icon = "{GOALS[kind][0]}", target = {target}}},\n'
                    for kind, target in location.goals)
    goal_words = ", ".join(goal_text(location, kind, target).lower() for kind, target in location.goals)
    out = [lua_comment(f"{location.title}, location {location.number} on the {ordinal_island(location.island)} "
                       f"island: {location.about} It asks to {goal_words}. The round the locations share "
                       "(location_round.lua) gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete. "
                       + GENERATED), "\n"]
    out.append(f'local round = using("location_round")\n'
               f'assert(type(round) == "table", "{location.name}: the shared round did not load: " '
               f'.. tostring(round))\n\n')
    out.append(f'round.play{{\n    location = "{location.name}",\n'
               f"    -- The supply lots cost this share of the first location's prices.\n"
               f"    supply_percent = {location.supply_percent},\n    goals = {{\n{goals}    }},\n}}\n")
    opens, closes = story.get(location.number, (None, None))
    if opens is None and closes is None:
        return "".join(out)
    told = ", ".join(f'{key} = "{value}"' for key, value in (("opens", opens), ("closes", closes)) if value)
    out.append(f"\n-- The island's story: the note at its first location's first play, the talk and the letter after its last\n"
               f"-- location's first pass.\nround.story({location.number}, {{{told}}})\n")
    return "".join(out)


def goal_text(location, kind, target):
    if kind in location.goal_texts:
        return location.goal_texts[kind]
    many, one = GOALS[kind][1], GOALS[kind][2]
    return one if target == 1 else many.format(n=target)


# --- the islands' story

def story_scenes(island, templates):
    """The start note (a level dialog, like the meadow's flight note), the end talk and the letter."""
    key = f"island{island['number']}"
    start = re.sub(r"location1_flight", f"{key}_start", templates["note"])
    start = start.replace("dialogs/location1/flight", f"dialogs/{key}/start")
    start = start.replace("dialogs/location1/close", f"dialogs/{key}/close")
    start = replace_comment(start, f"The note at the first play of the first location of {island['name']}: its text "
                                   f"and the \"close\" button under \"back\", which the level binds to close it. "
                                   + GENERATED)
    end = re.sub(r"<(/?)intro>", rf"<\1{key}_end>", templates["talk"])
    end = replace_comment(end, f"The talk at the first pass of the last location of {island['name']}: grandpa and "
                               f"Mira, each on a panel that fades in and out, over the map dimmed behind them. "
                               + GENERATED)
    letter = re.sub(r"<(/?)letter>", rf"<\1{key}_letter>", templates["letter"])
    letter = letter.replace("dialogs/letter/", f"dialogs/{key}/letter_")
    letter = replace_comment(letter, f"The letter after the last location of {island['name']}: a page with its title, "
                                     f"text and \"ok\", the game dimmed behind it. " + GENERATED)
    return {f"{key}_start": start, f"{key}_end": end, f"{key}_letter": letter}


def replace_comment(text, new):
    return re.sub(r"<!--.*?-->\n", lambda _: comment(new), text, count=1, flags=re.S)


def island_story(islands, locations):
    """location number -> (start note or None, island key whose end story it tells or None)."""
    story = {}
    for island in islands:
        members = [location for location in locations if location.island == island["number"]]
        if not members:
            continue
        first, last = members[0], members[-1]
        key = f"island{island['number']}"
        if island["start"] and first.script == "round":
            story[first.number] = (f"{key}_start", story.get(first.number, (None, None))[1])
        if island["end_talk"] and last.script == "round":
            story[last.number] = (story.get(last.number, (None, None))[0], key)
    return story


# --- regions of shared files

def replace_region(text, name, body, path):
    begin = f"<!-- {MARK}: begin {name} -->"
    end = f"<!-- {MARK}: end {name} -->"
    match = re.search(re.escape(begin) + r"\n(.*?)([ \t]*)" + re.escape(end), text, flags=re.S)
    if not match:
        fail(path, f"the markers of the region \"{name}\" are missing")
    indent = match.group(2)
    return text[:match.start(1)] + body + indent + text[match.end(1) + len(indent):]


def texts_regions(text, locations, islands, campaign):
    names = "".join(f'\t\t\t\t\t\t<phrase name="{location.name}_name" text="{xml_text(location.title)}: '
                    f'{xml_text(location.tagline)}"/>\n' for location in locations)
    buildings = "".join(f'\t\t\t\t\t\t<phrase name="building{index}" text="{xml_text(value)}"/>\n'
                        for index, value in sorted((int(key[len("building"):]), value)
                                                   for key, value in campaign.items()
                                                   if re.fullmatch(r"building\d+", key)) if index >= 2)
    goals = []
    for location in locations:
        goals.append(f'\t\t\t\t\t<group name="{location.name}">\n')
        goals += [f'\t\t\t\t\t\t<phrase name="{kind}" text="{xml_text(goal_text(location, kind, target))}"/>\n'
                  for kind, target in location.goals]
        goals.append("\t\t\t\t\t</group>\n")
    dialogs = []
    for island in islands:
        key = f"island{island['number']}"
        phrases = [("start", island["start"]), ("close", island["close"]),
                   ("letter_title", island["letter_title"]), ("letter_body", island["letter_body"])]
        dialogs.append(f'\t\t\t\t\t<group name="{key}">\n')
        dialogs += [f'\t\t\t\t\t\t<phrase name="{name}" text="{xml_text(value)}"/>\n' for name, value in phrases if value]
        dialogs.append("\t\t\t\t\t</group>\n")
    text = replace_region(text, "location names", names + buildings, TEXTS)
    text = replace_region(text, "goals", "".join(goals), TEXTS)
    return replace_region(text, "island dialogs", "".join(dialogs), TEXTS)


def strings_region(text, islands, path):
    talks = []
    for island in islands:
        if not island["end_talk"]:
            continue
        talks.append(f'\t\t\t\t<dialog name="island{island["number"]}_end">\n')
        for line in island["end_talk"].split("|"):
            speaker, _, said = line.partition(":")
            if speaker.strip() not in ("grandpa", "girl"):
                fail("islands.csv", f"a talk line is \"grandpa: ...\" or \"girl: ...\", not \"{line}\"")
            talks.append(f'\t\t\t\t\t<step name="{speaker.strip()}" text="{xml_text(said.strip())}"/>\n')
        talks.append("\t\t\t\t</dialog>\n")
    return replace_region(text, "island talks", "".join(talks), path)


def routes_region(text, islands, path):
    routes = []
    for island in islands[1:]:
        number = island["number"]
        needs = f' building_0="route_{number - 1}"' if number > 1 else ""
        price = island["route_price"]
        routes.append(f'\t\t<research building="route_{number}" time="0" money_time="{price}" '
                      f'money_fast="{price}"{needs}/>\n')
    return replace_region(text, "routes", "".join(routes), path)


# --- the level map

BUTTON_ROUTE = ('\t\t\t\t<object name="route" local="1 0 0 0 1 0 0 0 1 0 44 -1">\n'
                '\t\t\t\t\t<geometry name="available" model="panel_quad" local="10 0 0 0 10 0 0 0 1 0 0 0" '
                'color="1 0.3 0.85 0.45" sort="6"/>\n'
                '\t\t\t\t\t<geometry name="complete" model="panel_quad" local="10 0 0 0 10 0 0 0 1 0 0 0" '
                'color="1 0.95 0.8 0.2" sort="6"/>\n\t\t\t\t</object>\n')


def map_regions(text, locations, islands, campaign, path):
    places = {location.number: (location.map_x, location.map_y) for location in locations}
    ground = []
    for island in islands:
        ground.append(f'\t\t\t<geometry name="island_{island["number"]}" model="map_island" '
                      f'local="{island["scale_x"]} 0 0 0 {island["scale_y"]} 0 0 0 1 {island["x"]} {island["y"]} 90" '
                      f'color="1 1 1 1" sort="1"/>\n')
    routes, buys = [], []
    for island in islands[1:]:
        number = island["number"]
        (x0, y0), (x1, y1) = places[island["route_from"]], places[island["route_to"]]
        length = ((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5
        ux, uy = (x1 - x0) / length, (y1 - y0) / length
        # A band of 8 units from one location to the other: its x axis runs along the path, its y axis across.
        routes.append(f'\t\t\t<object name="route_{number}" local="1 0 0 0 1 0 0 0 1 0 0 0">\n'
                      f'\t\t\t\t<geometry name="path" model="panel_quad" local="{length * ux:.2f} {length * uy:.2f} 0 '
                      f'{-8 * uy:.2f} {8 * ux:.2f} 0 0 0 1 {(x0 + x1) / 2:g} {(y0 + y1) / 2:g} 50" '
                      f'color="0.9 0.45 0.3 0.2" sort="2"/>\n\t\t\t</object>\n')
        buys.append(f'\t<button name="buy_route_{number}" model="square_button" local="0.6 0 0 0 0.6 0 0 0 1 '
                    f'{island["buy_x"]} {island["buy_y"]} -5" color="1 1 0.96 0.86" sort="7" '
                    f'click_snd="button_click" select_snd="button_select">\n'
                    f'\t\t<geometry name="coin" model="icon_coin" local="1 0 0 0 1 0 0 0 1 0 0 -1" sort="8"/>\n'
                    f'\t</button>\n')
    buttons, shadows = [], []
    for location in locations:
        hint = ""
        checks = location.checks()
        if checks:
            hint = ' hint="location_hint"' + "".join(f' check{slot}="{check}"' for slot, check in
                                                     enumerate(checks, 1))
        buttons.append(f'\t\t\t<level_button name="{location.name}" model="level_button" local="1 0 0 0 1 0 0 0 1 '
                       f'{location.map_x} {location.map_y} 0" click_snd="button_click"{hint} '
                       f'marker="{location.name}" sort="5">\n'
                       f'\t\t\t\t<text name="label" model="panel_label" local="1 0 0 0 1 0 0 0 1 0 0 -1" '
                       f'text="{location.number}" font_id="0" alignment="cc" color="1 1 1 1" sort="6"/>\n'
                       f'{BUTTON_ROUTE}\t\t\t</level_button>\n')
        shadows.append(f'\t\t\t\t<geometry name="{location.name}" model="map_shadow" collision="map_shadow.dummy" '
                       f'local="1 0 0 0 1 0 0 0 1 {location.map_x + 4} {location.map_y - 5} 10" '
                       f'color="0.7 0.02 0.05 0.12" sort="4"/>\n')
    shadow = ('\t\t\t<object name="shadow" local="1 0 0 0 1 0 0 0 1 0 0 0">\n' + "".join(shadows) +
              "\t\t\t</object>\n")
    text = replace_region(text, "islands", "".join(ground), path)
    text = replace_region(text, "routes", "".join(routes), path)
    text = replace_region(text, "locations", "".join(buttons) + shadow, path)
    text = replace_region(text, "buildings", earned_buildings(campaign), path)
    return replace_region(text, "route buttons", "".join(buys), path)


def earned_places(campaign):
    """"building<N>_at = model x y" of every group of five, in group order: (model, x, y)."""
    places = []
    for index in range(LAST_LOCATION // 5):
        words = campaign.get(f"building{index}_at", "").split()
        if len(words) != 3:
            fail("campaign.txt", f"building{index}_at is \"model x y\"")
        places.append((words[0], integer("campaign.txt", words[1], 0), integer("campaign.txt", words[2], 0)))
    return places


def earned_buildings(campaign):
    """The building the N-th group of five earns, hidden until the map reveals it."""
    out = []
    for index, (model, x, y) in enumerate(earned_places(campaign)):
        out.append(f'\t\t\t<object name="building{index}" local="1 0 0 0 1 0 0 0 1 {x} {y} -2">\n'
                   f'\t\t\t\t<object name="grow" motion="level_up_fx.pop">\n'
                   f'\t\t\t\t\t<add_motion name="building_appear" first="0" last="1" length="0.8"/>\n'
                   f'\t\t\t\t\t<geometry name="picture" model="{model}" local="1.2 0 0 0 1.2 0 0 0 1 0 0 0" '
                   f'sort="6"/>\n\t\t\t\t</object>\n\t\t\t</object>\n')
    return "".join(out)


def reveal_clouds(campaign):
    """The cloud "clouds<N+1>" over the N-th group's building, which parts ("reveal<N+1>") when the map reveals it:
    every group has its own, so no reveal goes without one."""
    puffs = [("puff_1", "1.1", "0.8", -30, 0, 0, "0.95 1 1 1"), ("puff_2", "1.2", "0.9", 25, 10, -1, "0.95 1 1 1"),
             ("puff_3", "0.9", "0.7", 0, -25, -2, "0.95 0.97 0.98 1")]
    out = []
    for index, (_, x, y) in enumerate(earned_places(campaign)):
        number = index + 1
        out.append(f'\t\t<object name="clouds{number}" local="1 0 0 0 1 0 0 0 1 {x} {y} -6">\n'
                   f'\t\t\t<object name="puffs" motion="level_up_fx.part">\n'
                   f'\t\t\t\t<add_motion name="reveal{number}" first="0" last="1" length="1.4"/>\n')
        out += [f'\t\t\t\t<geometry name="{name}" model="map_glow" local="{sx} 0 0 0 {sy} 0 0 0 1 {px} {py} {pz}" '
                f'color="{colour}" sort="8"/>\n' for name, sx, sy, px, py, pz, colour in puffs]
        out.append("\t\t\t</object>\n\t\t</object>\n")
    return "".join(out)


# --- the field's pictures

def terrain_writer():
    """scripts/terrain_scene.py's write_scene(name, rows, out_path) when it is there, else None."""
    path = os.path.join(ROOT, "scripts", "terrain_scene.py")
    if not os.path.exists(path):
        return None
    spec = importlib.util.spec_from_file_location("terrain_scene", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.write_scene


def flat_scene(name, rows, title):
    """The field as flat coloured quads, one per run of equal cells in a row; replaced by terrain_scene.py."""
    looks = {"~": ("lake", "0.42 0.62 0.82"), "^": ("slope", "0.84 0.88 0.94"), "R": ("rocks", "0.52 0.5 0.48"),
             "T": ("fir", "0.16 0.36 0.24"), "v": ("view", "0.98 0.86 0.55")}
    quads, count = [], {}
    for y, row in enumerate(rows):
        x = 0
        while x < WIDTH:
            char = row[x]
            run = x
            while run < WIDTH and row[run] == char:
                run += 1
            if char in looks:
                kind, colour = looks[char]
                count[kind] = count.get(kind, 0) + 1
                cx = 40 * (x + run) / 2 - 480
                cy = 276 - 40 * y
                quads.append(f'\t\t<geometry name="{kind}_{count[kind]}" model="panel_quad" '
                             f'local="{40 * (run - x)} 0 0 0 40 0 0 0 1 {cx:g} {cy:g} -1" color="1 {colour}"/>\n')
            x = run
    return (HEADER + comment(f"{title}: the field's ground as flat pictures under the cells its settings mark, on the "
                             "24 by 16 field of 40 units (x 32 to 992, y 40 to 680). " + GENERATED) +
            f'<{name}>\n\t<object name="ground" local="1 0 0 0 1 0 0 0 1 512 384 50" sort="0">\n'
            '\t\t<geometry name="snow" model="panel_quad" local="1024 0 0 0 768 0 0 0 1 0 0 0" '
            'color="1 0.92 0.95 0.96"/>\n' + "".join(quads) + "\t</object>\n"
            '\t<geometry name="field" model="field" local="1 0 0 0 1 0 0 0 1 512 360 -10" width="24" height="16" '
            'visible="false"/>\n' + f"</{name}>\n")


def scenes(locations):
    writer = terrain_writer()
    out = {}
    with tempfile.TemporaryDirectory() as folder:
        for location in locations:
            path = os.path.join(DATA, "scenes", location.name + ".rscene")
            if writer is None:
                # Without the terrain pictures the hand-made scenes of the first locations stay as they are.
                if location.script == "round":
                    out[path] = flat_scene(location.name, location.rows, location.title)
                continue
            scratch = os.path.join(folder, location.name + ".rscene")
            writer(location.name, list(location.rows), scratch)
            with open(scratch, encoding="utf-8") as written:
                out[path] = written.read()
    return out


# --- the whole

def read_islands(path):
    islands = []
    for row in read_table(path):
        where = f"islands.csv, island {row['island']}"
        island = {key: value.strip() for key, value in row.items()}
        island["number"] = integer(where, row["island"], 0)
        if island["number"] != len(islands):
            fail(where, "the islands are numbered 0, 1, 2, ... in order")
        numbers = ("x", "y", "buy_x", "buy_y") + (("route_price", "route_from", "route_to") if island["number"] else ())
        for key in numbers:
            island[key] = integer(where, row[key], 0)
        islands.append(island)
    if len(islands) - 1 > MAX_ISLAND:
        fail(path, f"routes reach {MAX_ISLAND} islands past the first at most")
    return islands


def offer_plots(location, text):
    costs = [integer(location.where, cost, 1) for cost in text.split()]
    if len(costs) != len(location.plots):
        fail(location.where, f"the map offers {len(location.plots)} plots and plot_costs prices {len(costs)}")
    location.plot_offers = [plot + (cost,) for plot, cost in zip(location.plots, costs)]


def build():
    with open(os.path.join(DATA, "building_config.xml"), encoding="utf-8") as config:
        config_text = config.read()
    known = set(building_types(config_text))

    def maps(name):
        return read_map(os.path.join(SOURCES, "maps", name + ".txt"))

    locations = []
    for row in read_table(os.path.join(SOURCES, "locations.csv")):
        location = Location(row, known, maps)
        offer_plots(location, row["plot_costs"])
        locations.append(location)
    numbers = [location.number for location in locations]
    if numbers != list(range(1, LAST_LOCATION + 1)):
        fail("locations.csv", f"the locations are 1 to {LAST_LOCATION} in order")
    islands = read_islands(os.path.join(SOURCES, "islands.csv"))
    campaign = read_keys(os.path.join(SOURCES, "campaign.txt"))
    if [location.island for location in locations] != sorted(location.island for location in locations):
        fail("locations.csv", "the islands follow each other: no location goes back to an earlier island")
    if {location.island for location in locations} != {island["number"] for island in islands}:
        fail("locations.csv", "every island of islands.csv has locations and every location's island is listed")

    out = {}
    for location in locations:
        out[os.path.join(DATA, location.name + "_settings.xml")] = settings_file(location)
        out[os.path.join(DATA, "locations", location.name + ".xml")] = location_file(location)
    out[os.path.join(DATA, "levels_desc.xml")] = levels_desc(locations, campaign)
    story = island_story(islands, locations)
    for location in locations:
        if location.script == "round":
            out[os.path.join(DATA, "scripts", location.name + ".lua")] = lua_script(location, story)
    out.update(scenes(locations))

    def current(path):
        with open(path, encoding="utf-8") as existing:
            return existing.read()

    scene_folder = os.path.join(DATA, "scenes")
    templates = {"note": current(os.path.join(scene_folder, "location1_flight.rscene")),
                 "talk": current(os.path.join(scene_folder, "intro.rscene")),
                 "letter": current(os.path.join(scene_folder, "letter.rscene"))}
    told = {key for opens, closes in story.values() for key in (opens, closes and closes + "_end") if key}
    for island in islands:
        for name, scene in story_scenes(island, templates).items():
            if name in told or name.endswith("_letter") and name.replace("_letter", "_end") in told:
                out[os.path.join(scene_folder, name + ".rscene")] = scene

    shared = {
        TEXTS: lambda text: texts_regions(text, locations, islands, campaign),
        os.path.join(DATA, "strings.xml"): lambda text: strings_region(text, islands, "strings.xml"),
        os.path.join(DATA, "building_config.xml"): lambda text: routes_region(text, islands, "building_config.xml"),
        os.path.join(scene_folder, "map.rscene"): lambda text: map_regions(text, locations, islands, campaign,
                                                                           "map.rscene"),
        os.path.join(scene_folder, "level_up.rscene"): lambda text: replace_region(text, "clouds",
                                                                                   reveal_clouds(campaign),
                                                                                   "level_up.rscene"),
    }
    for path, update in shared.items():
        out[path] = update(current(path))
    for path, text in out.items():
        if not path.endswith(".lua"):
            try:
                ElementTree.fromstring(text.encode("utf-8"))
            except ElementTree.ParseError as error:
                fail(os.path.relpath(path, ROOT), f"what would be written is no well-formed XML: {error}")
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed files; write nothing")
    options = parser.parse_args()
    try:
        files = build()
    except SourceError as error:
        print(f"make-campaign.py: the sources are refused, nothing is written: {error}", file=sys.stderr)
        return 2
    stale = []
    for path, text in sorted(files.items()):
        existing = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as old:
                existing = old.read()
        if existing == text:
            continue
        stale.append(os.path.relpath(path, ROOT))
        if not options.check:
            with open(path, "w", encoding="utf-8") as new:
                new.write(text)
    if options.check:
        for path in stale:
            print(f"make-campaign.py: {path} differs from what content/campaign/ makes", file=sys.stderr)
        return 1 if stale else 0
    print(f"make-campaign.py: {len(files)} files made, {len(stale)} changed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
