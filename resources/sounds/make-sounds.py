#!/usr/bin/env python3
"""Makes the program's own effect, scratch and completion sounds.

Every sound is synthesized here: tones, noise and chords with sox, spoken phrases with espeak-ng, and the
moving parts (turntable scratches, Doppler fly-bys, clapping) by a few small loops over raw samples. Random
choices use fixed seeds and sox runs in repeatable mode, so two runs give the same audio. Each sound ends
normalised to a peak of -1 dBFS and is written as MP3 (ffmpeg with libmp3lame) or as 16-bit WAV.

    make-sounds.py OUTPUT_FOLDER      make every sound into OUTPUT_FOLDER
    make-sounds.py --list             print the file names, one a line
"""

import array
import concurrent.futures
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

RATE = 44100
PEAK_DB = -1.0
FLOAT_WAV = ["-e", "floating-point", "-b", "32"]


def run(args, stdin=None):
    result = subprocess.run(args, input=stdin, capture_output=True)
    if result.returncode != 0:
        raise RuntimeError("%s failed: %s" % (" ".join(args), result.stderr.decode(errors="replace")))
    # sox works in fixed point inside, even between float files: a clipped step would be heard as a crackle.
    if b"clipped" in result.stderr:
        raise RuntimeError("%s clipped: %s" % (" ".join(args), result.stderr.decode(errors="replace")))
    return result.stdout


