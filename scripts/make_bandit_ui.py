#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the slot machine's UI: assets/ui/Bandit.json (the ten reel symbols, the reels panel
with the machine's fever face, the prize screen) and the slot and fever dialogs' contents in
assets/ui/Main.json ("TipSlot", "TipFever", "TipFeverReward", replaced in place when present).

Every picture is vector shapes drawn here. Numbers are block digits made of bars, so they stay
readable when a reel is drawn at a fifth of its size over the machine. Run it again after a
change; the output is deterministic.
"""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "ui")

# -- Block digits -------------------------------------------------------------------------------

# Seven bars: a top, b top right, c bottom right, d bottom, e bottom left, f top left, g middle.
SEGMENTS = {
    "0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc",
    "5": "afgcd", "6": "afgedc", "7": "abc", "8": "abcdefg", "9": "abcdfg",
}


def digit_rects(ch, x, y, w, h, t):
    """The bars of one digit in a w x h box at (x, y), bars t thick."""
    mid = y + (h - t) / 2
    bars = {
        "a": [x, y, w, t],
        "b": [x + w - t, y, t, h / 2 + t / 2],
        "c": [x + w - t, mid, t, h / 2 + t / 2],
        "d": [x, y + h - t, w, t],
        "e": [x, mid, t, h / 2 + t / 2],
        "f": [x, y, t, h / 2 + t / 2],
        "g": [x, mid, w, t],
    }
    if ch == "1":  # a one sits in the middle of its box
        return [[x + (w - t) / 2, y, t, h]]
    return [bars[s] for s in SEGMENTS[ch]]


def times_polys(x, y, s, t):
    """An "x" in an s x s box: two thick diagonals."""
    d = t * 0.7
    return [
        [[x, y + d], [x + d, y], [x + s, y + s - d], [x + s - d, y + s]],
        [[x + s - d, y], [x + s, y + d], [x + d, y + s], [x, y + s - d]],
    ]


def number_shapes(text, cx, top, h, fill, outline, with_times=True):
    """Shapes of "x" + text centred on cx: an outline pass, then the fill."""
    w = h * 0.56
    t = h * 0.17
    gap = h * 0.14
    xs = h * 0.42
    total = len(text) * w + (len(text) - 1) * gap + ((xs + gap) if with_times else 0)
    x = cx - total / 2
    rects, polys = [], []
    if with_times:
        polys += times_polys(x, top + h - xs, xs, t)
        x += xs + gap
    for ch in text:
        rects += digit_rects(ch, x, top, w, h, t)
        x += w + gap
    o = max(2.5, h * 0.06)
    shapes = []
    for r in rects:
        shapes.append({"shape": "rect", "rect": rnd([r[0] - o, r[1] - o, r[2] + 2 * o, r[3] + 2 * o]),
                       "fill": outline})
    for p in polys:
        shapes.append({"shape": "polygon", "fill": outline, "points": grow(p, o)})
    for r in rects:
        shapes.append({"shape": "rect", "rect": rnd(r), "fill": fill})
    for p in polys:
        shapes.append({"shape": "polygon", "fill": fill, "points": rndp(p)})
    return shapes


def rnd(v):
    return [round(a, 1) for a in v]


def rndp(points):
    return [rnd(p) for p in points]


def grow(points, o):
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    out = []
    for px, py in points:
        dx, dy = px - cx, py - cy
        n = max((dx * dx + dy * dy) ** 0.5, 1e-6)
        out.append([px + dx / n * o * 1.4, py + dy / n * o * 1.4])
    return rndp(out)


# -- Symbols ------------------------------------------------------------------------------------

S = 150  # symbol size in the reels' units


def plate(fill, line):
    return [
        {"shape": "roundRect", "rect": [4, 8, 142, 138], "radius": 22, "fill": "#00000040"},
        {"shape": "roundRect", "rect": [4, 4, 142, 138], "radius": 22, "fill": fill, "line": line,
         "lineSize": 5},
    ]


def ball(cx, cy, r, fill, shade, seam):
    return [
        {"shape": "ellipse", "rect": rnd([cx - r, cy - r + 3, 2 * r, 2 * r]), "fill": "#00000040"},
        {"shape": "ellipse", "rect": rnd([cx - r, cy - r, 2 * r, 2 * r]), "fill": fill, "line": shade,
         "lineSize": 3},
        {"shape": "rect", "rect": rnd([cx - r + 3, cy - 1.5, 2 * r - 6, 3]), "fill": seam},
        {"shape": "rect", "rect": rnd([cx - 1.5, cy - r + 3, 3, 2 * r - 6]), "fill": seam},
        {"shape": "ellipse", "rect": rnd([cx - r * 0.55, cy - r * 0.7, r * 0.55, r * 0.4]),
         "fill": "#FFFFFFA0"},
    ]


def number_height(amount):
    return 52 if len(amount) < 3 else 44


def ball_symbol(name, amount, blue):
    if blue:
        shapes = plate("#DDEEFFFF", "#1E5FC8FF")
        shapes += ball(75, 42, 26, "#3D8BFFFF", "#1246A8FF", "#0E3580FF")
        shapes += number_shapes(amount, 75, 80, number_height(amount), "#1E64D0FF", "#0B2A66FF")
    else:
        shapes = plate("#FFF3D0FF", "#D98A10FF")
        shapes += ball(75, 42, 26, "#FFC531FF", "#C07A0AFF", "#9A5A00FF")
        shapes += number_shapes(amount, 75, 80, number_height(amount), "#F08A00FF", "#6B3500FF")
    return image(name, shapes)


def seven_symbol():
    shapes = plate("#FFFFFFFF", "#D4202CFF")
    seven = [[34, 22], [118, 22], [118, 44], [80, 128], [52, 128], [88, 46], [34, 46]]
    shapes.append({"shape": "polygon", "fill": "#7A0A12FF", "points": grow(seven, 5)})
    shapes.append({"shape": "polygon", "fill": "#F0202EFF", "points": seven})
    shapes.append({"shape": "polygon", "fill": "#FF8A90FF",
                   "points": [[40, 27], [112, 27], [112, 33], [40, 33]]})
    return image("7", shapes)


def chip_symbol():
    shapes = plate("#5B2DB8FF", "#2E1470FF")
    shard = [[40, 30], [92, 22], [122, 58], [108, 118], [58, 126], [28, 84]]
    shapes.append({"shape": "polygon", "fill": "#1E0A50FF", "points": grow(shard, 5)})
    shapes.append({"shape": "polygon", "fill": "#B48CFFFF", "points": shard})
    shapes.append({"shape": "polygon", "fill": "#D9C6FFFF", "points": [[40, 30], [92, 22], [74, 60], [28, 84]]})
    star = [[75, 46], [84, 66], [106, 68], [89, 82], [95, 104], [75, 92], [55, 104], [61, 82],
            [44, 68], [66, 66]]
    shapes.append({"shape": "polygon", "fill": "#FFFFFFFF", "points": star})
    return image("suipian", shapes)


def image(name, shapes, w=S, h=S):
    return {"name": name, "type": "image", "width": w, "height": h, "shapes": shapes}


# -- Reels, face, prize -------------------------------------------------------------------------

# The panel is laid over the machine's face (a 120 x 80 quad in the scene), six units per scene
# unit: three reel windows of 172 x 250 centred in thirds, as the machine's face draws them.
PANEL_W, PANEL_H = 720, 480
REEL_W, REEL_H = 172, 250
ITEM_GAP = 14
ITEM1_Y = (REEL_H - S) / 2
ITEM0_Y = ITEM1_Y - S - ITEM_GAP


def reel_item():
    return {"name": "ReelItem", "type": "label", "width": S, "height": S, "opaque": False,
            "children": [{"kind": "loader", "name": "icon", "width": S, "height": S, "fill": "scale",
                          "align": "center", "valign": "middle", "touchable": False}]}


def reel():
    x = (REEL_W - S) / 2
    return {"name": "Reel", "width": REEL_W, "height": REEL_H, "opaque": False, "children": [
        {"kind": "graph", "name": "window", "shape": "roundRect", "width": REEL_W, "height": REEL_H,
         "radius": 14, "fill": "#FBF5E6FF", "line": "#8A5A12FF", "lineSize": 4},
        {"kind": "component", "name": "spinBar", "width": REEL_W, "height": REEL_H, "overflow": "hidden",
         "opaque": False, "children": [
             {"kind": "component", "name": "container", "width": REEL_W, "height": REEL_H,
              "opaque": False, "children": [
                  {"kind": "label", "name": "item0", "src": "ReelItem", "x": x, "y": ITEM0_Y},
                  {"kind": "label", "name": "item1", "src": "ReelItem", "x": x, "y": ITEM1_Y}]}]},
        # Shading at the top and bottom edges: the reel looks round.
        {"kind": "graph", "name": "shadeTop", "shape": "rect", "width": REEL_W, "height": 26,
         "fill": "#00000030", "touchable": False},
        {"kind": "graph", "name": "shadeBottom", "shape": "rect", "y": REEL_H - 26, "width": REEL_W,
         "height": 26, "fill": "#00000030", "touchable": False},
    ]}


def face():
    """The machine's fever face: the fever totals and the countdown, over the reels."""
    return {"name": "BanditSkin", "width": PANEL_W, "height": PANEL_H, "opaque": False, "children": [
        {"kind": "graph", "name": "bg", "shape": "roundRect", "x": 30, "y": 26, "width": 660,
         "height": 428, "radius": 30, "fill": "#3A1466F0", "line": "#FFC531FF", "lineSize": 8},
        {"kind": "text", "name": "title", "x": 30, "y": 40, "width": 660, "height": 90, "fontSize": 76,
         "bold": True, "color": "#FFE14AFF", "outline": "#C0300AFF", "outlineSize": 5,
         "align": "center", "valign": "middle", "text": "FEVER"},
        {"kind": "image", "name": "coinIcon", "src": "ui://Common/金币旋转", "x": 70, "y": 150,
         "width": 110, "height": 110},
        {"kind": "text", "name": "Coin", "x": 190, "y": 150, "width": 470, "height": 110, "fontSize": 84,
         "bold": True, "color": "#FFFFFFFF", "outline": "#7A3E00FF", "outlineSize": 5,
         "align": "left", "valign": "middle", "autoSize": "shrink", "singleLine": True, "text": "0"},
        {"kind": "image", "name": "dollarIcon", "src": "ui://Main/美元币", "x": 70, "y": 270,
         "width": 110, "height": 110},
        {"kind": "text", "name": "Dollar", "x": 190, "y": 270, "width": 470, "height": 110,
         "fontSize": 84, "bold": True, "color": "#8CEBFFFF", "outline": "#0B3D66FF", "outlineSize": 5,
         "align": "left", "valign": "middle", "autoSize": "shrink", "singleLine": True, "text": "0"},
        {"kind": "text", "name": "Cnt", "x": 30, "y": 376, "width": 660, "height": 70, "fontSize": 56,
         "bold": True, "color": "#FFFFFFFF", "outline": "#000000FF", "outlineSize": 4,
         "align": "center", "valign": "middle", "text": "60s"},
    ]}


