#!/usr/bin/env python3
"""Writes the UI items of the player's shell: the prop and ball offers and the settings
(package "Main"), the tutorial (package "Guide") and the rating prompt (package "evaluate"),
plus the language rows they use.

Run it from the repository root after changing a layout here; it replaces its own items by
name and leaves every other item and row as it is. All pictures are vector shapes drawn here.
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
UI = os.path.join(ROOT, "assets", "ui")
LANG = os.path.join(ROOT, "assets", "jsonmeta", "language_config.json")

CREAM = "#FFF8E7FF"
EDGE = "#E0A43AFF"
ORANGE = "#FF8A3DFF"
BROWN = "#6B3A12FF"
WHITE = "#FFFFFFFF"
BLUE = "#2F6FD8FF"
GREY = "#8A8A8AFF"


def text(name, x, y, w, h, value, size=28, color=BROWN, bold=False, vars=False, **extra):
    t = {"kind": "text", "name": name, "x": x, "y": y, "width": w, "height": h,
         "fontSize": size, "color": color, "align": "center", "valign": "middle",
         "autoSize": "shrink", "text": value, "touchable": False}
    if bold:
        t["bold"] = True
    if vars:
        t["vars"] = True
    t.update(extra)
    return t


def button(src, name, x, y, title=None, **extra):
    b = {"kind": "button", "src": src, "name": name, "x": x, "y": y}
    if title is not None:
        b["title"] = title
    b.update(extra)
    return b


def display(controller, pages):
    return {"type": "display", "controller": controller, "pages": pages}


def xy(controller, values, default):
    return {"type": "xy", "controller": controller, "values": values, "default": default}


def frame(name, w, h, title):
    """The dialog's panel: a cream card with an orange title bar and a close cross "exit"."""
    return {"kind": "component", "name": name, "width": w, "height": h, "opaque": True,
            "children": [
                {"kind": "graph", "name": "shadow", "shape": "roundRect", "x": 0, "y": 8,
                 "width": w, "height": h, "radius": 28, "fill": "#00000040"},
                {"kind": "graph", "name": "bg", "shape": "roundRect", "width": w, "height": h,
                 "radius": 28, "fill": CREAM, "line": EDGE, "lineSize": 4},
                {"kind": "graph", "name": "titleBar", "shape": "roundRect", "x": 40, "y": -26,
                 "width": w - 80, "height": 72, "radius": 30, "fill": ORANGE, "line": WHITE,
                 "lineSize": 3},
                text("title", 60, -26, w - 120, 72, title, 34, WHITE, True,
                     outline="#B04A10FF", outlineSize=2),
                button("ui://Common/BtnClose", "exit", w - 54, -30),
            ]}


def icon_disc(x, y, size, icon, fill=BLUE):
    """A round badge with a picture in it (the prop's icon)."""
    return [
        {"kind": "graph", "name": "iconBg", "shape": "ellipse", "x": x, "y": y, "width": size,
         "height": size, "fill": fill, "line": WHITE, "lineSize": 5, "touchable": False},
        {"kind": "loader", "name": "iconImg", "url": icon, "x": x + size * 0.18,
         "y": y + size * 0.18, "width": size * 0.64, "height": size * 0.64, "fill": "scale",
         "align": "center", "valign": "middle", "touchable": False},
    ]


# -- Main: shared buttons -------------------------------------------------------------------

