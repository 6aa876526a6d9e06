#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes assets/ui/Redeems.json, the redeem screens' UI package: the redeem page, its items,
the exchange input, success and instructions pages, the partner-game choice, the newcomer
reward and the tutorial overlay, with the nine partner-game pictures and title icons.

All art is vector shapes drawn here; the partner games carry invented names. Run it again
after changing a layout: `python3 scripts/make_redeems_ui.py`."""

import json
import os

# Code, display name, main colour, dark colour, emblem.
GAMES = [
    ("ML", "Moon Lancers", "#6C5CE7", "#3A2C9E", "crescent"),
    ("FF", "Flare Frontier", "#FF7043", "#B23A12", "flame"),
    ("RB", "Rally Bricks", "#26A65B", "#11663A", "brick"),
    ("LOL", "Lantern Lords", "#F4B400", "#A06F00", "lantern"),
    ("PM", "Pebble Meadow", "#4FC3F7", "#1679A8", "pebble"),
    ("BS", "Boulder Squad", "#8D6E63", "#4E342E", "shield"),
    ("LM", "Lumen Maze", "#00BFA5", "#00695C", "maze"),
    ("CC", "Comet Cakes", "#EC407A", "#9C1A47", "comet"),
    ("CD", "Cloud Drifters", "#90A4AE", "#455A64", "cloud"),
]
ALL_CODES = [g[0] for g in GAMES]
# The order of the game-choice grid (the presenter's "all games" order).
CHOICE_ORDER = ["FF", "RB", "PM", "ML", "LOL", "BS", "LM", "CC", "CD"]

INK = "#5A2E0EFF"
PAPER = "#FFF8E7FF"


def rgba(c, a="FF"):
    return c + a if len(c) == 7 else c


def emblem(kind, s, fg):
    """Shapes of an emblem in a square of size s."""
    W = "#FFFFFFFF"
    if kind == "crescent":
        return [{"shape": "ellipse", "rect": [s*.22, s*.2, s*.56, s*.56], "fill": W},
                {"shape": "ellipse", "rect": [s*.36, s*.14, s*.5, s*.5], "fill": fg}]
    if kind == "flame":
        return [{"shape": "polygon", "fill": W, "points": [[s*.5, s*.14], [s*.72, s*.46], [s*.7, s*.7],
                 [s*.5, s*.82], [s*.3, s*.7], [s*.28, s*.46], [s*.4, s*.52]]},
                {"shape": "polygon", "fill": "#FFD54AFF", "points": [[s*.5, s*.46], [s*.6, s*.62],
                 [s*.5, s*.76], [s*.4, s*.62]]}]
    if kind == "brick":
        out = []
        for r in range(3):
            off = 0 if r % 2 == 0 else s*.1
            for c in range(2):
                out.append({"shape": "roundRect", "rect": [s*.2 + off + c*s*.3, s*.24 + r*s*.18, s*.27, s*.15],
                            "radius": s*.03, "fill": W})
        return out
    if kind == "lantern":
        return [{"shape": "rect", "rect": [s*.44, s*.14, s*.12, s*.08], "fill": W},
                {"shape": "ellipse", "rect": [s*.26, s*.22, s*.48, s*.54], "fill": W},
                {"shape": "ellipse", "rect": [s*.4, s*.36, s*.2, s*.26], "fill": "#FFD54AFF"},
                {"shape": "rect", "rect": [s*.4, s*.76, s*.2, s*.07], "fill": W}]
    if kind == "pebble":
        return [{"shape": "ellipse", "rect": [s*.16, s*.44, s*.4, s*.3], "fill": W},
                {"shape": "ellipse", "rect": [s*.46, s*.3, s*.38, s*.36], "fill": W},
                {"shape": "polygon", "fill": "#C8F7C5FF", "points": [[s*.3, s*.44], [s*.36, s*.22], [s*.42, s*.44]]}]
    if kind == "shield":
        return [{"shape": "polygon", "fill": W, "points": [[s*.5, s*.16], [s*.78, s*.26], [s*.74, s*.56],
                 [s*.5, s*.84], [s*.26, s*.56], [s*.22, s*.26]]},
                {"shape": "polygon", "fill": fg, "points": [[s*.5, s*.3], [s*.62, s*.5], [s*.5, s*.68], [s*.38, s*.5]]}]
    if kind == "maze":
        return [{"shape": "rect", "rect": [s*.18, s*.18, s*.64, s*.08], "fill": W},
                {"shape": "rect", "rect": [s*.18, s*.18, s*.08, s*.64], "fill": W},
                {"shape": "rect", "rect": [s*.18, s*.74, s*.64, s*.08], "fill": W},
                {"shape": "rect", "rect": [s*.74, s*.4, s*.08, s*.42], "fill": W},
                {"shape": "rect", "rect": [s*.38, s*.38, s*.08, s*.26], "fill": W},
                {"shape": "rect", "rect": [s*.38, s*.38, s*.26, s*.08], "fill": W},
                {"shape": "ellipse", "rect": [s*.54, s*.54, s*.12, s*.12], "fill": "#FFD54AFF"}]
    if kind == "comet":
        return [{"shape": "polygon", "fill": "#FFFFFFAA", "points": [[s*.18, s*.24], [s*.56, s*.46], [s*.46, s*.56]]},
                {"shape": "polygon", "fill": "#FFFFFFAA", "points": [[s*.24, s*.14], [s*.6, s*.4], [s*.52, s*.44]]},
                {"shape": "ellipse", "rect": [s*.44, s*.42, s*.36, s*.36], "fill": W},
                {"shape": "ellipse", "rect": [s*.52, s*.5, s*.12, s*.12], "fill": "#FFD54AFF"}]
    if kind == "cloud":
        return [{"shape": "ellipse", "rect": [s*.14, s*.44, s*.34, s*.28], "fill": W},
                {"shape": "ellipse", "rect": [s*.3, s*.28, s*.4, s*.4], "fill": W},
                {"shape": "ellipse", "rect": [s*.52, s*.4, s*.32, s*.32], "fill": W},
                {"shape": "rect", "rect": [s*.28, s*.56, s*.44, s*.16], "fill": W}]
    return []


def game_picture(code, colour, dark, kind, s, name):
    return {"name": name, "type": "image", "width": s, "height": s, "shapes": [
        {"shape": "roundRect", "rect": [0, 0, s, s], "radius": s*.22, "fill": rgba(dark)},
        {"shape": "roundRect", "rect": [s*.04, s*.03, s*.92, s*.9], "radius": s*.2, "fill": rgba(colour)},
    ] + emblem(kind, s, rgba(colour))}


def text(name, x, y, w, h, size, txt, color=INK, align="center", bold=False, **kw):
    t = {"kind": "text", "name": name, "x": x, "y": y, "width": w, "height": h, "fontSize": size,
         "color": color, "align": align, "valign": "middle", "text": txt, "touchable": False}
    if bold:
        t["bold"] = True
    t.update(kw)
    return t


def graph(name, x, y, w, h, fill, shape="roundRect", radius=0, line=None, lineSize=0, **kw):
    g = {"kind": "graph", "name": name, "shape": shape, "x": x, "y": y, "width": w, "height": h,
         "fill": fill}
    if shape == "roundRect":
        g["radius"] = radius
    if line:
        g["line"] = line
        g["lineSize"] = lineSize
    g.update(kw)
    return g


def yellow(name, x, y, title, w=220, h=84):
    return {"kind": "button", "src": "ui://Common/BtnYellow", "name": name, "x": x, "y": y,
            "width": w, "height": h, "title": title}


def close_button(name, x, y):
    return {"kind": "button", "src": "ui://Common/BtnClose", "name": name, "x": x, "y": y}


items = []

# --- pictures -------------------------------------------------------------------------------
for code, name, colour, dark, kind in GAMES:
    items.append(game_picture(code, colour, dark, kind, 120, "game-" + code))
    items.append(game_picture(code, colour, dark, kind, 72, "titleIcon_" + code))

items.append({"name": "ico_Gold", "type": "image", "width": 64, "height": 64, "shapes": [
    {"shape": "ellipse", "rect": [2, 2, 60, 60], "fill": "#FFD54AFF", "line": "#E2A525FF", "lineSize": 4},
    {"shape": "ellipse", "rect": [16, 16, 32, 32], "fill": "#F5B82EFF"},
    {"shape": "rect", "rect": [29, 20, 6, 24], "fill": "#FFF3B0FF"}]})
items.append({"name": "ico_Diamond", "type": "image", "width": 64, "height": 64, "shapes": [
    {"shape": "polygon", "fill": "#4FC3F7FF", "points": [[14, 10], [50, 10], [62, 26], [32, 60], [2, 26]]},
    {"shape": "polygon", "fill": "#B3E5FCFF", "points": [[14, 10], [32, 10], [24, 26], [2, 26]]},
    {"shape": "polygon", "fill": "#0288D1FF", "points": [[24, 26], [40, 26], [32, 60]]}]})
items.append({"name": "ico_Task", "type": "image", "width": 64, "height": 64, "shapes": [
    {"shape": "ellipse", "rect": [4, 4, 56, 56], "fill": "#FF8A3DFF", "line": "#FFFFFFFF", "lineSize": 3},
    {"shape": "polygon", "fill": "#FFFFFFFF", "points": [[32, 12], [38, 26], [53, 27], [41, 37], [45, 52],
                                                     [32, 43], [19, 52], [23, 37], [11, 27], [26, 26]]}]})
items.append({"name": "gift", "type": "image", "width": 96, "height": 96, "shapes": [
    {"shape": "roundRect", "rect": [10, 40, 76, 50], "radius": 8, "fill": "#E5484DFF"},
    {"shape": "roundRect", "rect": [4, 28, 88, 20], "radius": 6, "fill": "#FF6B6FFF"},
    {"shape": "rect", "rect": [42, 28, 12, 62], "fill": "#FFD54AFF"},
    {"shape": "ellipse", "rect": [22, 8, 26, 24], "fill": "#FFD54AFF"},
    {"shape": "ellipse", "rect": [48, 8, 26, 24], "fill": "#FFD54AFF"}]})
items.append({"name": "check", "type": "image", "width": 48, "height": 48, "shapes": [
    {"shape": "ellipse", "rect": [0, 0, 48, 48], "fill": "#26A65BFF", "line": "#FFFFFFFF", "lineSize": 3},
    {"shape": "polygon", "fill": "#FFFFFFFF", "points": [[11, 24], [16, 19], [21, 25], [33, 12], [38, 17], [21, 34]]}]})
items.append({"name": "highlight", "type": "image", "width": 100, "height": 100, "shapes": [
    {"shape": "roundRect", "rect": [0, 0, 100, 100], "radius": 14, "fill": "#FFFFFF00", "line": "#FFD54AFF", "lineSize": 5}]})

# --- the redeem page ------------------------------------------------------------------------
# A partner-game tab: picture, name, and the "tabActive" highlight.
items.append({"name": "兑换厂家-item", "type": "button", "width": 160, "height": 150,
              "controllers": [{"name": "button", "pages": ["up", "down"]},
                              {"name": "tabActive", "pages": ["hide", "show"], "selected": 0}],
              "children": [
                  graph("bg", 4, 4, 152, 142, "#FFFFFF22", radius=20, line="#FFFFFF55", lineSize=2,
                        gears=[{"type": "color", "controller": "tabActive", "values": {"show": "#FFD54AFF"}}]),
                  {"kind": "loader", "name": "icon", "x": 40, "y": 12, "width": 80, "height": 80, "fill": "scale",
                   "touchable": False},
                  text("title", 6, 96, 148, 44, 22, "", color="#FFFFFFFF", bold=True, autoSize="shrink",
                       gears=[{"type": "color", "controller": "tabActive", "values": {"show": "#5A2E0EFF"}}]),
              ], "button": {"mode": "common"}})

# One catalogue item per partner game ("兑换-item-diamond-" + code).
for code, name, colour, dark, kind in GAMES:
    items.append({"name": "兑换-item-diamond-" + code, "type": "label", "width": 500, "height": 150,
                  "children": [
                      graph("bg", 0, 0, 500, 150, PAPER, radius=22, line=rgba(dark), lineSize=3),
                      {"kind": "image", "name": "gameIcon", "src": "titleIcon_" + code, "x": 16, "y": 16,
                       "touchable": False},
                      text("addText", 100, 14, 240, 44, 34, "+0", color=rgba(dark), align="left", bold=True),
                      text("unit", 100, 54, 240, 30, 20, name + " gems", color="#8A6A4AFF", align="left"),
                      {"kind": "progressbar", "name": "bar", "x": 16, "y": 100, "width": 310, "height": 36,
                       "progress": {"min": 0, "max": 100, "value": 0},
                       "children": [
                           graph("track", 0, 0, 310, 36, "#E8D9BFFF", radius=18),
                           graph("bar", 0, 0, 310, 36, rgba(colour), radius=18),
                           {"kind": "loader", "name": "icon", "x": -6, "y": -6, "width": 48, "height": 48,
                            "fill": "scale", "touchable": False},
                           text("m_title", 40, 0, 266, 36, 22, "{count=0}/{maxCount=0}", color="#FFFFFFFF",
                                bold=True, vars=True, outline="#00000066", outlineSize=2),
                       ]},
                      yellow("btnRedeem", 340, 42, "Redeem", w=148, h=72),
                  ]})

tab_game_pages = ALL_CODES
list_boxes = []
for code in ALL_CODES:
    list_boxes.append({"kind": "component", "name": "listBox-" + code, "x": 20, "y": 430, "width": 500,
                       "height": 484, "opaque": False,
                       "gears": [{"type": "display", "controller": "tabGame", "pages": [code]}],
                       "children": [{"kind": "list", "name": "list", "x": 0, "y": 0, "width": 500, "height": 484,
                                     "layout": "column", "lineGap": 14, "overflow": "scroll",
                                     "defaultItem": "兑换-item-diamond-" + code}]})

def currency_label(name, x, icon):
    return {"kind": "label", "name": name, "x": x, "y": 110, "width": 230, "height": 56,
            "label": {"icon": icon, "title": "0"},
            "children": [graph("bg", 0, 0, 230, 56, "#00000044", radius=28),
                         {"kind": "loader", "name": "icon", "x": 4, "y": 4, "width": 48, "height": 48,
                          "fill": "scale", "touchable": False},
                         text("title", 56, 0, 166, 56, 28, "0", color="#FFFFFFFF", bold=True, align="left")]}

items.append({"name": "兑换首页", "width": 540, "height": 960,
              "controllers": [{"name": "tabGame", "pages": tab_game_pages, "selected": 1}],
              "children": [
                  graph("bg", 0, 0, 540, 960, "#1B2A5EFF", shape="rect", relations=[{"type": "size"}]),
                  graph("bgGlow", -80, 150, 700, 240, "#2E4A9AFF", shape="ellipse"),
                  text("m_title", 70, 24, 400, 64, 40, "Redeem", color="#FFFFFFFF", bold=True,
                       outline="#0D1B3EFF", outlineSize=2),
                  close_button("blockClose", 456, 24),
                  {"kind": "button", "name": "redeemInfoBtn", "x": 20, "y": 28, "width": 56, "height": 56,
                   "children": [graph("bg", 0, 0, 56, 56, "#FFC531FF", shape="ellipse", line="#FFFFFFFF", lineSize=3),
                                text("q", 0, 0, 56, 56, 34, "i", color="#7A3E00FF", bold=True)]},
                  currency_label("goldLabel", 24, "ui://Redeems/ico_Gold"),
                  currency_label("diamondLabel", 286, "ui://Redeems/ico_Diamond"),
                  {"kind": "list", "name": "topList", "x": 18, "y": 184, "width": 504, "height": 170,
                   # Three tabs always fit; not clipped, so the selected one can grow past the row.
                   "layout": "row", "columnGap": 12, "overflow": "visible", "opaque": True},
              ] + list_boxes + [
                  {"kind": "component", "name": "guide2", "x": 20, "y": 364, "width": 500, "height": 56,
                   "visible": False,
                   "children": [graph("bg", 0, 0, 500, 56, "#FFD54A33", radius=18, line="#FFD54AFF", lineSize=3),
                                {"kind": "image", "name": "icon", "src": "ico_Diamond", "x": 12, "y": 8,
                                 "width": 40, "height": 40, "touchable": False},
                                text("m_text", 60, 0, 430, 56, 22, "Fill a bar with play, then tap Redeem",
                                     color="#FFFFFFFF", align="left")]},
                  text("m_foot", 20, 920, 500, 32, 20, "Fill a bar with play, then exchange it for your game",
                       color="#FFFFFFAA"),
              ]})

# --- exchange input -------------------------------------------------------------------------
items.append({"name": "兑换-提交页面", "width": 480, "height": 560,
              "children": [
                  {"kind": "component", "src": "ui://Common/Frame", "name": "frame", "width": 480, "height": 560,
                   "title": "Redeem"},
                  close_button("m_btnClose", 430, -30),
                  {"kind": "loader", "name": "skinIcon", "x": 204, "y": 70, "width": 72, "height": 72,
                   "fill": "scale", "touchable": False},
                  text("m_info", 30, 156, 420, 70, 24, "Enter the player ID of your game account",
                       autoSize="none"),
                  {"kind": "label", "name": "skinInput", "x": 40, "y": 240, "width": 400, "height": 80,
                   "controllers": [{"name": "tabColor", "pages": ["gray", "white", "pink"], "selected": 0},
                                   {"name": "status", "pages": ["blur", "focus"], "selected": 0}],
                   "children": [
                       graph("bg", 0, 0, 400, 80, "#E3DED5FF", radius=18, line="#C9BFAEFF", lineSize=3,
                             gears=[{"type": "color", "controller": "tabColor",
                                     "values": {"white": "#FFFFFFFF", "pink": "#FFE3EAFF"}}]),
                       graph("focusRing", -4, -4, 408, 88, "#FFFFFF00", radius=22, line="#EC407AFF", lineSize=4,
                             gears=[{"type": "display", "controller": "status", "pages": ["focus"]}]),
                       {"kind": "input", "name": "input", "x": 20, "y": 10, "width": 360, "height": 60,
                        "fontSize": 32, "color": INK, "align": "center", "valign": "middle", "singleLine": True,
                        "prompt": "Player ID", "maxLength": 64},
                   ]},
                  text("m_tip", 30, 330, 420, 60, 20, "Digits only, 3 to 32 of them", color="#8A6A4AFF"),
                  yellow("m_ok", 130, 420, "Confirm"),
              ]})

items.append({"name": "兑换成功页面", "width": 480, "height": 520,
              "children": [
                  {"kind": "component", "src": "ui://Common/Frame", "name": "frame", "width": 480, "height": 520,
                   "title": "Success"},
                  close_button("m_btnClose", 430, -30),
                  {"kind": "image", "name": "tick", "src": "check", "x": 192, "y": 80, "scale": [2, 2]},
                  text("m_msg", 30, 190, 420, 150, 28,
                       "Your exchange is recorded with your player ID. Keep shooting for the next one!",
                       autoSize="none"),
                  yellow("m_ok", 130, 380, "Great"),
              ]})

items.append({"name": "兑换说明页面", "width": 480, "height": 640,
              "children": [
                  {"kind": "component", "src": "ui://Common/Frame", "name": "frame", "width": 480, "height": 640,
                   "title": "How it works"},
                  close_button("m_btnClose", 430, -30),
                  text("m_msg", 30, 70, 420, 400, 24,
                       "1. Shoot hoops to collect gems and coins.\n"
                       "2. When a bar is full, tap Redeem.\n"
                       "3. Enter your player ID and confirm.\n"
                       "4. The exchange is recorded with your player ID.\n\n"
                       "Questions? Write to us.",
                       align="left", autoSize="none"),
                  yellow("m_ok", 130, 500, "Contact us"),
              ]})

# --- game choice ----------------------------------------------------------------------------
# Laid out on a 790 × 1080 board; the dialog scales it to the screen. Tab positions are centres.
GRID = [(165, 300), (395, 300), (625, 300), (165, 530), (395, 530), (625, 530), (165, 760), (395, 760), (625, 760)]
tabs = []
by_code = {g[0]: g for g in GAMES}
for i, code in enumerate(CHOICE_ORDER):
    _, name, colour, dark, kind = by_code[code]
    cx, cy = GRID[i]
    # The builder applies x, y before the pivot: they are the top-left corner here, and the
    # position reads as the centre afterwards (the pivot is the anchor).
    tabs.append({"kind": "button", "name": "tab_" + code, "x": cx - 100, "y": cy - 105, "width": 200, "height": 210,
                 "pivot": [0.5, 0.5], "anchor": True,
                 "controllers": [{"name": "button", "pages": ["up", "down"]}],
                 "button": {"mode": "check"},
                 "children": [
                     graph("bg", 0, 0, 200, 210, "#FFFFFFFF", radius=26, line="#E0D3BDFF", lineSize=3,
                           gears=[{"type": "color", "controller": "button", "values": {"down": "#FFF1C2FF"}}]),
                     graph("ring", -4, -4, 208, 218, "#FFFFFF00", radius=30, line="#FF8A3DFF", lineSize=6,
                           gears=[{"type": "display", "controller": "button", "pages": ["down"]}]),
                     {"kind": "image", "name": "pic", "src": "game-" + code, "x": 40, "y": 18, "touchable": False},
                     text("name", 0, 144, 200, 56, 28, name, bold=True, autoSize="shrink"),
                     {"kind": "image", "name": "tick", "src": "check", "x": 150, "y": 4, "touchable": False,
                      "gears": [{"type": "display", "controller": "button", "pages": ["down"]}]},
                 ]})

items.append({"name": "选择游戏页面", "width": 790, "height": 1080,
              "controllers": [{"name": "tab", "pages": ["first", "optional"], "selected": 0}],
              "children": [
                  graph("bg", 0, 0, 790, 1080, "#FFF8E7FF", radius=40, line="#E0A43AFF", lineSize=6),
                  text("m_title", 40, 50, 710, 70, 44, "Which game do you play?", bold=True,
                       gears=[{"type": "text", "controller": "tab",
                               "values": {"optional": "Pick up to two more games"}},
                              {"type": "xy", "controller": "tab", "values": {"optional": [40, 836]}}]),
                  text("m_info", 40, 120, 710, 40, 28, "Rewards are paid in the game you pick",
                       color="#8A6A4AFF"),
                  {"kind": "component", "name": "tabBox", "x": 0, "y": 0, "width": 790, "height": 1080,
                   "opaque": False, "children": tabs},
                  yellow("btnSubmit", 245, 900, "Confirm", w=300, h=96),
                  {"kind": "button", "name": "noThanks", "x": 295, "y": 1004, "width": 200, "height": 56,
                   "button": {"title": "No thanks"},
                   "children": [text("title", 0, 0, 200, 56, 30, "No thanks", color="#8A6A4AFF")]},
              ]})

# --- newcomer reward ------------------------------------------------------------------------
items.append({"name": "兑换新手奖励页面", "width": 480, "height": 560,
              "children": [
                  {"kind": "component", "src": "ui://Common/Frame", "name": "frame", "width": 480, "height": 560,
                   "title": "Welcome gift"},
                  {"kind": "image", "name": "gift", "src": "gift", "x": 168, "y": 70, "scale": [1.5, 1.5]},
                  {"kind": "image", "name": "gem", "src": "ico_Diamond", "x": 110, "y": 240},
                  text("m_valText", 180, 236, 220, 72, 52, "+0", color="#0288D1FF", bold=True, align="left"),
                  text("m_msg", 30, 320, 420, 70, 24, "Gems to start your first exchange", autoSize="none"),
                  yellow("btnClaim", 130, 430, "Claim"),
              ]})

# --- tutorial overlay -----------------------------------------------------------------------
steps = {"1001": "Tap here: your play turns into rewards for your game!",
         "2001": "These are your games. Pick a tab to see its rewards",
         "2002": "Fill a bar, then tap Redeem to exchange it",
         "2003": "",
         "2005": "You are all set. Keep shooting!"}
items.append({"name": "指引页面", "width": 540, "height": 960, "opaque": False,
              "children": [
                  {"kind": "component", "name": "maskLayer", "x": 0, "y": 0, "width": 540, "height": 960,
                   "opaque": False, "relations": [{"type": "size"}],
                   "children": [graph(n, 0, 0, 10, 10, "#000000AA", shape="rect") for n in
                                ("maskTop", "maskBottom", "maskLeft", "maskRight")] +
                               [{"kind": "image", "name": "maskSprite", "src": "highlight", "x": 0, "y": 0,
                                 "width": 100, "height": 100, "touchable": False}]},
                  {"kind": "component", "name": "tips", "x": 70, "y": 400, "width": 400, "height": 120,
                   "touchable": False,
                   "controllers": [{"name": "guide", "pages": list(steps.keys()), "selected": 0}],
                   "children": [
                       graph("bg", 0, 0, 400, 120, "#FFFFFFFF", radius=24, line="#FF8A3DFF", lineSize=4),
                       text("m_text", 20, 0, 360, 120, 26, steps["1001"], autoSize="none",
                            gears=[{"type": "text", "controller": "guide", "values": steps}]),
                   ]},
                  {"kind": "movieclip", "name": "finger", "src": "ui://Common/手指点击", "x": 0, "y": 0,
                   "touchable": False, "playing": True},
              ]})

package = {"package": "Redeems", "id": "rdm00001", "items": items}
here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "assets", "ui", "Redeems.json")
with open(out, "w", encoding="utf-8") as f:
    json.dump(package, f, ensure_ascii=False, indent=1)
    f.write("\n")
print("wrote", os.path.normpath(out))
