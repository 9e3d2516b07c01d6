#!/usr/bin/env python3
"""Listens to a real run: plays the game by itself offscreen for a while with SDL's disk audio
driver, then checks the recording against the run's trace.

    tools/soundcheck/check_recording.py [--seconds 60] [--binary build/game/cranehouse]
    tools/soundcheck/check_recording.py --raw out.raw --trace trace.jsonl   (an earlier run)

Checks, with the figures printed beside their goals:
- not silent: the RMS of every second of the recording after the first screen is above -60 dBFS
  (the music plays throughout) and the whole run's RMS above -40 dBFS;
- no clipped sample: no sample at full scale (the mixer clamps there);
- the loud moments line up with the landings: each landing sound the trace names starts a rise
  in the recording's level (the 60 ms after it at least 3 dB over the 100 ms before), once the
  recording's start is lined up with the trace's clock; at least 80 % of landings do, against
  a few per cent of moments picked away from any sound.
Exits 0 when all hold, 1 when one fails, 2 when the run cannot be made."""

import argparse
import array
import json
import math
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

RATE = 48000  # the mixer's rate; the device gets interleaved stereo floats
WINDOW = 0.01  # envelope resolution, seconds
CLIP = 1.0 - 1e-6


def record(binary, seconds, folder):
    raw = os.path.join(folder, "out.raw")
    trace = os.path.join(folder, "trace.jsonl")
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw, LP_NUM_THREADS="2")
    command = [binary, "--offscreen", "--autoplay", "--seed", "11", "--data-dir",
               os.path.join(folder, "data"), "--trace", trace]
    game = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    time.sleep(seconds)
    game.send_signal(signal.SIGINT)  # the game ends its run at the next frame
    try:
        _, err = game.communicate(timeout=20)
    except subprocess.TimeoutExpired:
        game.kill()
        sys.exit("the game did not end after SIGINT")
    if game.returncode not in (0, 130, -signal.SIGINT):  # a clean end, or ended by the signal
        sys.exit("the game ended with code %d: %s" % (game.returncode, err.decode()[-2000:]))
    return raw, trace


def read_mono(raw):
    samples = array.array("f")
    with open(raw, "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    # Left and right carry the same flat mix: keep the louder of each pair.
    mono = array.array("f", (max(abs(samples[i]), abs(samples[i + 1]))
                              for i in range(0, len(samples) - 1, 2)))
    clipped = sum(1 for s in samples if abs(s) >= CLIP)
    peak = max((abs(s) for s in samples), default=0.0)
    return mono, clipped, peak


def envelope(mono):
    size = int(RATE * WINDOW)
    power = []
    for start in range(0, len(mono) - size + 1, size):
        total = 0.0
        for s in mono[start:start + size]:
            total += s * s
        power.append(total / size)
    return power


def db(power):
    return 10 * math.log10(max(power, 1e-12))


def mean(values):
    return sum(values) / len(values) if values else 0.0


def rise(power, at):
    """dB from the 100 ms before `at` (seconds) to the 60 ms after, or None off the ends."""
    i = int(round(at / WINDOW))
    before, after = power[i - 10:i - 1], power[i:i + 6]
    if i < 10 or len(after) < 6:
        return None
    return db(mean(after)) - db(mean(before))


def landings_of(trace):
    times, sounds, frames = [], [], 0
    with open(trace) as f:
        for line in f:
            event = json.loads(line)
            frames = max(frames, event.get("frame", 0))
            if event.get("event") != "sound" or event.get("muted"):
                continue
            sounds.append(event["t"])
            clip = event.get("clip", "")
            if clip.startswith("block_") and clip != "block_release":
                times.append(event["t"])
    return times, sounds, frames


def aligned(power, landings, offset):
    rises = [rise(power, t + offset) for t in landings]
    rises = [r for r in rises if r is not None]
    return sum(1 for r in rises if r >= 3.0), len(rises), rises


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--binary", default="build/game/cranehouse")
    parser.add_argument("--raw")
    parser.add_argument("--trace")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        if args.raw and args.trace:
            raw, trace = args.raw, args.trace
        elif not os.path.exists(args.binary):
            print("no game at %s: build it first (make build)" % args.binary)
            return 2
        else:
            raw, trace = record(args.binary, args.seconds, folder)
        mono, clipped, peak = read_mono(raw)
        landings, sounds, frames = landings_of(trace)
    seconds = len(mono) / RATE
    power = envelope(mono)
    per_second = [db(mean(power[i:i + 100])) for i in range(0, len(power) - 99, 100)]
    # The first screen is up within a second or two; from there on the music plays.
    steady = per_second[2:]
    overall = db(mean(power))

    # The device starts before the first frame: find the lead that lines most landings up.
    best = max((aligned(power, landings, k * 0.005)[0], -abs(k), k) for k in range(-20, 101))
    offset = best[2] * 0.005
    hits, counted, rises = aligned(power, landings, offset)
    rng = random.Random(5)
    quiet = []  # moments at least 0.4 s from any sound's start, for comparison
    while len(quiet) < 200 and sounds:
        t = rng.uniform(1, max(seconds - offset - 1, 1.5))
        if min(abs(t - s) for s in sounds) > 0.4:
            quiet.append(t)
    control, control_counted, _ = aligned(power, quiet, offset)

    checks = [
        ("recording length", seconds, ">= %.0f s" % (0.9 * args.seconds if not args.raw else 1),
         seconds >= (0.9 * args.seconds if not args.raw else 1)),
        ("whole-run RMS", overall, "> -40 dBFS", overall > -40),
        ("quietest second's RMS", min(steady) if steady else -120, "> -60 dBFS",
         bool(steady) and min(steady) > -60),
        ("peak", db(peak * peak), "< 0 dBFS", clipped == 0),
        ("clipped samples", clipped, "0", clipped == 0),
        ("landings lined up", 100.0 * hits / max(counted, 1), ">= 80 %% of %d" % counted,
         counted > 0 and hits >= 0.8 * counted),
        ("quiet moments with a rise", 100.0 * control / max(control_counted, 1), "< 20 %",
         control <= 0.2 * max(control_counted, 1)),
    ]
    print("recording %.1f s, trace %d frames, %d landing sounds, device lead %.3f s" %
          (seconds, frames, len(landings), offset))
    if rises:
        ordered = sorted(rises)
        print("rise at a landing: median %.1f dB, lowest %.1f dB" %
              (ordered[len(ordered) // 2], ordered[0]))
    ok = True
    for name, value, goal, passed in checks:
        ok &= passed
        print("%-28s %10.2f   goal %-16s %s" % (name, value, goal, "ok" if passed else "FAILED"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