def price_button():
    """Pay with diamonds: the diamond and the price "n3"."""
    return {"name": "PriceBtn", "type": "button", "width": 200, "height": 84,
            "controllers": [{"name": "button", "pages": ["up", "down", "disabled"]}],
            "children": [
                {"kind": "graph", "name": "shadow", "shape": "roundRect", "y": 6, "width": 200,
                 "height": 78, "radius": 36, "fill": "#1B4E9BFF"},
                {"kind": "graph", "name": "bg", "shape": "roundRect", "width": 200, "height": 78,
                 "radius": 36, "fill": "#3D8BFFFF", "line": "#FFFFFF66", "lineSize": 2,
                 "gears": [xy("button", {"down": [0, 4]}, [0, 0]),
                           {"type": "color", "controller": "button",
                            "values": {"down": "#2F7AEAFF", "disabled": "#B0B0B0FF"}}]},
                {"kind": "image", "name": "n888", "src": "ui://Main/美元币", "x": 22, "y": 15,
                 "width": 48, "height": 48, "touchable": False},
                text("n3", 72, 0, 112, 78, "10", 34, WHITE, True, outline="#1B4E9BFF",
                     outlineSize=2, singleLine=True),
            ]}


def video_button():
    """Watch a rewarded advert: a play triangle and the title."""
    return {"name": "VideoBtn", "type": "button", "width": 200, "height": 84,
            "controllers": [{"name": "button", "pages": ["up", "down", "disabled"]}],
            "children": [
                {"kind": "graph", "name": "shadow", "shape": "roundRect", "y": 6, "width": 200,
                 "height": 78, "radius": 36, "fill": "#B8741AFF"},
                {"kind": "graph", "name": "bg", "shape": "roundRect", "width": 200, "height": 78,
                 "radius": 36, "fill": "#FFC531FF", "line": "#FFFFFF66", "lineSize": 2,
                 "gears": [xy("button", {"down": [0, 4]}, [0, 0]),
                           {"type": "color", "controller": "button",
                            "values": {"down": "#F0B020FF", "disabled": "#B0B0B0FF"}}]},
                {"kind": "graph", "name": "play", "shape": "polygon", "x": 20, "y": 20,
                 "width": 40, "height": 40, "fill": WHITE, "touchable": False,
                 "points": [[8, 2], [38, 20], [8, 38]]},
                text("title", 62, 0, 126, 78, "txt_watch_video", 26, WHITE, True,
                     outline="#A0600AFF", outlineSize=2),
            ], "button": {"title": "txt_watch_video"}}


def prop_offer(item, title, icon, ctrl, pages, close, cnt_key):
    """A prop offer: the icon, what it does, how long, uses left today and one button set.

    `pages` are the controller's pages in the order free, none, advert, both, cash.
    """
    free, none, play, both, coin = pages
    w, h = 480, 600
    children = [frame(close, w, h, title)]
    children += icon_disc(175, 70, 130, icon)
    children += [
        text("desc", 30, 214, 420, 48, title, 30, BROWN, True),
        text("Cnt", 30, 266, 420, 44, cnt_key, 26, "#8B5A2BFF", vars=True),
        text("remain", 30, 318, 420, 40, "txt_remaining_today", 24, "#8B5A2BFF", vars=True,
             gears=[display(ctrl, [free, play, both, coin])]),
        text("noneTxt", 30, 380, 420, 110, "TodayUsedUp", 28, "#C0392BFF", True,
             gears=[display(ctrl, [none])]),
        button("ui://Common/BtnGreen", "FreeBtn", 130, 420, "txt_free",
               gears=[display(ctrl, [free])]),
        button("ui://Main/VideoBtn", "PlayBtn", 140, 420,
               gears=[display(ctrl, [play, both]), xy(ctrl, {both: [30, 420]}, [140, 420])]),
        button("ui://Main/PriceBtn", "CoinBtn", 140, 420,
               gears=[display(ctrl, [both, coin]), xy(ctrl, {both: [250, 420]}, [140, 420])]),
    ]
    return {"name": item, "type": "component", "width": w, "height": h,
            "controllers": [{"name": ctrl, "pages": pages, "selected": 0}],
            "children": children}


