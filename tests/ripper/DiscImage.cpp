/*
 * Builds a disc image whose content can be computed: for each track it adds an index to the cue
 * text and writes a stereo tone to the bin file. One running sector address ties the two together.
 * The cue is written last, and a failed write gives an empty path.
 */
#include "DiscImage.h"

#include <QFile>
#include <QtEndian>

#include <cmath>

namespace ripper_test {

QString WriteDiscImage(const QString& dir, const QString& name, const std::vector<int32_t>& frames,
                       QByteArray* bin)
{
    QFile data(dir + QLatin1Char('/') + name + QStringLiteral(".bin"));
    if (!data.open(QIODevice::WriteOnly))
        return {};
    QString cue = QStringLiteral("FILE \"%1.bin\" BINARY\r\n").arg(name);
    int32_t lba = 0;
    QByteArray all;
    for (size_t t = 0; t < frames.size(); ++t) {
        const int32_t start = lba;
        // There are 4500 sectors to a minute and 75 to a second, so a track starting at 13501 gets
        // 03:00:01.
        cue += QStringLiteral("  TRACK %1 AUDIO\r\n    INDEX 01 %2:%3:%4\r\n")
                   .arg(t + 1, 2, 10, QLatin1Char('0'))
                   .arg(start / 4500, 2, 10, QLatin1Char('0'))
                   .arg(start / 75 % 60, 2, 10, QLatin1Char('0'))
                   .arg(start % 75, 2, 10, QLatin1Char('0'));
        const double hz = 220.0 * (t + 1);
        QByteArray track(static_cast<qsizetype>(frames[t]) * 2352, '\0');
        auto* p = reinterpret_cast<uchar*>(track.data());
        // A sector of 2352 bytes holds 588 stereo samples of 4 bytes.
        const int64_t samples = int64_t(frames[t]) * 588;
        for (int64_t i = 0; i < samples; ++i) {
            const auto left = static_cast<int16_t>(std::lround(12000 * std::sin(2 * M_PI * hz * i / 44100.0)));
            // The right channel has its own pitch and level, so swapped channels would differ.
            const auto right = static_cast<int16_t>(std::lround(9000 * std::sin(2 * M_PI * hz * 1.5 * i / 44100.0)));
            qToLittleEndian<int16_t>(left, p + 4 * i);
            qToLittleEndian<int16_t>(right, p + 4 * i + 2);
        }
        if (data.write(track) != track.size())
            return {};
        if (bin)
            all += track;
        lba += frames[t];
    }
    QFile sheet(dir + QLatin1Char('/') + name + QStringLiteral(".cue"));
    if (!sheet.open(QIODevice::WriteOnly) || sheet.write(cue.toLatin1()) < 0)
        return {};
    if (bin)
        *bin = all;
    return sheet.fileName();
}

} // namespace ripper_test
