#!/usr/bin/env python3
"""Test material for the tempo bench: drum loops and click tracks at a given tempo.

Usage: make_loops.py FOLDER KIND BPM SECONDS
Writes FOLDER/KIND-BPM.wav (mono, 22050 Hz, 16 bits) unless it is there already. The drum sounds are made
by sox, speech by espeak-ng; this script only places them on the beat grid (with a little human timing
and level spread, seeded by the kind and tempo) and mixes them.

Kinds:
  clicks   a short 1500 Hz click on every beat
  rock     kick on 1 and 3, snare on 2 and 4, closed hat on every eighth
  floor    kick on every beat, open hat on the off-beats, clap on 2 and 4
  swing    kick and snare as rock, hats on swung eighths (the off-beat at two thirds), ghost snares
  bass     the rock loop with a plucked bass line on the eighths and noise 20 dB down
  speech   the rock loop under espeak-ng speech that is as loud as the drums
"""
import array
import os
import random
import subprocess
import sys
import tempfile
import wave

RATE = 22050
KINDS = ("clicks", "rock", "floor", "swing", "bass", "speech")

SOUNDS = {
    "click": "synth 0.02 sine 1500 fade l 0 0.02 0.018",
    "kick": "synth 0.18 sine 150:45 fade l 0.002 0.18 0.15 : synth 0.006 whitenoise lowpass 4000 fade l 0 0.006 0.005 "
            "vol 0.3",
    "snare": "synth 0.14 whitenoise lowpass 5000 highpass 300 fade l 0 0.14 0.12 vol 0.5 : "
             "synth 0.08 sine 190 fade l 0 0.08 0.07 vol 0.5",
    "hat": "synth 0.04 whitenoise highpass 7000 fade l 0 0.04 0.035",
    "openhat": "synth 0.25 whitenoise highpass 6000 fade l 0 0.25 0.22",
    "clap": "synth 0.10 pinknoise bandpass 1200 800 fade l 0 0.1 0.09",
    "noise": "synth 60 pinknoise",
}

SPEECH = ("The committee met again on Tuesday to talk about the new library, the roads to the north of the town "
          "and the price of bread, which has gone up twice since the spring. Nobody could agree on anything, "
          "so they read the minutes of the last meeting aloud, slowly, one line at a time, and went home. "
          "Tomorrow the weather will be dry in the morning with some rain later in the afternoon, and the wind "
          "will come from the west. Remember to close the windows before you leave the house.")


