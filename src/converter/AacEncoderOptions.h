#pragma once
// The option text the recorder's external-encoder mode reads for AAC, M4A and MP4 output. Every value is
// quoted by the usual Windows argument rules, so that no tag text can end its quotes early or add an
// option. Pure; any thread.

#include <QString>

namespace converter {

struct AacEncoderOptions {
    int quality = 100;
    int bitRate = 128;    // kbit/s
    int frequency = 44100;
    bool mpeg4 = false;   // M4A and MP4: the tag options, "-w" and the cover
    QString coverPath;    // left out when empty
    QString artist, title, album, comment, genre;
    int track = 0;
    long year = 0;
};

// One value between double quotes: a quote inside is preceded by a backslash, and backslashes before a
// quote or before the closing quote are doubled.
QString QuotedArgument(const QString& value);

// "-q 100 -b 128 -c 44100", then for MPEG-4 output the cover, "-w" and the tag options.
QString AacParameterText(const AacEncoderOptions& options);

} // namespace converter
