"""The per-level facts that the level scenes and the goal scenarios are written from, and that the
game registers its level scripts and goal zones by (content/level_table.json): each level's script
and goal zone with the object each field names, below the level root, and what they switch ("NAME
on", "NAME off", "NAME hidden": the renderer off, "NAME onto OTHER": tweened onto OTHER's pose). A
zone with "inPlay": false is not placed in its level: that level's mission completes it instead."""
import json
import os

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "level_table.json")
with open(TABLE) as f:
    LEVELS = {int(n): level for n, level in json.load(f).items()}


def component(part, root):
    """The scene component of a level's script or zone, its fields as paths below `root`."""
    return dict({"type": part["type"]}, **{field: root + path for field, path in part["fields"].items()})


def switches(part, key):
    """(field, "on" | "off" | "hidden") for each switch a list of the table holds."""
    return [tuple(s.split(" ")) for s in part.get(key, [])]


def zone_in_play(n):
    """Whether level n's scene holds its goal zone."""
    zone = LEVELS[n].get("zone")
    return bool(zone) and zone.get("inPlay", True)