def panel():
    children = []
    for i in range(3):
        cx = PANEL_W / 6 * (2 * i + 1)
        children.append({"kind": "component", "name": "body%d" % i, "src": "Reel",
                         "x": cx - REEL_W / 2, "y": (PANEL_H - REEL_H) / 2})
    # Payline marks at both sides of the centre row.
    mid = PANEL_H / 2
    children.append({"kind": "graph", "name": "markLeft", "shape": "polygon", "width": 30,
                     "height": 40, "x": 2, "y": mid - 20, "fill": "#F0202EFF", "touchable": False,
                     "points": [[0, 0], [30, 20], [0, 40]]})
    children.append({"kind": "graph", "name": "markRight", "shape": "polygon", "width": 30,
                     "height": 40, "x": PANEL_W - 32, "y": mid - 20, "fill": "#F0202EFF",
                     "touchable": False, "points": [[30, 0], [0, 20], [30, 40]]})
    children.append({"kind": "component", "name": "skin", "src": "BanditSkin", "visible": False})
    return {"name": "SlotPanel", "width": PANEL_W, "height": PANEL_H, "opaque": False,
            "children": children}


def burst(name, w, h, rays, fill):
    cx, cy = w / 2, h / 2
    import math
    points = []
    for i in range(rays * 2):
        a = math.pi * i / rays
        r = (min(w, h) / 2) * (1.0 if i % 2 == 0 else 0.55)
        points.append([round(cx + r * math.cos(a), 1), round(cy + r * math.sin(a), 1)])
    return image(name, [{"shape": "polygon", "fill": fill, "points": points}], w, h)