class Work:
    """One sound's scratch folder and the sox/espeak-ng steps that fill it. Files are 32-bit float WAV at
    RATE; every step keeps its level below full scale and only the last step sets the final level."""

    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    def path(self, suffix=".wav"):
        self.count += 1
        return os.path.join(self.folder, "%03d%s" % (self.count, suffix))

    def sox(self, inputs, effects, channels=1):
        out = self.path()
        run(["sox", "-R"] + inputs + ["-r", str(RATE), "-c", str(channels)] + FLOAT_WAV + [out] + effects)
        return out

    def synth(self, seconds, generators, effects=(), channels=1):
        """generators: sox synth types with frequencies, e.g. ["sawtooth 220", "square 330"], mixed into one
        channel at equal levels before the effects run."""
        words = []
        for g in generators:
            words += g.split()
        # Filters ring past the generators' full scale: leave them room.
        inputs = ["-r", str(RATE), "-c", str(len(generators)), "-n"]
        effects = ["synth", "%.4f" % seconds] + words + ["remix", "-", "gain", "-8"] + list(effects)
        return self.sox(inputs, effects, channels)

    def fx(self, source, effects, channels=None):
        if channels is None:
            channels = self.channels(source)
        return self.sox([source], list(effects), channels)

    def mix(self, sources, volumes=None, channels=None):
        """Sums the sources in the proportions of volumes, padding the shorter ones with silence. The sum is
        scaled so that it cannot pass full scale."""
        if channels is None:
            channels = max(self.channels(s) for s in sources)
        volumes = volumes or [1.0] * len(sources)
        total = sum(volumes)
        inputs = []
        for volume, source in zip(volumes, sources):
            # sox would leave the missing channels of a narrower input silent: spread it over them.
            if self.channels(source) != channels:
                source = self.fx(source, [], channels)
            inputs += ["-v", "%.4f" % (volume / total), source]
        return self.sox((["-m"] if len(sources) > 1 else []) + inputs, [], channels)

    def concat(self, sources, channels=None):
        if channels is None:
            channels = max(self.channels(s) for s in sources)
        return self.sox(list(sources), [], channels)

    def delayed(self, source, seconds):
        return self.fx(source, ["pad", "%.4f" % seconds])

    def silence(self, seconds, channels=1):
        return self.sox(["-r", str(RATE), "-n"], ["trim", "0", "%.4f" % seconds], channels)

    def room(self, source, tail, reverb):
        """Stereo reverb with room for its tail; reverb: the arguments of sox's reverb effect."""
        return self.fx(source, ["gain", "-6", "pad", "0", "%.3f" % tail, "reverb"] + list(reverb), 2)

    def speak(self, text, voice, speed=160, pitch=50, effects=()):
        raw = self.path(".speech.wav")
        run(["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "-w", raw, text])
        # Trim espeak's silence at both ends so the phrase starts at once when the clip plays; the short
        # fades keep the cuts from clicking.
        trim = ["silence", "1", "0.01", "0.5%", "fade", "h", "0.005", "reverse",
                "silence", "1", "0.01", "0.5%", "fade", "h", "0.02", "reverse", "gain", "-n", "-10"]
        return self.fx(raw, trim + list(effects), 1)

    @staticmethod
    def channels(source):
        return int(run(["soxi", "-c", source]).decode().strip())

    def samples(self, source):
        """The source as one array of floats (mono mix)."""
        data = array.array("f")
        data.frombytes(run(["sox", source, "-t", "f32", "-c", "1", "-"]))
        return data

    def write(self, samples, channels=1):
        """Writes samples (interleaved when stereo), scaled down when they pass 0.9 of full scale."""
        out = self.path()
        peak = max((abs(v) for v in samples), default=0.0)
        scale = 0.9 / peak if peak > 0.9 else 1.0
        data = array.array("f", (v * scale for v in samples))
        run(["sox", "-t", "f32", "-r", str(RATE), "-c", str(channels), "-"] + FLOAT_WAV + [out],
            stdin=data.tobytes())
        return out


# --- Small sample loops for what sox cannot move over time ---------------------------------------------


def turntable(source, strokes, gate=None):
    """Plays source like a record under a hand. strokes: (seconds, from, to) with positions in seconds of
    the source; the hand eases in and out of every stroke, so the pitch falls to zero at each turn and the
    sound runs backwards on strokes that go back. gate(t) (0..1) is the crossfader."""
    out = []
    last = len(source) - 2
    t0 = 0.0
    for seconds, start, end in strokes:
        n = int(seconds * RATE)
        for i in range(n):
            u = i / n
            pos = (start + (end - start) * (1.0 - math.cos(math.pi * u)) * 0.5) * RATE
            k = min(max(int(pos), 0), last)
            frac = min(max(pos - k, 0.0), 1.0)
            value = source[k] + (source[k + 1] - source[k]) * frac
            if gate is not None:
                value *= gate(t0 + i / RATE)
            out.append(value)
        t0 += seconds
    return out


def vary(source, seconds, rate):
    """Plays source at a playing rate that changes over time: rate(t) is 1 for the normal speed."""
    out = []
    pos = 0.0
    last = len(source) - 2
    for i in range(int(seconds * RATE)):
        k = min(int(pos), last)
        frac = min(pos - k, 1.0)
        out.append(source[k] + (source[k + 1] - source[k]) * frac)
        pos += rate(i / RATE)
    return out


def pan_across(samples, level):
    """Stereo: the sound moves from left to right over its length at level(t)."""
    out = []
    n = len(samples)
    for i, v in enumerate(samples):
        angle = 0.5 * math.pi * i / n
        g = level(i / RATE) * v
        out.append(g * math.cos(angle))
        out.append(g * math.sin(angle))
    return out


def claps(seconds, per_second, seed, swell):
    """Applause: short decaying noise bursts at random times, each with its own colour. swell(t) gives the
    crowd's level over time."""
    rng = random.Random(seed)
    out = [0.0] * int(seconds * RATE)
    t = 0.0
    while True:
        t += rng.expovariate(per_second)
        if t >= seconds:
            break
        start = int(t * RATE)
        length = int(rng.uniform(0.006, 0.014) * RATE)
        tone = rng.uniform(0.3, 0.8)  # one-pole low pass: lower means a duller clap
        gain = swell(t) * rng.uniform(0.4, 1.0)
        low = 0.0
        for i in range(min(length * 3, len(out) - start)):
            noise = rng.uniform(-1.0, 1.0) * math.exp(-i / length * 2.5)
            low += tone * (noise - low)
            out[start + i] += (noise - low) * gain
    return out


# --- Building blocks --------------------------------------------------------------------------------------


def note_hz(name):
    """'C4', 'F#3', 'Bb4' -> frequency (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        steps, rest = steps + 1, rest[1:]
    elif rest[0] == "b":
        steps, rest = steps - 1, rest[1:]
    return 440.0 * 2.0 ** ((steps + 12 * (int(rest) - 4)) / 12.0)


def brass(w, notes, seconds, bright=2400):
    """A brass section chord: two slightly detuned saws per note, a quick bright 'blat' at the attack over
    a rounder body, and a little vibrato."""
    gens = []
    for n in notes:
        f = note_hz(n)
        gens += ["sawtooth %.3f" % (f * 0.997), "sawtooth %.3f" % (f * 1.003)]
    body = w.synth(seconds, gens, ["lowpass", str(bright), "lowpass", str(bright), "tremolo", "5.5", "12",
                                   "fade", "t", "0.035", "%.4f" % seconds, "%.4f" % min(0.12, seconds / 3)])
    blat = w.synth(min(0.12, seconds), gens, ["highpass", "900", "fade", "t", "0.01", "0.12", "0.1"])
    return w.mix([body, blat], [1.0, 0.5])


def fanfare(w, hits):
    """hits: (notes, seconds, gap) in order, played as a brass line with a hall around it."""
    parts = []
    for notes, seconds, gap in hits:
        parts.append(brass(w, notes, seconds))
        if gap > 0:
            parts.append(w.silence(gap))
    return w.room(w.concat(parts), 0.6, ["35", "50", "80", "100", "10"])


def air_horn(w, seconds, root=466.0):
    """A stadium air horn: a cluster of buzzing reeds pushed into overdrive, sliding up a little as it
    blows."""
    gens = ["square %.1f-%.1f" % (f * 0.94, f) for f in (root, root * 1.26, root * 1.5, root * 2.0)]
    return w.synth(seconds, gens, ["bandpass", "1400", "2q", "overdrive", "12", "lowpass", "5000",
                                   "fade", "t", "0.02", "%.3f" % seconds, "0.08"])


def crowd(w, seconds, seed, level_at, voices=10):
    """A cheering crowd: a noise bed of many voices, clapping, and some shouts from the speech voices."""
    bed = w.synth(seconds, ["pinknoise"], ["bandpass", "900", "0.6q", "tremolo", "3.3", "25",
                                           "tremolo", "7.1", "30"])
    env = [level_at(i / RATE) for i in range(0, int(seconds * RATE))]
    bed_samples = w.samples(bed)
    bed = w.write([s * e for s, e in zip(bed_samples, env)])
    clapping = w.fx(w.write(claps(seconds, 60.0, seed, level_at)), ["highpass", "400", "lowpass", "6000"])
    rng = random.Random(seed)
    shouts = []
    voice_names = ["en-us+m1", "en-us+m3", "en-us+m5", "en+m7", "en-us+f2", "en-us+f3", "en-us+f4",
                   "en+m2", "en-us+f1", "en+m4"]
    words = ["yeah", "woo", "hey", "whoo hoo", "yeah", "woo hoo", "go", "yes"]
    for i in range(voices):
        start = rng.uniform(0.05, max(0.1, seconds * 0.55))
        s = w.speak(rng.choice(words), voice_names[i % len(voice_names)], speed=rng.randint(120, 170),
                    pitch=rng.randint(55, 95), effects=["gain", "-n", "-6"])
        shouts.append(w.delayed(s, start))
    shouting = w.room(w.mix(shouts), 0.5, ["60", "50", "100", "100", "20"])
    shouting = w.fx(shouting, ["trim", "0", "%.3f" % seconds])
    mixed = w.mix([bed, clapping, shouting], [0.8, 0.35, 0.7])
    # A fast compressor keeps single claps from setting the level of the whole crowd.
    even = w.fx(mixed, ["highpass", "120", "gain", "-n", "-3",
                        "compand", "0.003,0.08", "-90,-90,-24,-24,0,-12", "0", "-90", "0.003"])
    return w.room(even, 0.4, ["40", "50", "90", "100", "15"])


def swell(rise, hold, fall):
    """A level that rises, holds and falls smoothly (seconds)."""

    def level(t):
        if t < rise:
            return math.sin(0.5 * math.pi * t / rise) ** 2
        if t < rise + hold:
            return 1.0
        return max(0.0, math.cos(0.5 * math.pi * min(1.0, (t - rise - hold) / fall))) ** 2

    return level


def presence(centre, boost):
    """Effects that bring a voice forward: less rumble, more bite around centre Hz, and an even level (the
    compressor looks ahead by its attack time, so no syllable overshoots)."""
    return ["highpass", "90", "equalizer", str(centre), "1.2q", str(boost),
            "compand", "0.01,0.15", "-60,-60,-30,-14,0,-6", "-6", "-90", "0.01"]


def phrase(w, text, voice, speed=160, pitch=50, room="20"):
    """A spoken call with some presence and a short room around it."""
    voice_take = w.speak(text, voice, speed, pitch, presence(3000, 4))
    return w.room(voice_take, 0.25, [room, "50", "60", "100", "5"])


def noise_whoosh(w, seconds, band, low_rate, high_rate, effects=()):
    """Air moving past: band-limited noise whose colour rises and falls (played faster, then slower again)
    under a swell, panning across."""
    noise = w.synth(seconds * high_rate + 0.2, ["pinknoise"], ["bandpass", str(band), "1.2q"] + list(effects))
    rate = lambda t: low_rate + (high_rate - low_rate) * math.sin(math.pi * t / seconds) ** 2
    swept = vary(w.samples(noise), seconds, rate)
    return w.write(pan_across(swept, swell(seconds * 0.55, 0.0, seconds * 0.45)), 2)


# --- The sounds --------------------------------------------------------------------------------------------


def cheer(w):
    return crowd(w, 3.0, 11, swell(0.5, 1.3, 1.2), voices=12)


def goal(w):
    call = w.speak("[[g'oU::::::::l]]", "en-us+m3", speed=110, pitch=70,
                   effects=presence(2500, 5))
    call = w.delayed(w.room(call, 0.6, ["70", "50", "100", "100", "30"]), 0.35)
    fans = crowd(w, 3.2, 23, swell(0.25, 1.8, 1.1), voices=10)
    horn = w.room(air_horn(w, 0.9), 0.5, ["50", "50", "100", "100", "10"])
    return w.mix([fans, call, horn], [0.55, 1.0, 0.35])


def female_turn_it_up(w):
    return phrase(w, "Turn it up!", "en-us+f3", speed=165, pitch=62)


def male_lets_go(w):
    return phrase(w, "Let's go!", "en-us+m3", speed=150, pitch=45)


def swoosh1(w):
    return noise_whoosh(w, 0.6, 2500, 0.6, 2.0)


def swoosh2(w):
    return noise_whoosh(w, 0.9, 1800, 0.5, 2.4, ["phaser", "0.8", "0.74", "3", "0.4", "0.5", "-t"])


def whoosh1(w):
    return noise_whoosh(w, 1.2, 700, 0.5, 1.8, ["lowpass", "2500"])


def whoosh2(w):
    return noise_whoosh(w, 1.6, 450, 0.4, 1.6, ["lowpass", "1800", "flanger", "2", "3", "0", "50", "0.3"])


def rejected(w):
    """A game-show buzzer: two falling, grating honks."""
    first = w.synth(0.32, ["square 155-150", "square 158-152", "sawtooth 77"],
                    ["lowpass", "2200", "overdrive", "8", "fade", "t", "0.01", "0.32", "0.04"])
    second = w.synth(0.75, ["square 150-110", "square 153-112", "sawtooth 75-55"],
                     ["lowpass", "2000", "overdrive", "8", "fade", "t", "0.01", "0.75", "0.2"])
    return w.room(w.concat([first, w.silence(0.08), second]), 0.2, ["15"])


def brass_fanfare_chords(w):
    c, f, g = ["C4", "E4", "G4", "C5"], ["C4", "F4", "A4", "C5"], ["B3", "D4", "G4", "D5"]
    return fanfare(w, [(c, 0.16, 0.04), (c, 0.16, 0.04), (c, 0.16, 0.04), (f, 0.42, 0.05),
                       (g, 0.42, 0.05), (c, 1.1, 0.0)])


def brass_fanfare_minor(w):
    am, fm, e7 = ["A3", "C4", "E4", "A4"], ["A3", "D4", "F4", "A4"], ["G#3", "B3", "E4", "G#4"]
    return fanfare(w, [(am, 0.18, 0.05), (am, 0.18, 0.05), (fm, 0.45, 0.05), (e7, 0.45, 0.05),
                       (am, 1.2, 0.0)])


def brass_fanfare_octs(w):
    line = [("G3", 0.16), ("C4", 0.16), ("E4", 0.16), ("G4", 0.36), ("E4", 0.16), ("G4", 1.0)]
    return fanfare(w, [([n, n[:-1] + str(int(n[-1]) + 1)], s, 0.04) for n, s in line])


def space_zap2(w):
    """Two ray-gun shots: a fast falling sweep with a ring and an echo, the second lower."""

    def zap(top, bottom, seconds):
        return w.synth(seconds, ["square %d:%d" % (top, bottom), "sine %d:%d" % (top * 2, bottom)],
                       ["synth", "sine", "amod", "40", "phaser", "0.6", "0.66", "3", "0.6", "2", "-t",
                        "fade", "t", "0.005", "%.3f" % seconds, "%.3f" % (seconds * 0.6)])

    shots = w.concat([zap(3200, 180, 0.32), w.silence(0.06), zap(2400, 120, 0.4)])
    return w.fx(shots, ["pad", "0", "0.25", "echo", "0.8", "0.7", "90", "0.35", "180", "0.2"], 2)


def female_come_on_fast(w):
    return phrase(w, "Come on! Come on!", "en-us+f4", speed=260, pitch=65)


def male_keep_rockin(w):
    return phrase(w, "Keep rockin'!", "en-us+m3", speed=150, pitch=40)


def happy_feet(w):
    """A tap-dance step under a bright 'Happy feet!'."""
    rng = random.Random(5)
    taps = []
    for beat in [0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.6875, 0.75, 0.875, 1.0, 1.125, 1.1875, 1.25]:
        tap = w.synth(0.05, ["whitenoise"], ["bandpass", str(rng.randint(2500, 4500)), "3q",
                                              "fade", "t", "0.001", "0.05", "0.045"])
        taps.append(w.delayed(tap, beat + rng.uniform(0.0, 0.012)))
    step = w.room(w.mix(taps), 0.2, ["20"])
    voice = w.delayed(phrase(w, "Happy feet!", "en-us+f2", speed=175, pitch=75), 0.35)
    return w.mix([step, voice], [1.0, 0.8])


def here_we_go(w):
    return phrase(w, "Here we go!", "en-us+m5", speed=155, pitch=55)


def hey_dood(w):
    return phrase(w, "Hey, dude!", "en-us+m1", speed=130, pitch=60)


def jet_pass(w):
    """A jet flying over from left to right: turbine whine and roar, falling in pitch as it passes."""
    seconds, passing, width, doppler = 3.2, 1.5, 0.55, 0.12
    source_seconds = seconds * (1 + doppler) + 0.2
    roar = w.synth(source_seconds, ["brownnoise", "pinknoise"], ["lowpass", "6000"])
    whine = w.synth(source_seconds, ["sine 3600", "sine 5200"])
    body = w.mix([roar, whine], [1.0, 0.06])
    rate = lambda t: 1.0 - doppler * math.tanh(2.0 * (t - passing) / width)
    level = lambda t: 1.0 / (1.0 + ((t - passing) / width) ** 2)
    moved = vary(w.samples(body), seconds, rate)
    flight = w.fx(w.write(pan_across(moved, level), 2), ["fade", "q", "0.4", "-0", "0.8"])
    return w.room(flight, 0.3, ["30"])


def yeehaw(w):
    return phrase(w, "Yee haw!", "en-us+m7", speed=140, pitch=85, room="40")


def yeh_lets_dance(w):
    return phrase(w, "Yeah! Let's dance!", "en-us+m3", speed=155, pitch=55)


# Scratch sources: what lies under the needle.


def vocal_ahh(w):
    return w.speak("[[A::::::::]]", "en-us+m3", speed=110, pitch=45,
                   effects=["equalizer", "1200", "1q", "4", "pad", "0.1", "0.1"])


def stab(w):
    return w.fx(brass(w, ["D4", "F#4", "A4", "D5"], 0.6, bright=4000), ["pad", "0.1", "0.1"], 1)


def record_groove(w):
    """A bar of 'music' for the position knob: a chord with a beat under it."""
    chord = w.synth(1.4, ["sawtooth 110", "sawtooth 164.8", "sawtooth 220", "square 277.2"],
                    ["lowpass", "2500", "tremolo", "8", "40"])
    kick = w.synth(0.2, ["sine 120-40"], ["fade", "t", "0", "0.2", "0.18"])
    kicks = w.mix([w.delayed(kick, t) for t in (0.0, 0.35, 0.7, 1.05)])
    return w.mix([chord, kicks], [0.6, 1.0])


def scratch(w, source, strokes, gate=None, hiss=True):
    moved = w.write(turntable(w.samples(source), strokes, gate))
    parts = [moved]
    if hiss:
        seconds = sum(s[0] for s in strokes)
        parts.append(w.synth(seconds, ["brownnoise"], ["highpass", "2000", "lowpass", "6000"]))
    return w.fx(w.mix(parts, [1.0, 0.02][: len(parts)]), ["highpass", "60"], 2)


def fader(pattern, step):
    """A crossfader switching in the given on/off pattern every step seconds, with short ramps; open once
    the pattern has run out."""

    def gate(t):
        i = int(t / step)
        if i >= len(pattern):
            return 1.0
        if pattern[i] == "0":
            return 0.0
        u = t - i * step
        return min(1.0, u / 0.004, (step - u) / 0.004)

    return gate


def dj_scratch2(w):
    """Baby scratches: plain forward and back strokes."""
    s = vocal_ahh(w)
    return scratch(w, s, [(0.16, 0.1, 0.45), (0.16, 0.45, 0.1)] * 3 + [(0.3, 0.1, 0.6)])


def dj_scratch3(w):
    """Chirps: each forward stroke cut off by the fader as it lands."""
    s = stab(w)
    strokes = [(0.14, 0.1, 0.4), (0.14, 0.4, 0.1)] * 4
    return scratch(w, s, strokes, fader("10" * 4, 0.14))


def dj_scratch4(w):
    """Tears: each stroke back broken into two pushes."""
    s = vocal_ahh(w)
    strokes = [(0.2, 0.1, 0.55), (0.09, 0.55, 0.35), (0.09, 0.35, 0.1)] * 3
    return scratch(w, s, strokes)


def dj_scratch5(w):
    """Transformer: one slow stroke each way, chopped fast by the fader."""
    s = stab(w)
    return scratch(w, s, [(0.7, 0.1, 0.6), (0.7, 0.6, 0.1)], fader("1011010110101101101011010110", 0.05))


def dj_scratch7(w):
    """Scribble: fast short wobbles of the record while the phrase moves on."""
    s = vocal_ahh(w)
    strokes = []
    pos = 0.1
    for _ in range(10):
        strokes += [(0.045, pos, pos + 0.05), (0.045, pos + 0.05, pos + 0.02)]
        pos += 0.02
    strokes.append((0.25, pos, 0.1))
    return scratch(w, s, strokes)


def dj_scratch9(w):
    """Flares and a drag: the fader clicks out in the middle of each stroke."""
    s = stab(w)
    strokes = [(0.24, 0.1, 0.55), (0.24, 0.55, 0.1)] * 3 + [(0.6, 0.1, 0.45)]
    gate = fader("110110" * 6, 0.04)
    return scratch(w, s, strokes, gate)


def slider1(w):
    return scratch(w, record_groove(w), [(0.12, 0.3, 0.5), (0.2, 0.5, 0.25)])


def slider2(w):
    return scratch(w, record_groove(w), [(0.1, 0.3, 0.45), (0.1, 0.45, 0.3)] * 2)


def slider3(w):
    return scratch(w, record_groove(w), [(0.18, 0.2, 0.6), (0.35, 0.6, 0.0)])


def slider4(w):
    return scratch(w, record_groove(w), [(0.15, 0.3, 0.6), (0.15, 0.6, 0.3), (0.3, 0.3, 0.8)])


def complete(w):
    """A soft two-note chime: the job is done."""

    def bell(note, seconds):
        f = note_hz(note)
        return w.synth(seconds, ["sine %.2f" % f, "sine %.2f" % (f * 2.0), "sine %.2f" % (f * 3.01)],
                       ["fade", "t", "0.01", "%.2f" % seconds, "%.2f" % (seconds - 0.02)])

    first = bell("E5", 0.9)
    second = w.delayed(bell("A5", 1.1), 0.18)
    return w.room(w.mix([first, second], [0.8, 1.0]), 0.4, ["30", "50", "80", "100", "10"])


SOUNDS = [
    ("Cheer.mp3", cheer),
    ("Goal.mp3", goal),
    ("FemaleTurnItUp.mp3", female_turn_it_up),
    ("MaleLetsGo.mp3", male_lets_go),
    ("Swoosh1.mp3", swoosh1),
    ("Rejected.mp3", rejected),
    ("BrassFanfareChords.mp3", brass_fanfare_chords),
    ("BrassFanfareMinor.mp3", brass_fanfare_minor),
    ("BrassFanfareOcts.mp3", brass_fanfare_octs),
    ("SpaceZap2.mp3", space_zap2),
    ("FemaleComeOnFast.mp3", female_come_on_fast),
    ("MaleKeepRockin.mp3", male_keep_rockin),
    ("DJScratch2.mp3", dj_scratch2),
    ("DJScratch3.mp3", dj_scratch3),
    ("DJScratch4.mp3", dj_scratch4),
    ("DJScratch5.mp3", dj_scratch5),
    ("DJScratch7.mp3", dj_scratch7),
    ("DJScratch9.mp3", dj_scratch9),
    ("HappyFeet.mp3", happy_feet),
    ("HereWeGo.mp3", here_we_go),
    ("Swoosh2.mp3", swoosh2),
    ("HeyDood.mp3", hey_dood),
    ("JetPass.mp3", jet_pass),
    ("Yeehaw.mp3", yeehaw),
    ("whoosh1.mp3", whoosh1),
    ("YehLetsDance.mp3", yeh_lets_dance),
    ("whoosh2.mp3", whoosh2),
    ("Slider1.mp3", slider1),
    ("Slider2.mp3", slider2),
    ("Slider3.mp3", slider3),
    ("Slider4.mp3", slider4),
    ("Complete.wav", complete),
]


def levelled(name, recipe, folder):
    """Runs one recipe in its own scratch folder and returns the sound at its final peak, as float WAV."""
    w = Work(tempfile.mkdtemp(prefix=os.path.splitext(name)[0] + "-", dir=folder))
    return w.fx(recipe(w), ["fade", "h", "0.003", "-0", "0.03", "gain", "-n", str(PEAK_DB)], 2)


def decoded_peak_db(path):
    data = array.array("f")
    data.frombytes(run(["sox", path, "-t", "f32", "-"]))
    peak = max(max(data, default=0.0), -min(data, default=0.0))
    return 20.0 * math.log10(peak) if peak > 0 else -120.0


def encode_mp3(jobs):
    """jobs: (source, target, trim in dB). One ffmpeg run codes them all, since starting ffmpeg costs more
    than coding a few seconds of sound. The trim runs in ffmpeg's floating-point path, where a sample may
    pass full scale before coding."""
    args = ["ffmpeg", "-v", "error", "-y"]
    for source, _, _ in jobs:
        args += ["-i", source]
    for i, (_, target, trim) in enumerate(jobs):
        args += ["-map", "%d:a" % i, "-af", "volume=%.3fdB" % trim, "-map_metadata", "-1", "-fflags", "+bitexact",
                 "-flags:a", "+bitexact", "-c:a", "libmp3lame", "-b:a", "256k", "-ar", str(RATE), target]
    run(args)


def coded_at_peak(sources, folder):
    """Codes each source (name -> WAV) to MP3 with its decoded peak as near PEAK_DB as a few tries get.
    Coding moves peaks a little, and not always the same way, so each try trims the gain by the last
    miss and the closest try wins. Returns name -> MP3 path."""
    best = {}
    trims = {name: 0.0 for name in sources}
    for attempt in range(3):
        coded = {name: os.path.join(folder, "%d-%s" % (attempt, name)) for name in trims}
        encode_mp3([(sources[name], coded[name], trim) for name, trim in trims.items()])
        misses = {name: PEAK_DB - decoded_peak_db(coded[name]) for name in trims}
        for name, miss in misses.items():
            if name not in best or abs(miss) < best[name][0]:
                best[name] = (abs(miss), coded[name])
        trims = {name: trims[name] + miss for name, miss in misses.items() if abs(miss) > 0.1}
        if not trims:
            break
    return {name: path for name, (_, path) in best.items()}


def make_all(out_folder, folder):
    with concurrent.futures.ProcessPoolExecutor(max_workers=len(os.sched_getaffinity(0))) as pool:
        futures = [(name, pool.submit(levelled, name, recipe, folder)) for name, recipe in SOUNDS]
        sources = {}
        for name, future in futures:
            try:
                sources[name] = future.result()
            except Exception as error:  # report every failing sound, not only the first
                print("%s: %s" % (name, error), file=sys.stderr)
    if len(sources) != len(SOUNDS):
        return False
    made = coded_at_peak({name: path for name, path in sources.items() if name.endswith(".mp3")}, folder)
    for name, source in sources.items():
        if name.endswith(".wav"):
            made[name] = os.path.join(folder, name)
            run(["sox", "-R", source, "-b", "16", made[name]])
    # A file appears under its name only when complete, so a broken run never leaves half a file.
    for name, path in made.items():
        partial = os.path.join(out_folder, ".part-" + name)
        shutil.copyfile(path, partial)
        os.replace(partial, os.path.join(out_folder, name))
    return True


def main(argv):
    if len(argv) == 2 and argv[1] == "--list":
        print("\n".join(name for name, _ in SOUNDS))
        return 0
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    os.makedirs(argv[1], exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="korvane-sounds-") as folder:
        return 0 if make_all(argv[1], folder) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
