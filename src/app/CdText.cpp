#include "app/CdText.h"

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
        if (c == QLatin1Char('.') || c.category() == QChar::Other_Control)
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