def prize():
    return {"name": "BanditPrize", "width": 540, "height": 960, "opaque": False, "children": [
        {"kind": "image", "name": "glow", "src": "burst", "x": 70, "y": 230, "width": 400,
         "height": 400, "pivot": [0.5, 0.5], "touchable": False},
        {"kind": "text", "name": "title", "x": 20, "y": 150, "width": 500, "height": 90,
         "fontSize": 64, "bold": True, "color": "#FFE14AFF", "outline": "#B0300AFF",
         "outlineSize": 5, "align": "center", "valign": "middle", "text": "BIG WIN!"},
        {"kind": "loader", "name": "n0", "x": 120, "y": 280, "width": 300, "height": 300,
         "fill": "scale", "align": "center", "valign": "middle"},
        {"kind": "text", "name": "hint", "x": 20, "y": 620, "width": 500, "height": 60,
         "fontSize": 32, "bold": True, "color": "#FFFFFFFF", "outline": "#000000FF",
         "outlineSize": 3, "align": "center", "valign": "middle", "text": "Prize balls incoming!"},
    ], "transitions": [{"name": "come", "items": [
        {"time": 0, "target": "n0", "prop": "scale", "duration": 0.35, "ease": "Back.Out",
         "from": [0.3, 0.3], "to": [1, 1]},
        {"time": 0, "target": "glow", "prop": "rotation", "duration": 1.0, "from": 0, "to": 40}]}]}


