#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes assets/ui/SkinChip.json, the skin-chip screens' UI package: the reward page with its
three cards, the chip icon and, for every skin of the shipped tuning, a card picture
("CARD_<game>_<skin>") and a small icon ("<game>_<skin>").

All art is vector shapes drawn here: a skin is its game's colour with a motif of its own, so
cards stay distinct and legible when small. Run it again after changing a layout:
`python3 scripts/make_skinchip_ui.py`."""

import json
import os

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.join(here, "..")

# Main and dark colour per partner game (the same as the redeem pictures).
GAME_COLOURS = {
    "ML": ("#6C5CE7", "#3A2C9E"), "FF": ("#FF7043", "#B23A12"), "RB": ("#26A65B", "#11663A"),
    "LOL": ("#F4B400", "#A06F00"), "PM": ("#4FC3F7", "#1679A8"), "BS": ("#8D6E63", "#4E342E"),
    "LM": ("#00BFA5", "#00695C"), "CC": ("#EC407A", "#9C1A47"), "CD": ("#90A4AE", "#455A64"),
}
LEVEL_COLOURS = {"S": "#FFC107FF", "A": "#AB47BCFF", "B": "#42A5F5FF"}
INK = "#5A2E0EFF"
W = "#FFFFFFFF"


def motif(name, s):
    """A white motif per skin name in a square of size s."""
    c = s / 2
    if name == "Comet":
        return [{"shape": "ellipse", "rect": [c - s*.16, c - s*.16, s*.32, s*.32], "fill": W},
                {"shape": "polygon", "fill": "#FFFFFFAA",
                 "points": [[s*.12, s*.2], [c - s*.1, c - s*.14], [c - s*.14, c - s*.06]]}]
    if name == "Nova":
        return [{"shape": "polygon", "fill": W, "points": [[c, s*.14], [c + s*.08, c - s*.08], [s*.86, c],
                 [c + s*.08, c + s*.08], [c, s*.86], [c - s*.08, c + s*.08], [s*.14, c], [c - s*.08, c - s*.08]]}]
    if name == "Ember":
        return [{"shape": "polygon", "fill": W, "points": [[c, s*.14], [s*.72, s*.5], [c, s*.84], [s*.28, s*.5]]},
                {"shape": "ellipse", "rect": [c - s*.1, s*.5, s*.2, s*.2], "fill": "#FFD54AFF"}]
    if name == "Frost":
        return [{"shape": "rect", "rect": [c - s*.04, s*.16, s*.08, s*.68], "fill": W},
                {"shape": "rect", "rect": [s*.16, c - s*.04, s*.68, s*.08], "fill": W},
                {"shape": "ellipse", "rect": [c - s*.12, c - s*.12, s*.24, s*.24], "fill": W}]
    if name == "Tide":
        return [{"shape": "ellipse", "rect": [s*.14 + i*s*.24, s*.44, s*.24, s*.2], "fill": W} for i in range(3)] + \
               [{"shape": "rect", "rect": [s*.14, s*.56, s*.72, s*.18], "fill": W}]
    if name == "Quartz":
        return [{"shape": "polygon", "fill": W, "points": [[c, s*.12], [s*.74, s*.34], [s*.74, s*.66],
                 [c, s*.88], [s*.26, s*.66], [s*.26, s*.34]]}]
    if name == "Zephyr":
        return [{"shape": "roundRect", "rect": [s*.16, s*.26 + i*s*.18, s*.68 - i*s*.12, s*.08],
                 "radius": s*.04, "fill": W} for i in range(3)]
    if name == "Onyx":
        return [{"shape": "ellipse", "rect": [s*.2, s*.2, s*.6, s*.6], "fill": W},
                {"shape": "ellipse", "rect": [s*.32, s*.32, s*.36, s*.36], "fill": "#263238FF"}]
    if name == "Meadow":
        return [{"shape": "polygon", "fill": W, "points": [[s*.2 + i*s*.2, s*.8], [s*.3 + i*s*.2, s*.3], [s*.4 + i*s*.2, s*.8]]}
                for i in range(3)]
    if name == "Dusk":
        return [{"shape": "ellipse", "rect": [s*.26, s*.26, s*.48, s*.48], "fill": W},
                {"shape": "rect", "rect": [s*.14, c, s*.72, s*.3], "fill": "#00000055"}]
    return [{"shape": "ellipse", "rect": [s*.3, s*.3, s*.4, s*.4], "fill": W}]


def skin_picture(item_name, game, skin, level, w, h):
    colour, dark = GAME_COLOURS.get(game, ("#888888", "#444444"))
    s = min(w, h)
    shapes = [{"shape": "roundRect", "rect": [0, 0, w, h], "radius": s*.14, "fill": dark + "FF"},
              {"shape": "roundRect", "rect": [w*.05, h*.04, w*.9, h*.9], "radius": s*.12, "fill": colour + "FF"},
              {"shape": "roundRect", "rect": [w*.05, h*.04, w*.9, h*.1], "radius": s*.05,
               "fill": LEVEL_COLOURS.get(level, W)}]
    off_y = (h - s) / 2
    for sh in motif(skin, s):
        sh = dict(sh)
        if "rect" in sh:
            x, y, rw, rh = sh["rect"]
            sh["rect"] = [x + (w - s) / 2, y + off_y, rw, rh]
        if "points" in sh:
            sh["points"] = [[x + (w - s) / 2, y + off_y] for x, y in sh["points"]]
        shapes.append(sh)
    return {"name": item_name, "type": "image", "width": w, "height": h, "shapes": shapes}


def text(name, x, y, w, h, size, txt, color=INK, **kw):
    t = {"kind": "text", "name": name, "x": x, "y": y, "width": w, "height": h, "fontSize": size,
         "color": color, "align": "center", "valign": "middle", "text": txt, "touchable": False}
    t.update(kw)
    return t


items = []

# --- pictures -------------------------------------------------------------------------------
tuning = json.load(open(os.path.join(root, "assets", "jsonmeta", "game_core_config.json"),
                        encoding="utf-8"))["skinChip"]
for key, skins in tuning.items():
    if not key.startswith("game"):
        continue
    game = key[4:]
    for skin in skins:
        items.append(skin_picture(skin["card"], game, skin["name"], skin["level"], 150, 200))
        items.append(skin_picture(skin["icon"], game, skin["name"], skin["level"], 96, 96))

items.append({"name": "chip", "type": "image", "width": 48, "height": 48, "shapes": [
    {"shape": "polygon", "fill": "#26C6DAFF", "points": [[24, 2], [44, 14], [44, 34], [24, 46], [4, 34], [4, 14]]},
    {"shape": "polygon", "fill": "#B2EBF2FF", "points": [[24, 10], [36, 17], [36, 31], [24, 38], [12, 31], [12, 17]]},
    {"shape": "rect", "rect": [21, 16, 6, 16], "fill": "#00838FFF"}]})

# --- the lucky star ---------------------------------------------------------------------------
star_points = []
import math
for i in range(10):
    r = 40 if i % 2 == 0 else 17
    a = -math.pi / 2 + i * math.pi / 5
    star_points.append([55 + r * math.cos(a), 57 + r * math.sin(a)])
items.append({"name": "气泡钻石组件", "type": "button", "width": 110, "height": 110,
              "controllers": [{"name": "button", "pages": ["up", "down"]}],
              "children": [
                  {"kind": "graph", "name": "bubble", "shape": "ellipse", "x": 0, "y": 0, "width": 110,
                   "height": 110, "fill": "#B3E5FC99", "line": "#FFFFFFEE", "lineSize": 4},
                  {"kind": "graph", "name": "shine", "shape": "ellipse", "x": 22, "y": 16, "width": 26,
                   "height": 16, "fill": "#FFFFFFCC", "touchable": False},
                  {"kind": "graph", "name": "star", "shape": "polygon", "x": 0, "y": 0, "width": 110,
                   "height": 110, "fill": "#FFD54AFF", "line": "#F57F17FF", "lineSize": 3,
                   "points": star_points, "touchable": False},
                  {"kind": "image", "name": "chipIcon", "src": "chip", "x": 66, "y": 66,
                   "touchable": False, "scale": [0.7, 0.7]},
              ], "button": {"mode": "common"}})

# --- the reward page ------------------------------------------------------------------------
items.append({"name": "奖励卡片", "width": 150, "height": 240,
              "controllers": [{"name": "level", "pages": ["S", "A", "B"], "selected": 0}],
              "children": [
                  {"kind": "loader", "name": "card", "x": 0, "y": 0, "width": 150, "height": 200,
                   "url": "ui://SkinChip/gameSkinFrame", "fill": "scale"},
                  {"kind": "loader", "name": "gameSkin", "x": 0, "y": 0, "width": 150, "height": 200,
                   "fill": "scale", "touchable": False},
                  {"kind": "image", "name": "chipIcon", "src": "chip", "x": 20, "y": 200,
                   "scale": [0.8, 0.8]},
                  text("chipCount", 56, 198, 90, 42, 30, "+1", color="#FFFFFFFF", outline="#5A2E0EFF",
                       outlineSize=2, bold=True),
                  text("levelText", 0, 4, 150, 20, 16, "S", color=INK, bold=True,
                       gears=[{"type": "text", "controller": "level", "values": {"S": "S", "A": "A", "B": "B"}}]),
              ],
              "transitions": [{"name": "come", "autoPlay": False, "times": 1, "delay": 0, "items": [
                  {"time": 0, "prop": "scale", "duration": 0.3, "ease": "Back.Out", "from": [0.6, 0.6], "to": [1, 1]},
                  {"time": 0, "prop": "alpha", "duration": 0.2, "from": 0, "to": 1}]}]})
items.append({"name": "gameSkinFrame", "width": 150, "height": 200, "opaque": False,
              "children": [{"kind": "graph", "name": "bg", "shape": "roundRect", "radius": 20,
                            "x": 0, "y": 0, "width": 150, "height": 200, "fill": "#FFF3D6FF"}],
              "transitions": [{"name": "come", "autoPlay": False, "times": 1, "delay": 0, "items": [
                  {"time": 0, "prop": "alpha", "duration": 0.2, "from": 0.4, "to": 1}]}]})


def card(k, x):
    return {"kind": "component", "src": "奖励卡片", "name": "card_%d" % k, "x": x, "y": 230,
            "pivot": [0.5, 0.5]}


def card_x(count, k):
    gap = 170
    start = 270 - (count - 1) * gap / 2 - 75
    return start + (k - 1) * gap


items.append({"name": "皮肤碎片-奖励页面", "width": 540, "height": 700,
              "controllers": [
                  {"name": "reward_count", "pages": ["reward_1", "reward_2", "reward_3"], "selected": 2},
                  {"name": "free_state", "pages": ["free", "ad"], "selected": 0},
                  {"name": "tab_title", "pages": ["reward", "more"], "selected": 0}],
              "children": [
                  {"kind": "component", "src": "ui://Common/Frame", "name": "n19", "y": 60,
                   "width": 540, "height": 620, "title": ""},
                  text("rew", 20, 80, 500, 60, 40, "Skin chips!", bold=True,
                       gears=[{"type": "text", "controller": "tab_title",
                               "values": {"reward": "Skin chips!", "more": "More chips"}}]),
                  text("getmore", 20, 140, 500, 40, 24, "Collect chips to complete a skin"),
              ] + [
                  dict(card(k, card_x(3, k)), gears=[
                      {"type": "display", "controller": "reward_count",
                       "pages": ["reward_%d" % n for n in range(k, 4)]},
                      {"type": "xy", "controller": "reward_count",
                       "values": {"reward_%d" % n: [card_x(n, k), 230] for n in range(k, 4)}}])
                  for k in (1, 2, 3)
              ] + [
                  {"kind": "button", "src": "ui://Common/BtnGreen", "name": "m_btnVideo", "x": 150, "y": 510,
                   "width": 240, "height": 84, "title": "Watch & claim",
                   "gears": [{"type": "display", "controller": "free_state", "pages": ["ad"]}]},
                  {"kind": "button", "src": "ui://Common/BtnYellow", "name": "m_btnFree", "x": 150, "y": 510,
                   "width": 240, "height": 84, "title": "Claim",
                   "gears": [{"type": "display", "controller": "free_state", "pages": ["free"]}]},
                  text("noThanks", 170, 610, 200, 50, 26, "No thanks", touchable=True, color="#8D6E63FF"),
              ]})

package = {"package": "SkinChip", "id": "skc00001", "items": items}
out = os.path.join(root, "assets", "ui", "SkinChip.json")
with open(out, "w", encoding="utf-8") as f:
    json.dump(package, f, ensure_ascii=False, indent=1)
    f.write("\n")
print("wrote", os.path.normpath(out))
