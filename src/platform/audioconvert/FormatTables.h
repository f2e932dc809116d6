#pragma once
// The server's own tables: WMA profiles, MP3 presets, and the wording of target descriptions.

#include "media/EncodeTarget.h"

#include <QString>

namespace audioconvert {

struct WmaProfile {
    int sampleRate;
    int channels;
    int kbps;
};

constexpr int WmaProfileCount = 33;
// Profile 1..33 (clamped), WMA v2:
//   1   8000 mono 24     12  32000 stereo 64    23  44100 stereo 112
//   2  11025 mono 24     13  44100 mono 48      24  44100 stereo 128 (the converter's start value)
//   3  16000 mono 24     14  44100 mono 64      25  44100 stereo 160
//   4  16000 mono 32     15  44100 stereo 48    26  44100 stereo 192
//   5  16000 stereo 32   16  44100 stereo 64    27  44100 stereo 256
//   6  22050 mono 32     17  44100 stereo 80    28  44100 stereo 320
//   7  22050 stereo 32   18  44100 stereo 96    29  48000 stereo 128
//   8  22050 mono 48     19  48000 stereo 64    30  48000 stereo 160
//   9  22050 stereo 48   20  48000 stereo 96    31  48000 stereo 192
//  10  32000 mono 48     21  44100 mono 96      32  48000 stereo 256
//  11  32000 stereo 48   22  32000 stereo 96    33  48000 stereo 320
WmaProfile WmaProfileAt(int profile);

// Sets the preset's values on the options; false (nothing changed) outside 1..11.
bool ApplyMp3Preset(int index, media::Mp3Options& options);

// "IMA ADPCM, 22050 Hz, 4 bit, Stereo" and the like, from a normalised target.
QString Describe(const media::EncodeTarget& target);
QString DescribeMp3(const media::Mp3Options& normalised);
QString DescribeOgg(const media::EncodeTarget& normalised);

} // namespace audioconvert