def no_ball_buy():
    w, h = 480, 600
    ctrl = "c1"
    children = [frame("Bg", w, h, "txt_out_of_balls")]
    children += icon_disc(175, 70, 130, "ui://Main/basketball", "#FF8A3DFF")
    children += [
        text("msg", 30, 214, 420, 48, "txt_get_balls_count", 30, BROWN, True, vars=True),
        text("Cnt", 175, 150, 130, 50, "+{count=10}", 34, WHITE, True, vars=True,
             outline="#B04A10FF", outlineSize=3),
        text("remain", 30, 318, 420, 40, "txt_remaining_today", 24, "#8B5A2BFF", vars=True),
        button("ui://Main/VideoBtn", "PlayBtn", 140, 420,
               gears=[display(ctrl, ["Play", "All"]), xy(ctrl, {"All": [30, 420]}, [140, 420])]),
        button("ui://Main/PriceBtn", "CoinBtn", 140, 420,
               gears=[display(ctrl, ["All", "Dollar"]),
                      xy(ctrl, {"All": [250, 420]}, [140, 420])]),
    ]
    return {"name": "TipNoBallBuy", "type": "component", "width": w, "height": h,
            "controllers": [{"name": ctrl, "pages": ["Play", "All", "Dollar"], "selected": 0}],
            "children": children}


def no_ball_cnt():
    w, h = 480, 560
    children = [frame("Bg", w, h, "txt_out_of_balls")]
    children += icon_disc(175, 60, 130, "ui://Main/basketball", "#8A8A8AFF")
    children += [
        text("info", 30, 206, 420, 80, "txt_balls_tomorrow", 26, BROWN, False),
        {"kind": "graph", "name": "cntBg", "shape": "roundRect", "x": 110, "y": 300,
         "width": 260, "height": 72, "radius": 20, "fill": "#6B3A1222", "touchable": False},
        text("Cnt", 110, 300, 260, 72, "00:00:00", 40, BROWN, True, singleLine=True),
        button("ui://Common/BtnYellow", "Got", 130, 420, "txt_got_it"),
    ]
    return {"name": "TipNoBallCnt", "type": "component", "width": w, "height": h,
            "children": children}


def switch_button(name):
    """An on/off switch: controller "state" ("on", "off") slides the knob and colours it."""
    return {"name": name, "type": "button", "width": 120, "height": 60,
            "controllers": [{"name": "button", "pages": ["up", "down"]},
                            {"name": "state", "pages": ["on", "off"], "selected": 0}],
            "children": [
                {"kind": "graph", "name": "track", "shape": "roundRect", "width": 120,
                 "height": 60, "radius": 30, "fill": "#4CD964FF", "line": WHITE, "lineSize": 3,
                 "gears": [{"type": "color", "controller": "state",
                            "values": {"off": "#B8B8B8FF"}}]},
                text("onTxt", 8, 0, 60, 60, "ON", 22, WHITE, True,
                     gears=[display("state", ["on"])]),
                text("offTxt", 52, 0, 60, 60, "OFF", 22, WHITE, True,
                     gears=[display("state", ["off"])]),
                {"kind": "graph", "name": "knob", "shape": "ellipse", "x": 64, "y": 4,
                 "width": 52, "height": 52, "fill": WHITE, "touchable": False,
                 "gears": [xy("state", {"off": [4, 4]}, [64, 4])]},
            ]}


def link_button():
    """A plain row button with a title, for the links of the settings."""
    return {"name": "LinkBtn", "type": "button", "width": 400, "height": 64,
            "controllers": [{"name": "button", "pages": ["up", "down"]}],
            "children": [
                {"kind": "graph", "name": "bg", "shape": "roundRect", "width": 400,
                 "height": 64, "radius": 18, "fill": "#FFE3B8FF", "line": EDGE, "lineSize": 2,
                 "relations": [{"type": "size"}],
                 "gears": [{"type": "color", "controller": "button",
                            "values": {"down": "#F5CF95FF"}}]},
                text("title", 0, 0, 400, 64, "", 26, BROWN, True,
                     relations=[{"type": "size"}]),
            ]}


