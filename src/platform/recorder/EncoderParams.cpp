/*
 * Turns an encoder's command-line text into option values. SplitArguments breaks the text into
 * words by quoting and backslash rules, and ParseAacOptions walks those words, pairing each known
 * option with the word after it. Bad input raises no error: unknown words are skipped and
 * unreadable numbers leave the earlier value in place.
 */
#include "recorder/EncoderParams.h"

namespace recorder {

QStringList SplitArguments(const QString& text)
{
    QStringList args;
    QString current;
    bool inArgument = false; // something (even an empty pair of quotes) has been read for `current`
    bool quoted = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            // Backslashes matter only in front of a quote, where each pair gives one. Three and a
            // quote give one backslash and a literal quote; four and a quote give two backslashes,
            // and the quote then opens or closes quoting. Elsewhere, as in C:\dir, they are kept
            // as they are.
            qsizetype slashes = 0;
            while (i < n && text.at(i) == QLatin1Char('\\')) {
                ++slashes;
                ++i;
            }
            inArgument = true;
            if (i < n && text.at(i) == QLatin1Char('"')) {
                current += QString(slashes / 2, QLatin1Char('\\'));
                if (slashes % 2 == 1) {
                    current += QLatin1Char('"');
                    continue;
                }
            } else {
                current += QString(slashes, QLatin1Char('\\'));
            }
            --i; // the character after the backslashes is handled below on the next pass
            continue;
        }
        if (c == QLatin1Char('"')) {
            inArgument = true;
            // Inside quotes a doubled quote is a literal one and quoting goes on.
            if (quoted && i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                current += QLatin1Char('"');
                ++i;
            } else {
                quoted = !quoted;
            }
            continue;
        }
        if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            // Testing the flag, not the text, keeps "" as an empty argument while a run of spaces
            // adds none.
            if (inArgument)
                args << current;
            current.clear();
            inArgument = false;
            continue;
        }
        current += c;
        inArgument = true;
    }
    // The last word has no space after it; an unclosed quote also ends here.
    if (inArgument)
        args << current;
    return args;
}

AacOptions ParseAacOptions(const QString& text)
{
    AacOptions o;
    const QStringList args = SplitArguments(text);
    auto number = [](const QString& value, int& into) {
        bool ok = false;
        const int v = value.trimmed().toInt(&ok);
        if (ok)
            into = v;
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        const QString value = hasValue ? args.at(i + 1) : QString();
        if (a == QLatin1String("-w")) {
            o.mpeg4 = true;
            continue;
        }
        // The last word can't be an option with a value, so a trailing "-b" changes nothing.
        if (!hasValue)
            break;
        if (a == QLatin1String("-q"))
            number(value, o.quality);
        else if (a == QLatin1String("-b"))
            number(value, o.kbps);
        else if (a == QLatin1String("-c"))
            number(value, o.bandwidthHz);
        else if (a == QLatin1String("--artist"))
            o.tags.Artist = value;
        else if (a == QLatin1String("--title"))
            o.tags.Title = value;
        else if (a == QLatin1String("--album"))
            o.tags.Album = value;
        else if (a == QLatin1String("--track"))
            number(value, o.tags.Track);
        else if (a == QLatin1String("--year"))
            o.tags.Year = value == QLatin1String("0") ? QString() : value;
        else if (a == QLatin1String("--comment"))
            o.tags.Comment = value;
        else if (a == QLatin1String("--genre"))
            o.tags.Genre = value;
        else if (a == QLatin1String("--cover-art"))
            o.tags.CoverPicture = value;
        else
            continue; // an option without a value, or one this encoder does not know
        // Steps over the value so that it isn't read as an option: in --title -w the title is "-w"
        // and mpeg4 stays unset.
        ++i;
    }
    return o;
}

} // namespace recorder