def video_icon():
    return image("ico_video", [
        {"shape": "roundRect", "rect": [2, 8, 44, 32], "radius": 8, "fill": "#FFFFFFFF"},
        {"shape": "polygon", "fill": "#2E7D32FF", "points": [[18, 14], [34, 24], [18, 34]]},
    ], 48, 48)


def bandit_package():
    items = [seven_symbol()]
    for amount in ("10", "25", "50", "100"):
        items.append(ball_symbol("gb_" + amount, amount, True))
    for amount in ("10", "25", "50", "100"):
        items.append(ball_symbol("yb_" + amount, amount, False))
    items += [chip_symbol(), burst("burst", 400, 400, 12, "#FFE9805A"), video_icon(),
              reel_item(), reel(), face(), panel(), prize()]
    return {"package": "Bandit", "id": "bandit01", "items": items}


# -- Dialog contents in Main --------------------------------------------------------------------

def frame(title, w=480, h=560):
    return [
        {"kind": "graph", "name": "frameBg", "shape": "roundRect", "width": w, "height": h,
         "radius": 28, "fill": "#FFF8E7FF", "line": "#E0A43AFF", "lineSize": 4},
        {"kind": "graph", "name": "titleBar", "shape": "roundRect", "x": 40, "y": -26,
         "width": w - 80, "height": 72, "radius": 30, "fill": "#FF8A3DFF", "line": "#FFFFFFFF",
         "lineSize": 3},
        {"kind": "text", "name": "title", "x": 40, "y": -26, "width": w - 80, "height": 72,
         "fontSize": 34, "bold": True, "color": "#FFFFFFFF", "outline": "#B04A10FF",
         "outlineSize": 2, "align": "center", "valign": "middle", "text": title},
    ]


def text(name, x, y, w, h, value, size=28, color="#6B3A12FF", **extra):
    t = {"kind": "text", "name": name, "x": x, "y": y, "width": w, "height": h, "fontSize": size,
         "color": color, "align": "center", "valign": "middle", "text": value}
    t.update(extra)
    return t


def thanks(y):
    return {"kind": "component", "name": "thanksBtn", "x": 140, "y": y, "width": 200, "height": 48,
            "children": [text("title", 0, 0, 200, 48, "No, thanks", 26, "#9A7A5AFF")]}


