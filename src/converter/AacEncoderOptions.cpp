/*
 * Builds the encoder's option text by appending each option to one string; free-text values go
 * through QuotedArgument.
 */
#include "converter/AacEncoderOptions.h"

namespace converter {

QString QuotedArgument(const QString& value)
{
    QString out(QLatin1Char('"'));
    // Backslashes are held back until the next character decides their number: two before a quote
    // become five, two before a letter stay two, and two at the end become four.
    qsizetype slashes = 0;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\')) {
            ++slashes;
            continue;
        }
        if (c == QLatin1Char('"')) {
            out += QString(slashes * 2 + 1, QLatin1Char('\\'));
        } else {
            out += QString(slashes, QLatin1Char('\\'));
        }
        out += c;
        slashes = 0;
    }
    out += QString(slashes * 2, QLatin1Char('\\'));
    out += QLatin1Char('"');
    return out;
}

QString AacParameterText(const AacEncoderOptions& o)
{
    QString text = QStringLiteral("-q %1 -b %2 -c %3").arg(o.quality).arg(o.bitRate).arg(o.frequency);
    // Plain AAC ends here, without tags.
    if (!o.mpeg4)
        return text;
    if (!o.coverPath.isEmpty())
        text += QStringLiteral(" --cover-art ") + QuotedArgument(o.coverPath);
    // Unlike the cover, empty tags are still written, as an empty pair of quotes.
    text += QStringLiteral(" -w --artist ") + QuotedArgument(o.artist);
    text += QStringLiteral(" --title ") + QuotedArgument(o.title);
    text += QStringLiteral(" --album ") + QuotedArgument(o.album);
    text += QStringLiteral(" --track ") + QuotedArgument(QString::number(o.track));
    text += QStringLiteral(" --year ") + QuotedArgument(QString::number(o.year));
    text += QStringLiteral(" --comment ") + QuotedArgument(o.comment);
    text += QStringLiteral(" --genre ") + QuotedArgument(o.genre);
    return text;
}

} // namespace converter
