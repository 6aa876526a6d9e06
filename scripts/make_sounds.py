#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Synthesises the game's sound clips into assets/sound/ (mono 16-bit WAV; the long main loop as Ogg Vorbis, which needs oggenc) and writes
assets/sound/index.json, which maps the names the game asks for to the files.

The clips are small made-up effects: sine sweeps, plucks and noise bursts, plus two short
music loops. Run it again after changing a recipe; the output is deterministic.
"""
import json
import math
import os
import random
import struct
import subprocess
import tempfile
import wave

RATE = 22050
MUSIC_RATE = 44100
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sound")


def envelope(i, n, attack=0.005, release=0.05, rate=RATE):
    a = max(1, int(attack * rate))
    r = max(1, int(release * rate))
    if i < a:
        return i / a
    if i > n - r:
        return max(0.0, (n - i) / r)
    return 1.0


def tone(seconds, f0, f1=None, shape="sine", gain=0.5, decay=0.0, rate=RATE):
    f1 = f0 if f1 is None else f1
    n = int(seconds * rate)
    out, phase = [], 0.0
    for i in range(n):
        t = i / n
        f = f0 + (f1 - f0) * t
        phase += 2 * math.pi * f / rate
        if shape == "sine":
            v = math.sin(phase)
        elif shape == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
            v *= 0.4
        else:  # triangle
            v = 2 / math.pi * math.asin(math.sin(phase))
        amp = gain * envelope(i, n, rate=rate) * (math.exp(-decay * i / rate) if decay else 1)
        out.append(v * amp)
    return out


def noise(seconds, gain=0.4, decay=20.0, seed=1, lowpass=0.3):
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    out, y = [], 0.0
    for i in range(n):
        y += lowpass * (rnd.uniform(-1, 1) - y)
        out.append(y * gain * math.exp(-decay * i / RATE) * envelope(i, n))
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def seq(*parts, gap=0.0, rate=RATE):
    out = []
    for p in parts:
        out.extend(p)
        out.extend([0.0] * int(gap * rate))
    return out


def music(bpm, notes, bass, seconds, rate=MUSIC_RATE):
    beat = 60.0 / bpm
    out = [0.0] * int(seconds * rate)
    for k, (note, bnote) in enumerate(zip(notes, bass)):
        start = int(k * beat / 2 * rate)
        for i, v in enumerate(tone(beat / 2, note, shape="triangle", gain=0.22, decay=3, rate=rate)):
            if start + i < len(out):
                out[start + i] += v
        if bnote:
            for i, v in enumerate(tone(beat, bnote, shape="sine", gain=0.3, decay=1.5, rate=rate)):
                j = (start + i) % len(out)  # wraps, so the loop joins without a click
                out[j] += v
    return out


def main_theme(c, d, e, g, a):
    """The main loop: eight phrases of sixteen eighth notes at 110 bpm (about 35 s), so the
    repeat is not heard every few seconds: the theme, an answer, a higher bridge, a return."""
    f = 349.2
    theme = [c, e, g, e, d, g, a, g, c, e, g, a, g, e, d, c]
    answer = [e, g, a, g, f, a, c * 2, a, g, e, d, e, g, e, d, c]
    bridge = [g, a, c * 2, a, g, e, g, a, c * 2, d * 2, c * 2, a, g, a, g, e]
    ending = [c, e, g, e, d, g, a, g, e, d, c, d, e, d, c, c]
    bass_c = [c / 2, 0, 0, 0, g / 4, 0, 0, 0, a / 4, 0, 0, 0, g / 4, 0, 0, 0]
    bass_f = [f / 2, 0, 0, 0, c / 2, 0, 0, 0, g / 4, 0, 0, 0, c / 2, 0, 0, 0]
    bass_a = [a / 4, 0, 0, 0, e / 2, 0, 0, 0, f / 2, 0, 0, 0, g / 4, 0, 0, 0]
    notes = theme + answer + theme + bridge + answer + bridge + theme + ending
    bass = bass_c + bass_f + bass_c + bass_a + bass_f + bass_a + bass_c + bass_c
    return music(110, notes, bass, 60 / 110 / 2 * len(notes))


def write(file, samples, rate=RATE, folder=OUT):
    path = os.path.join(folder, file)
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = min(1.0, 0.9 / peak)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(s * scale * 32767)) for s in samples))
    return file


def write_ogg(file, samples, rate=RATE):
    """A long loop as Ogg Vorbis (oggenc, Debian's vorbis-tools): a tenth of the WAV's size."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, write("loop.wav", samples, rate, tmp))
        # A fixed stream serial keeps the output the same from run to run.
        subprocess.run(["oggenc", "-Q", "-q", "4", "--serial", "1", "-o",
                        os.path.join(OUT, file), wav], check=True)
    return file


def main():
    os.makedirs(OUT, exist_ok=True)
    c, d, e, g, a = 261.6, 293.7, 329.6, 392.0, 440.0
    clips = {
        # UI taps and buttons
        "通用点击按钮音效": write("ui_click.wav", tone(0.06, 1200, 900, gain=0.6, decay=40)),
        "看视频按钮音效": write("ui_video_button.wav",
                              seq(tone(0.07, 660, gain=0.5), tone(0.1, 990, gain=0.5, decay=10))),
        "花钱按钮音效": write("ui_spend.wav",
                            mix(tone(0.25, 1500, 1800, gain=0.35, decay=12),
                                tone(0.25, 2250, 2400, gain=0.2, decay=14))),
        "获得奖励音效": write("reward_get.wav",
                            seq(tone(0.08, e * 2), tone(0.08, g * 2), tone(0.2, c * 4, decay=6))),
        "reward_gold_fly_tick": write("reward_gold_fly_tick.wav", tone(0.04, 2600, 2400, gain=0.4, decay=60)),
        "reward_gold_show": write("reward_gold_show.wav",
                                  mix(tone(0.35, 800, 1600, gain=0.4, decay=5), noise(0.35, gain=0.15, decay=8))),
        # slot machine
        "老虎机启动音效": write("slot_start.wav", seq(tone(0.12, 300, 600, shape="square"), tone(0.2, 600, 900, shape="square", decay=6))),
        "老虎机转动音效": write("slot_reel_stop.wav", mix(noise(0.08, gain=0.5, decay=50, seed=7), tone(0.08, 180, 120, decay=30))),
        "slot_machine_loop": write("slot_machine_loop.wav", seq(*[tone(0.06, 900 + 100 * (k % 3), shape="square", gain=0.25, decay=40) for k in range(8)], gap=0.04)),
        # balls and holes
        "篮球射出": write("ball_shoot.wav", mix(tone(0.18, 220, 90, decay=15), noise(0.15, gain=0.3, decay=25, seed=2))),
        "火球发射": write("fireball_shoot.wav", mix(tone(0.3, 300, 80, gain=0.4, decay=8), noise(0.35, gain=0.5, decay=6, seed=3, lowpass=0.5))),
        "进网": write("net_swish.wav", noise(0.3, gain=0.6, decay=10, seed=4, lowpass=0.6)),
        "小球碰撞": write("small_ball_hit.wav", tone(0.05, 1800, 1500, gain=0.4, decay=70)),
        "火焰点亮": write("hole_light.wav", mix(tone(0.25, 500, 1000, gain=0.35, decay=8), noise(0.25, gain=0.25, decay=10, seed=5))),
        "抽卡": write("card_draw.wav", seq(noise(0.06, gain=0.4, decay=30, seed=6), tone(0.15, 1320, decay=12))),
        # music loops
        "篮球BGM": write_ogg("music_main.ogg", main_theme(c, d, e, g, a), MUSIC_RATE),
        "篮球_狂热": write("music_fever.wav",
                          music(150, [e * 2, g * 2, a * 2, g * 2] * 4,
                                [e / 2, 0, e / 2, 0, a / 4, 0, a / 4, 0] * 2, 60 / 150 * 8),
                          MUSIC_RATE),
    }
    with open(os.path.join(OUT, "index.json"), "w", encoding="utf-8") as f:
        json.dump(clips, f, ensure_ascii=False, indent=2, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