def sox(*args):
    # -R: the same noise every run, so that a loop made again is the same loop.
    subprocess.run(["sox", "-R", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def read_wav(path):
    with wave.open(path, "rb") as w:
        data = array.array("h", w.readframes(w.getnframes()))
    return [s / 32768.0 for s in data]


def make_sound(folder, name):
    path = os.path.join(folder, name + ".wav")
    recipe = SOUNDS[name]
    if " : " in recipe:  # layers added up
        parts = []
        for i, layer in enumerate(recipe.split(" : ")):
            part = os.path.join(folder, "%s-%d.wav" % (name, i))
            sox("-n", "-r", str(RATE), "-c", "1", "-b", "16", part, *layer.split())
            parts.append(part)
        mix = []
        for part in parts:
            mix += ["-v", "1", part]
        sox("-m", *mix, path)
    else:
        sox("-n", "-r", str(RATE), "-c", "1", "-b", "16", path, *recipe.split())
    return read_wav(path)


def make_speech(folder, seconds):
    raw = os.path.join(folder, "speech-raw.wav")
    path = os.path.join(folder, "speech.wav")
    subprocess.run(["espeak-ng", "-s", "165", "-w", raw, SPEECH], check=True)
    sox(raw, "-r", str(RATE), "-c", "1", "-b", "16", path, "repeat", "3", "trim", "0", str(seconds))
    return read_wav(path)


def place(track, sound, seconds_at, level):
    start = int(round(seconds_at * RATE))
    for i, v in enumerate(sound):
        k = start + i
        if 0 <= k < len(track):
            track[k] += v * level
        elif k >= len(track):
            break


def add(track, other, level):
    for i in range(min(len(track), len(other))):
        track[i] += other[i] * level


def pattern(kind, bpm, seconds, sounds, rng):
    beat = 60.0 / bpm
    track = [0.0] * int(seconds * RATE)
    human = 0.0 if kind == "clicks" else 0.004  # seconds of timing spread

    def hit(name, at, level, spread=0.12):
        place(track, sounds[name], at + rng.gauss(0, human), level * (1 + rng.uniform(-spread, spread)))

    beats = int(seconds / beat) + 1
    for n in range(beats):
        t = n * beat
        bar_beat = n % 4
        if kind == "clicks":
            hit("click", t, 0.8, 0)
            continue
        if kind == "floor":
            hit("kick", t, 0.9)
            hit("openhat", t + beat / 2, 0.25)
            if bar_beat in (1, 3):
                hit("clap", t, 0.6)
            continue
        if bar_beat in (0, 2):
            hit("kick", t, 0.9)
        else:
            hit("snare", t, 0.7)
        if kind == "swing":
            hit("hat", t, 0.3)
            hit("hat", t + beat * 2 / 3, 0.22)
            if bar_beat == 3:
                hit("snare", t + beat * 2 / 3, 0.15)
        else:
            hit("hat", t, 0.3)
            hit("hat", t + beat / 2, 0.25)
            if kind == "rock" and bar_beat == 3 and n % 8 == 7:
                hit("kick", t + beat / 2, 0.7)  # a pickup into every other bar
    return track


def bass_line(bpm, seconds, folder):
    """Plucked eighth notes on a root and a fifth, each held to the next, made by sox one note at a time."""
    beat = 60.0 / bpm
    notes = {}
    track = [0.0] * int(seconds * RATE)
    line = [55.0, 55.0, 82.41, 55.0, 65.41, 65.41, 98.0, 73.42]
    n = 0
    t = 0.0
    while t < seconds:
        freq = line[n % len(line)]
        if freq not in notes:
            path = os.path.join(folder, "bass-%d.wav" % int(freq * 100))
            sox("-n", "-r", str(RATE), "-c", "1", "-b", "16", path, "synth", "%.3f" % (beat * 0.48), "pluck",
                str(freq), "fade", "l", "0.005", "%.3f" % (beat * 0.48), "0.02")
            notes[freq] = read_wav(path)
        place(track, notes[freq], t, 0.6)
        t += beat / 2
        n += 1
    return track


def write(path, track):
    peak = max(1e-9, max(abs(v) for v in track))
    scale = 0.9 / peak
    samples = array.array("h", (int(max(-32767, min(32767, v * scale * 32767))) for v in track))
    tmp = path + ".part"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(samples.tobytes())
    os.replace(tmp, path)


def main():
    folder, kind, bpm, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
    if kind not in KINDS:
        sys.exit("unknown kind " + kind)
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "%s-%g.wav" % (kind, bpm))
    if os.path.exists(path):
        return
    rng = random.Random("%s-%g" % (kind, bpm))
    with tempfile.TemporaryDirectory(dir=folder) as work:
        sounds = {name: make_sound(work, name) for name in ("click", "kick", "snare", "hat", "openhat", "clap")}
        track = pattern(kind, bpm, seconds, sounds, rng)
        if kind == "bass":
            add(track, bass_line(bpm, seconds, work), 1.0)
            noise = os.path.join(work, "noise.wav")
            sox("-n", "-r", str(RATE), "-c", "1", "-b", "16", noise, "synth", str(seconds), "pinknoise", "vol", "0.1")
            add(track, read_wav(noise), 1.0)
        elif kind == "speech":
            add(track, make_speech(work, seconds), 1.0)
        write(path, track)


if __name__ == "__main__":
    main()
