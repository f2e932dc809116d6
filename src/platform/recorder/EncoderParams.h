#pragma once
// The option text of the recorder's external-encoder mode, read as the AAC encoder's command line would
// be, but never run: the options become settings of the in-process AAC encoder.

#include "media/EncodeTarget.h"

#include <QString>
#include <QStringList>

namespace recorder {

// Splits a command-line text into arguments by the usual Windows rules: blanks separate arguments
// outside double quotes; 2n backslashes before a quote give n backslashes and the quote opens or closes;
// 2n+1 give n backslashes and a literal quote; "" inside quotes is a literal quote; other backslashes
// are literal; a quoted empty value is an empty argument.
QStringList SplitArguments(const QString& text);

struct AacOptions {
    int quality = -1;      // -q: 10..500, used when no bit rate is given
    int kbps = 0;          // -b: kbit/s
    int bandwidthHz = 0;   // -c: the encoder's bandwidth
    bool mpeg4 = false;    // -w: an MPEG-4 file with tags, not raw ADTS
    media::TagValues tags; // --artist --title --album --track --year --comment --genre --cover-art
};

// Reads the options the converter passes; unknown options and values that are not numbers are ignored.
AacOptions ParseAacOptions(const QString& text);

} // namespace recorder