def language_row():
    """One row of the language list; controller "button" marks the chosen one ("down")."""
    return {"name": "LanguageRow", "type": "button", "width": 240, "height": 40,
            "controllers": [{"name": "button", "pages": ["up", "down"]}],
            "children": [
                {"kind": "graph", "name": "bg", "shape": "rect", "width": 240, "height": 40,
                 "fill": CREAM, "relations": [{"type": "size"}],
                 "gears": [{"type": "color", "controller": "button",
                            "values": {"down": "#FFC531FF"}}]},
                text("title", 0, 0, 240, 40, "", 24, BROWN, True,
                     relations=[{"type": "size"}]),
            ]}


def language_box():
    return {"name": "LanguageBox", "type": "combobox", "width": 240, "height": 60,
            "controllers": [{"name": "button", "pages": ["up", "down"]}],
            "children": [
                {"kind": "graph", "name": "bg", "shape": "roundRect", "width": 240,
                 "height": 60, "radius": 16, "fill": WHITE, "line": EDGE, "lineSize": 3,
                 "relations": [{"type": "size"}]},
                text("title", 10, 0, 180, 60, "English", 26, BROWN, True),
                {"kind": "graph", "name": "arrow", "shape": "polygon", "x": 196, "y": 20,
                 "width": 30, "height": 20, "fill": ORANGE, "touchable": False,
                 "points": [[0, 0], [30, 0], [15, 20]]},
            ],
            "combobox": {"items": ["English"], "values": ["en"], "visibleItemCount": 5,
                         "dropdownItem": "ui://Main/LanguageRow"}}


def setting():
    w, h = 480, 760
    def row_label(name, y, key):
        t = text(name, 50, y, 220, 60, key, 28, BROWN, True)
        t["align"] = "left"
        return t

    children = [frame("bg", w, h, "TipSetting.title")]
    children += [
        row_label("soundTxt", 70, "txt_sound"),
        button("ui://Main/SwitchBtn", "soundBtn", 310, 70),
        row_label("shockTxt", 150, "txt_vibration"),
        button("ui://Main/SwitchBtn", "shockBtn", 310, 150),
        row_label("languageTxt", 230, "txt_language"),
        {"kind": "combobox", "src": "ui://Main/LanguageBox", "name": "Language", "x": 190,
         "y": 230},
        button("ui://Main/LinkBtn", "playInsBtn", 40, 330, "txt_how_to_play"),
        button("ui://Main/LinkBtn", "privacyBtn", 40, 414, "txt_privacy"),
        button("ui://Main/LinkBtn", "termBtn", 40, 498, "txt_terms"),
        button("ui://Main/LinkBtn", "contactBtn", 40, 582, "txt_contact"),
        text("version", 40, 680, 400, 40, "hoopdrop", 20, "#B08A60FF"),
    ]
    return {"name": "TipSetting", "type": "component", "width": w, "height": h,
            "children": children}


TEST_BUTTONS = [
    ("addBalls", "+ balls"), ("clearBalls", "0 balls"),
    ("addGold", "+ gold"), ("clearGold", "0 gold"),
    ("addDiamond", "+ diamonds"), ("clearDiamond", "0 diamonds"),
    ("fever", "Fever now"), ("skipAds", "Skip adverts"),
    ("weights", "Print weights"),
]