def tip_slot():
    children = frame("Spin Again?") + [
        {"kind": "image", "name": "slot", "src": "ico_slot", "x": 176, "y": 80, "width": 128,
         "height": 128},
        text("msg", 40, 230, 400, 110, "Watch a video and the machine spins once more for free!",
             28),
        {"kind": "button", "src": "ui://Common/BtnGreen", "name": "PlayBtn", "x": 130, "y": 380,
         "title": "Free Spin", "icon": "ui://Bandit/ico_video"},
        thanks(490),
    ]
    return {"name": "TipSlot", "width": 480, "height": 560, "children": children}


def tip_fever():
    bg = {"kind": "component", "name": "Bg", "width": 480, "height": 560, "children": frame("Fever!") + [
        {"kind": "image", "name": "flame", "src": "ico_flame", "x": 176, "y": 70, "width": 128,
         "height": 128},
        text("msg", 40, 220, 400, 230,
             "Make 30 good or perfect shots to start Fever. For 60 seconds extra balls pour in "
             "and the holes light up. When it ends you can double everything Fever paid.", 26,
             lineSpacing=6),
        {"kind": "button", "src": "ui://Common/BtnYellow", "name": "okBtn", "x": 130, "y": 460,
         "title": "Got it", "touchable": False, "visible": False},
        {"kind": "button", "src": "ui://Common/BtnClose", "name": "exit", "x": 430, "y": -30},
    ]}
    return {"name": "TipFever", "width": 480, "height": 560, "children": [bg]}


def tip_fever_reward():
    gears_play = [{"type": "display", "controller": "c1", "pages": ["Play"]}]
    gears_free = [{"type": "display", "controller": "c1", "pages": ["Free"]}]
    children = frame("Fever Reward") + [
        text("msg", 40, 60, 400, 50, "Fever paid you:", 28),
        {"kind": "image", "name": "n28", "src": "ui://Common/金币旋转", "x": 70, "y": 130,
         "width": 72, "height": 72},
        text("Coin", 150, 130, 200, 72, "+0", 44, "#E08A00FF", bold=True, outline="#6B3500FF",
             outlineSize=2, align="left", autoSize="shrink", singleLine=True),
        text("multipleText1", 350, 130, 80, 72, "x2", 44, "#F0202EFF", bold=True,
             outline="#FFFFFFFF", outlineSize=3, pivot=[0.5, 0.5], visible=False),
        {"kind": "image", "name": "n27", "src": "美元币", "x": 70, "y": 220, "width": 72,
         "height": 72},
        text("Dollar", 150, 220, 200, 72, "+0", 44, "#1E64D0FF", bold=True, outline="#0B2A66FF",
             outlineSize=2, align="left", autoSize="shrink", singleLine=True),
        text("multipleText2", 350, 220, 80, 72, "x2", 44, "#F0202EFF", bold=True,
             outline="#FFFFFFFF", outlineSize=3, pivot=[0.5, 0.5], visible=False),
        text("offer", 40, 305, 400, 50, "Double it now?", 28),
        {"kind": "button", "src": "ui://Common/BtnGreen", "name": "PlayBtn", "x": 130, "y": 380,
         "title": "Double", "icon": "ui://Bandit/ico_video", "gears": gears_play},
        {"kind": "button", "src": "ui://Common/BtnYellow", "name": "FreeBtn", "x": 130, "y": 380,
         "title": "Double Free", "gears": gears_free},
        thanks(490),
    ]
    return {"name": "TipFeverReward", "width": 480, "height": 560,
            "controllers": [{"name": "c1", "pages": ["Play", "Free"], "selected": 0}],
            "children": children}


def update_main():
    path = os.path.join(ROOT, "Main.json")
    with open(path, encoding="utf-8") as f:
        main = json.load(f)
    mine = [tip_slot(), tip_fever(), tip_fever_reward()]
    names = {m["name"] for m in mine}
    items = main["items"]
    at = next((i for i, it in enumerate(items) if it["name"] in names), None)
    items[:] = [it for it in items if it["name"] not in names]
    if at is None:
        at = next(i for i, it in enumerate(items) if it["name"] == "PropBtn")
    items[at:at] = mine
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(main, indent=1, ensure_ascii=False))


def main():
    with open(os.path.join(ROOT, "Bandit.json"), "w", encoding="utf-8") as f:
        f.write(json.dumps(bandit_package(), indent=1, ensure_ascii=False))
    update_main()


if __name__ == "__main__":
    main()
