// The CD database's xmcd entry over arbitrary lines: disc title and artist, year, genre, track titles
// split over several lines, escapes, and numbers of any size.
#include "FuzzBytes.h"
#include "FuzzTarget.h"

#include "recorder/CddbLookup.h"

#include <QRegularExpression>

using namespace fuzzbytes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = QString::fromUtf8(Input(data, size)).split(lineEnd);
    const recorder::CddbAnswer answer = recorder::ParseXmcd(lines);
    volatile qsizetype sink = answer.album.size() + answer.artist.size() + answer.year.size() + answer.genre.size() +
                              answer.trackTitles.size();
    (void)sink;
    return 0;
}

std::vector<QByteArray> FuzzSeeds()
{
    return {
        "# xmcd\r\n#\r\n# Track frame offsets:\r\n#\t150\r\n#\t20000\r\n#\r\n# Disc length: 600 seconds\r\n"
        "DISCID=7d0b1b02\r\nDTITLE=Some Artist / Some Album\r\nDYEAR=1999\r\nDGENRE=Rock\r\n"
        "TTITLE0=First \\t tab\r\nTTITLE1=Second part one\r\nTTITLE1= and two\r\nTTITLE99999999999=x\r\n"
        "EXTD=\r\nEXTT0=\\n\\\\\r\nPLAYORDER=\r\n.\r\n",
        "DTITLE=Only a title\nTTITLE-1=neg\nTTITLE2=gap\nDTITLE= continued / Art\xC3\xA9\n",
    };
}
