#!/usr/bin/env python3
"""Draws the career's contact sheet: each level's finished house on its turntable, under the
scenery a player first meets it in, labelled with its number as the game shows it.

    python3 tools/levelsheet.py [--game build/game/cranehouse] [--out docs/levels.png]

For every level the game is run twice on a fresh data folder that holds that scenery's index:
headless with --autoplay to find the frame the win page appears on, then offscreen to the frame
just before it (the camera has flown out and the house turns), with --screenshot. The pictures
are shrunk and laid out in rows. Standard library only."""

import argparse
import concurrent.futures
import json
import os
import sqlite3
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "content"))
sys.dont_write_bytecode = True

from pngfile import Canvas, write_png  # noqa: E402

SHOT = (360, 640)  # a phone's portrait shape
CELL = (180, 320)  # each picture, halved
COLUMNS = 7
LABEL_SCALE = 4
STORE_APPLICATION_ID = 1128812614  # the preference store's mark ("CHPF")


def scene_values(root):
    """The level list and the number of wins per scenery, from the generated Game scene."""
    with open(os.path.join(root, "tools", "content", "Game.json"), encoding="utf-8") as f:
        scene = json.load(f)
    levels, every, sceneries = [], 5, 1
    for node in scene["roots"]:
        for c in node.get("components", []):
            if c["type"] == "WorldManager":
                levels = [level["asset"] for level in c["_levels"]]
            if c["type"] == "BackgroundController":
                every = c.get("_changeBackgroundEvery", 5)
                sceneries = len(c["_backgrounds"])
    return levels, every, sceneries


def data_folder(background):
    """A fresh data folder whose store holds the scenery and a closed tutorial."""
    folder = tempfile.mkdtemp(prefix="levelsheet-")
    db = sqlite3.connect(os.path.join(folder, "prefs.db"))
    # The store's marks, as the game writes them: without them it sets the file aside.
    db.execute("PRAGMA application_id = %d" % STORE_APPLICATION_ID)
    db.execute("PRAGMA user_version = 1")
    db.execute("CREATE TABLE prefs(key TEXT NOT NULL PRIMARY KEY, kind INTEGER NOT NULL, value) "
               "WITHOUT ROWID")
    db.executemany("INSERT INTO prefs VALUES (?, 0, ?)",
                   [("BackgroundIndex_d_int", background), ("Tutorial", 1), ("FirstLaunch", 1)])
    db.commit()
    db.close()
    return folder


def run(game, level, background, extra):
    folder = data_folder(background)
    trace = os.path.join(folder, "trace.jsonl")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", LP_NUM_THREADS="2")
    subprocess.run([game, "--autoplay", "--ads", "off", "--seed", "1", "--level", str(level),
                    "--data-dir", folder, "--trace", trace] + extra,
                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    with open(trace, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


def shoot(game, level, background, picture):
    events = run(game, level, background, ["--headless", "--frames", "20000"])
    wins = [e["frame"] for e in events if e["event"] == "page_shown" and e.get("page") == "Win"]
    if not wins:
        raise SystemExit("level %d was not won under autoplay" % (level + 1))
    run(game, level, background, ["--offscreen", "--window", "%dx%d" % SHOT,
                                  "--frames", str(wins[0] - 2), "--screenshot", picture])
    return read_png(picture)


def read_png(path):
    """RGBA rows of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise SystemExit("%s: only 8-bit RGB and RGBA pictures are read" % path)
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        filter_type = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if filter_type == 1:
                line[i] = (line[i] + left) & 255
            elif filter_type == 2:
                line[i] = (line[i] + up) & 255
            elif filter_type == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif filter_type == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


# Digits 3 wide and 5 high, row by row.
DIGITS = ["111101101101111", "010110010010111", "111001111100111", "111001111001111",
          "101101111001001", "111100111001111", "111100111101111", "111001001001001",
          "111101111101111", "111101111001111"]


def label(canvas, x0, y0, number):
    text = str(number)
    w = len(text) * 4 * LABEL_SCALE + LABEL_SCALE
    canvas.fill_rect(x0, y0, x0 + w, y0 + 7 * LABEL_SCALE, (20, 28, 40, 220))
    for k, ch in enumerate(text):
        bits = DIGITS[int(ch)]
        for r in range(5):
            for c in range(3):
                if bits[r * 3 + c] == "1":
                    x = x0 + LABEL_SCALE + (k * 4 + c) * LABEL_SCALE
                    y = y0 + LABEL_SCALE + r * LABEL_SCALE
                    canvas.fill_rect(x, y, x + LABEL_SCALE, y + LABEL_SCALE, (255, 255, 255, 255))


def main():
    root = os.path.normpath(os.path.join(HERE, ".."))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=os.path.join(root, "build", "game", "cranehouse"))
    parser.add_argument("--out", default=os.path.join(root, "docs", "levels.png"))
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    levels, every, sceneries = scene_values(root)
    work = tempfile.mkdtemp(prefix="levelsheet-shots-")
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        shots = list(pool.map(
            lambda i: shoot(args.game, i, (i // every) % sceneries,
                            os.path.join(work, "level%d.png" % i)), range(len(levels))))
    rows = (len(levels) + COLUMNS - 1) // COLUMNS
    sheet = Canvas(COLUMNS * CELL[0], rows * CELL[1], (24, 30, 40, 255))
    for i, (width, height, channels, pixels) in enumerate(shots):
        ox, oy = (i % COLUMNS) * CELL[0], (i // COLUMNS) * CELL[1]
        fx, fy = width / CELL[0], height / CELL[1]
        for y in range(CELL[1]):
            line = pixels[min(height - 1, int(y * fy))]
            for x in range(CELL[0]):
                sx = min(width - 1, int(x * fx)) * channels
                sheet.set(ox + x, oy + y, [line[sx], line[sx + 1], line[sx + 2], 255])
        label(sheet, ox + 6, oy + 6, i + 1)
    path = write_png(os.path.dirname(args.out), os.path.basename(args.out), sheet)
    print("wrote %s: %d levels" % (path, len(levels)))


if __name__ == "__main__":
    main()
