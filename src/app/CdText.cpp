/*
 * Turns outside text into labels and file names by walking its UTF-16 units and dropping,
 * replacing or keeping each. FilterBadChars and SafeFileName both test units with IsHiddenNameChar
 * and pass what is left to CutToBytes, so the byte limit applies to the filtered text. IsDiscId
 * stands apart and only checks.
 */
#include "app/CdText.h"

#include <algorithm>

namespace app {

namespace {

// True for an empty name as well, since all_of holds over no characters; SafeFileName relies on
// this to replace an empty result.
bool DotsOnly(const QString& name)
{
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c == QLatin1Char('.'); });
}

} // namespace

// Counts bytes without encoding: with maxBytes 5, "aé€" needs 1 + 2 + 3, so the cut falls before
// the last character.
QString CutToBytes(const QString& text, int maxBytes)
{
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t u = text.at(i).unicode();
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        // A lone surrogate is written as the three bytes of the replacement character.
        const int size = pair ? 4 : u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        i += pair ? 2 : 1;
    }
    return text.left(i);
}

QString FilterBadChars(const QString& text, FilterForm form)
{
    static const QString shortSet = QStringLiteral("/:;?<>*\"|\\-");
    static const QString bracketSet = QStringLiteral("()[]{}");
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c == QLatin1Char('.') || IsHiddenNameChar(c))
            continue;
        if (c == QLatin1Char('/') || c == QLatin1Char('-'))
            c = QLatin1Char('-');
        else if (shortSet.contains(c) || (form == FilterForm::Long && bracketSet.contains(c)))
            c = QLatin1Char(' ');
        // A lone surrogate is no character: it goes; a pair stays whole.
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (c.isSurrogate() && !pair)
            continue;
        out += c;
        if (pair)
            out += text.at(++i);
    }
    out = CutToBytes(out, MaxNameBytes);
    return form == FilterForm::Long ? out.trimmed() : out;
}

bool IsHiddenNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
           c.category() == QChar::Separator_Paragraph || u == 0x061C || u == 0x200E || u == 0x200F ||
           (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

QString SafeFileName(const QString& text, const QString& fallback, const QString& tail, NameBlanks blanks)
{
    QString name;
    name.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            name += QLatin1Char('-');
        else if (!IsHiddenNameChar(c))
            name += c;
    }
    // The tail is counted in bytes, not characters: ".mp3" leaves 244 - 4 = 240, and a tail over
    // the limit leaves 0 rather than a negative room.
    const int room = std::max(0, MaxSafeNameBytes - int(tail.toUtf8().size()));
    if (blanks == NameBlanks::Trimmed) // trimmed again after the cut, which may end the name on a blank
        name = CutToBytes(name.trimmed(), room).trimmed();
    else
        name = CutToBytes(name, room);
    // The fallback is cut to the same room but not filtered, so it has to be fit for a file name
    // already.
    return DotsOnly(name) ? CutToBytes(fallback, room) : name;
}

bool IsDiscId(const QString& id)
{
    if (id.size() != 8)
        return false;
    for (const QChar c : id)
        if (!QStringLiteral("0123456789abcdefABCDEF").contains(c))
            return false;
    return true;
}

} // namespace app
