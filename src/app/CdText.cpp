#include "app/CdText.h"

#include <algorithm>

namespace app {

namespace {

constexpr int MaxNameBytes = 255;

} // namespace

QString FilterBadChars(const QString& text, FilterForm form)
{
    static const QString shortSet = QStringLiteral("/:;?<>*\"|\\-");
    static const QString bracketSet = QStringLiteral("()[]{}");
    QString out;
    out.reserve(text.size());
    int bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c == QLatin1Char('.') || IsHiddenNameChar(c))
            continue;
        if (c == QLatin1Char('/') || c == QLatin1Char('-'))
            c = QLatin1Char('-');
        else if (shortSet.contains(c) || (form == FilterForm::Long && bracketSet.contains(c)))
            c = QLatin1Char(' ');
        // A surrogate pair is kept or dropped whole.
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (c.isSurrogate() && !pair)
            continue;
        const int size = pair ? 4 : c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : 3;
        if (bytes + size > MaxNameBytes)
            break;
        bytes += size;
        out += c;
        if (pair)
            out += text.at(++i);
    }
    return form == FilterForm::Long ? out.trimmed() : out;
}

bool IsHiddenNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return c.category() == QChar::Other_Control || u == 0x061C || u == 0x200E || u == 0x200F ||
           (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

QString SafeFileName(const QString& text, const QString& fallback)
{
    QString name;
    name.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            name += QLatin1Char('-');
        else if (!IsHiddenNameChar(c))
            name += c;
    }
    name = name.trimmed();
    const bool dotsOnly = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c == QLatin1Char('.'); });
    return dotsOnly ? fallback : name;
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