def test_panel():
    """The testers' panel: one button per shortcut, two columns."""
    w, h = 480, 560
    children = [frame("bg", w, h, "TEST")]
    for i, (name, title) in enumerate(TEST_BUTTONS):
        x = 30 + (i % 2) * 215
        y = 60 + (i // 2) * 80
        children.append(button("ui://Main/LinkBtn", name, x, y, title, width=205, height=64))
    children.append(text("status", 30, 470, 420, 60, "", 22, "#8B5A2BFF"))
    return {"name": "TestPanel", "type": "component", "width": w, "height": h,
            "children": children}


def ad_stand_in():
    """Where an advert would run off the phone: a dark full-screen card for about 2 s."""
    return {"name": "AdStandIn", "type": "component", "width": 540, "height": 960,
            "opaque": True,
            "children": [
                {"kind": "graph", "name": "bg", "shape": "rect", "width": 540, "height": 960,
                 "fill": "#101828F2", "relations": [{"type": "size"}]},
                {"kind": "graph", "name": "screen", "shape": "roundRect", "x": 70, "y": 300,
                 "width": 400, "height": 260, "radius": 24, "fill": "#1F2A44FF",
                 "line": "#FFFFFF55", "lineSize": 3, "touchable": False},
                {"kind": "graph", "name": "play", "shape": "polygon", "x": 230, "y": 360,
                 "width": 80, "height": 90, "fill": "#FFFFFFCC", "touchable": False,
                 "points": [[0, 0], [80, 45], [0, 90]]},
                text("title", 70, 470, 400, 60, "txt_advert", 40, WHITE, True),
                text("time", 70, 580, 400, 50, "{time=2}", 28, "#FFFFFFAA", vars=True),
                button("ui://Common/BtnClose", "close", 456, 40),
            ]}


def main_items():
    return [
        price_button(), video_button(), switch_button("SwitchBtn"), link_button(),
        language_row(), language_box(),
        prop_offer("TipClear", "txt_prop_clear", "ui://Main/ico_clear", "c1",
                   ["Free", "None", "Play", "Double", "Coin"], "n1", "txt_prop_clear_cnt"),
        prop_offer("TipEnlarge", "txt_prop_enlarge", "ui://Main/ico_enlarge", "button_state",
                   ["free", "no", "ad", "all", "buy"], "Bg", "txt_prop_enlarge_cnt"),
        prop_offer("TipLight", "txt_prop_light", "ui://Main/ico_light", "c1",
                   ["Free", "None", "Play", "Double", "Coin"], "Bg", "txt_prop_light_cnt"),
        no_ball_buy(), no_ball_cnt(), setting(), test_panel(), ad_stand_in(),
    ]


# -- Guide: the shooting tutorial -------------------------------------------------------------

def hoop(x, y):
    """A basket seen from the front: board, rim and net."""
    return [
        {"kind": "graph", "name": "board", "shape": "roundRect", "x": x - 90, "y": y - 120,
         "width": 180, "height": 120, "radius": 10, "fill": "#FFFFFFEE", "line": "#D0D0D0FF",
         "lineSize": 4, "touchable": False},
        {"kind": "graph", "name": "boardBox", "shape": "rect", "x": x - 40, "y": y - 70,
         "width": 80, "height": 55, "fill": "#00000000", "line": "#E5484DFF", "lineSize": 4,
         "touchable": False},
        {"kind": "graph", "name": "net", "shape": "polygon", "x": x - 60, "y": y,
         "width": 120, "height": 80, "fill": "#FFFFFF99", "touchable": False,
         "points": [[0, 0], [120, 0], [96, 80], [24, 80]]},
        {"kind": "graph", "name": "rim", "shape": "roundRect", "x": x - 66, "y": y - 8,
         "width": 132, "height": 16, "radius": 8, "fill": "#FF6D00FF", "touchable": False},
    ]


def ball(name, x, y, size=70):
    return [
        {"kind": "graph", "name": name, "shape": "ellipse", "x": x, "y": y, "width": size,
         "height": size, "fill": "#FF8A3DFF", "line": "#8B3A0AFF", "lineSize": 3,
         "touchable": False},
        {"kind": "graph", "name": name + "Seam", "shape": "rect", "x": x + size / 2 - 2,
         "y": y + 4, "width": 4, "height": size - 8, "fill": "#8B3A0AFF", "touchable": False},
    ]


def trail(name, points):
    return {"kind": "graph", "name": name, "shape": "polygon", "x": 0, "y": 0, "width": 540,
            "height": 960, "fill": "#FFFFFF55", "touchable": False, "points": points}


def guide_page(page, children):
    """Gives every child of one page a display gear on that page of "c1"."""
    for c in children:
        c.setdefault("gears", []).append(display("c1", [page]))
        c["name"] = "p" + page + "_" + c["name"] if not c["name"].endswith("Txt") else c["name"]
    return children


def guide():
    ctrl_pages = ["0", "1", "2", "3"]
    children = [
        {"kind": "graph", "name": "dim", "shape": "rect", "width": 540, "height": 960,
         "fill": "#000000B3", "touchable": False, "relations": [{"type": "size"}]},
        {"kind": "component", "name": "bg", "width": 540, "height": 960, "opaque": True,
         "relations": [{"type": "size"}]},
        text("title", 20, 110, 500, 70, "txt_how_to_play", 44, "#FFD54AFF", True,
             outline="#6B3A12FF", outlineSize=3),
    ]
    # Page 0: tap the court to throw.
    p0 = hoop(270, 380) + ball("ball", 235, 640) + [
        trail("arc", [[262, 640], [278, 640], [285, 470], [270, 420], [262, 470]]),
        {"kind": "movieclip", "name": "finger", "src": "ui://Common/手指点击", "x": 300,
         "y": 700, "playing": True, "touchable": False},
        text("tapTxt", 20, 520, 500, 60, "txt_guide_tap", 40, WHITE, True,
             outline="#000000FF", outlineSize=2),
    ]
    # Page 1: perfect, straight through the middle.
    p1 = hoop(270, 380) + ball("ball", 235, 330) + [
        text("PrefectTxt", 20, 540, 500, 60, "txt_guide_perfect", 40, "#FFD54AFF", True,
             vars=True, outline="#000000FF", outlineSize=2),
        text("perfectHint", 20, 600, 500, 50, "txt_guide_perfect_hint", 28, WHITE),
    ]
    # Page 2: good, off the rim.
    p2 = hoop(270, 380) + ball("ball", 320, 300) + [
        text("GoodTxt", 20, 540, 500, 60, "txt_guide_good", 40, "#7CFC9AFF", True,
             vars=True, outline="#000000FF", outlineSize=2),
        text("goodHint", 20, 600, 500, 50, "txt_guide_good_hint", 28, WHITE),
    ]
    # Page 3: miss, past the basket.
    p3 = hoop(270, 380) + ball("ball", 400, 420) + [
        text("MissTxt", 20, 540, 500, 60, "txt_guide_miss", 40, "#FF9A8AFF", True,
             vars=True, outline="#000000FF", outlineSize=2),
        text("missHint", 20, 600, 500, 50, "txt_guide_miss_hint", 28, WHITE),
    ]
    for page, items in zip(ctrl_pages, (p0, p1, p2, p3)):
        children += guide_page(page, items)
    for i, page in enumerate(ctrl_pages):
        children.append({"kind": "graph", "name": "dot" + page, "shape": "ellipse",
                         "x": 222 + i * 26, "y": 800, "width": 18, "height": 18,
                         "fill": "#FFFFFF66", "touchable": False,
                         "gears": [{"type": "color", "controller": "c1",
                                    "values": {page: "#FFD54AFF"}}]})
    children += [
        text("continueTxt", 20, 840, 500, 50, "txt_guide_continue", 26, "#FFFFFFCC"),
        button("ui://Common/BtnGreen", "Skip", 300, 30, "txt_skip", width=200, height=70),
    ]
    return {"package": "Guide", "id": "guide001", "items": [
        {"name": "GuideUI", "type": "component", "width": 540, "height": 960,
         "controllers": [{"name": "c1", "pages": ctrl_pages, "selected": 0}],
         "children": children,
         "transitions": [{"name": "come", "items": [
             {"time": 0, "prop": "alpha", "duration": 0.3, "from": 0, "to": 1}]}]}]}


# -- evaluate: the rating prompt --------------------------------------------------------------

def star_points(cx, cy, r_out, r_in):
    import math
    pts = []
    for k in range(10):
        r = r_out if k % 2 == 0 else r_in
        a = -math.pi / 2 + k * math.pi / 5
        pts.append([round(cx + r * math.cos(a), 2), round(cy + r * math.sin(a), 2)])
    return pts


def star():
    return {"name": "Star", "type": "component", "width": 76, "height": 76,
            "controllers": [{"name": "c1", "pages": ["off", "on"], "selected": 0}],
            "children": [
                {"kind": "graph", "name": "shape", "shape": "polygon", "width": 76,
                 "height": 76, "fill": "#D9CBB0FF", "line": "#B59A6AFF", "lineSize": 3,
                 "points": star_points(38, 40, 36, 15),
                 "gears": [{"type": "color", "controller": "c1",
                            "values": {"on": "#FFC531FF"}}]},
            ]}


def evaluate():
    w, h = 480, 560
    stars = [{"kind": "component", "src": "ui://evaluate/Star", "name": "node" + str(i),
              "x": 12 + i * 84, "y": 0} for i in range(5)]
    star_list = {"kind": "component", "name": "starList", "x": 30, "y": 240, "width": 420,
                 "height": 150, "opaque": False,
                 "controllers": [{"name": "showFinger", "pages": ["yes", "no"], "selected": 0}],
                 "children": stars + [
                     {"kind": "movieclip", "name": "hand", "src": "ui://Common/手指点击",
                      "x": 350, "y": 40, "playing": True, "touchable": False,
                      "gears": [display("showFinger", ["yes"])]}]}
    children = [
        frame("node", w, h, "txt_rate_title"),
        text("ask", 30, 70, 420, 150, "txt_rate_ask", 30, BROWN, True,
             gears=[display("state", ["rate"])]),
        text("thanks", 30, 70, 420, 150, "txt_rate_thanks", 30, BROWN, True,
             gears=[display("state", ["jumpGp"])]),
        text("sorry", 30, 70, 420, 150, "txt_rate_sorry", 30, BROWN, True,
             gears=[display("state", ["feedback"])]),
        star_list,
        button("ui://Common/BtnYellow", "goGpBtn", 90, 420, "txt_rate_store", width=300,
               gears=[display("state", ["jumpGp"])]),
        button("ui://Common/BtnGreen", "feedbackBtn", 90, 420, "txt_feedback", width=300,
               gears=[display("state", ["feedback"])]),
    ]
    return {"package": "evaluate", "id": "evalu001", "items": [
        star(),
        {"name": "评分引导界面", "type": "component", "width": w, "height": h,
         "controllers": [{"name": "state", "pages": ["rate", "jumpGp", "feedback"],
                          "selected": 0}],
         "children": children}]}


# -- Language rows ----------------------------------------------------------------------------

ROWS = [
    ("txt_advert", "Advert", "Anúncio", "Anuncio", "Реклама", "إعلان"),
    ("txt_ad_closed", "Advert closed early: no reward", "Anúncio fechado antes: sem prêmio",
     "Anuncio cerrado antes: sin premio", "Реклама закрыта раньше: без награды",
     "أُغلق الإعلان مبكرًا: لا مكافأة"),
    ("txt_prop_clear_cnt", "The baffle is gone for {count=30} s",
     "A barreira some por {count=30} s", "La barrera desaparece {count=30} s",
     "Заслонка исчезнет на {count=30} с", "يختفي الحاجز لمدة {count=30} ث"),
    ("txt_prop_enlarge_cnt", "A bigger basket for {count=30} s",
     "Cesta maior por {count=30} s", "Canasta más grande {count=30} s",
     "Большая корзина на {count=30} с", "سلة أكبر لمدة {count=30} ث"),
    ("txt_prop_light_cnt", "Light a hole for {count=30} s",
     "Acende um buraco por {count=30} s", "Ilumina un hoyo {count=30} s",
     "Подсветка лунки на {count=30} с", "أضئ حفرة لمدة {count=30} ث"),
    ("txt_get_balls_count", "Get {count=10} more balls",
     "Ganhe mais {count=10} bolas", "Consigue {count=10} bolas más",
     "Получите ещё {count=10} шаров", "احصل على {count=10} كرات إضافية"),
    ("txt_balls_tomorrow", "No more balls to get today.\nNew balls in:",
     "Sem mais bolas hoje.\nNovas bolas em:", "No hay más bolas hoy.\nNuevas bolas en:",
     "На сегодня шаров больше нет.\nНовые шары через:",
     "لا مزيد من الكرات اليوم.\nكرات جديدة بعد:"),
    ("txt_got_it", "Got it", "Entendi", "Entendido", "Понятно", "حسنًا"),
    ("txt_guide_continue", "Tap anywhere to continue", "Toque para continuar",
     "Toca para continuar", "Нажмите, чтобы продолжить", "انقر للمتابعة"),
    ("txt_guide_perfect_hint", "Straight through the middle", "Direto pelo meio",
     "Justo por el centro", "Точно через центр", "مباشرة من المنتصف"),
    ("txt_guide_good_hint", "In off the rim", "Entra tocando o aro", "Entra tocando el aro",
     "В корзину от кольца", "تدخل بعد لمس الحلقة"),
    ("txt_guide_miss_hint", "Even a miss drops a ball", "Até um erro solta uma bola",
     "Incluso un fallo suelta una bola", "Даже промах роняет шар",
     "حتى الإخفاق يُسقط كرة"),
    ("txt_rate_ask", "Tap a star to rate us!", "Toque numa estrela para avaliar!",
     "¡Toca una estrella para valorarnos!", "Оцените нас, нажав на звезду!",
     "انقر على نجمة لتقييمنا!"),
    ("txt_rate_thanks", "Thank you! Tell others on the store?",
     "Obrigado! Conte aos outros na loja?", "¡Gracias! ¿Lo cuentas en la tienda?",
     "Спасибо! Расскажете в магазине?", "شكرًا! هل تخبر الآخرين في المتجر؟"),
    ("txt_rate_sorry", "Sorry! How can we do better?", "Desculpe! Como podemos melhorar?",
     "¡Lo sentimos! ¿Cómo podemos mejorar?", "Извините! Как нам стать лучше?",
     "عذرًا! كيف نتحسن؟"),
]


def write_json(path, doc):
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(doc, indent=1, ensure_ascii=False))


def replace_items(doc, items, after):
    """Puts `items` into the package, replacing earlier versions, right after item `after`."""
    names = {i["name"] for i in items}
    kept = [i for i in doc["items"] if i["name"] not in names]
    at = next((k + 1 for k, i in enumerate(kept) if i["name"] == after), len(kept))
    doc["items"] = kept[:at] + items + kept[at:]


def main():
    main_path = os.path.join(UI, "Main.json")
    with open(main_path, encoding="utf-8") as f:
        doc = json.load(f)
    replace_items(doc, main_items(), "PropBtn")
    write_json(main_path, doc)
    write_json(os.path.join(UI, "Guide.json"), guide())
    write_json(os.path.join(UI, "evaluate.json"), evaluate())

    with open(LANG, encoding="utf-8") as f:
        rows = json.load(f)
    keys = {r[0] for r in ROWS}
    rows = [r for r in rows if r["textKey"] not in keys]
    at = next((k + 1 for k, r in enumerate(rows) if r["textKey"] == "txt_feedback"), len(rows))
    new = [dict(zip(("textKey", "en", "pt", "es", "ru", "ar"), r)) for r in ROWS]
    write_json(LANG, rows[:at] + new + rows[at:])


if __name__ == "__main__":
    main()
