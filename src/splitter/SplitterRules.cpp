/*
 * Turns time texts, durations, paths and a tick position into the plain values the splitter window
 * uses. Each result comes from the arguments alone. The only value carried between calls is the
 * progress position, which the caller owns.
 */
#include "splitter/SplitterRules.h"

#include <QFileInfo>

namespace splitter {

namespace {

// The characters [from, from + count) (0-based) as a decimal number; false when missing or not digits.
bool Field(const QString& text, int from, int count, int& value)
{
    if (text.size() < from + count)
        return false;
    value = 0;
    for (int i = from; i < from + count; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    return true;
}

} // namespace

int ToMillisec(const QString& text)
{
    // "00:01:02.500" gives 500 + 2 * 1000 + 1 * 60000 = 62500; cut to "00:01:02" it still gives
    // 62000.
    static const struct {
        int from;
        int count;
        int scale;
    } fields[] = {{9, 3, 1}, {6, 2, 1000}, {3, 2, 60000}, {0, 2, 3600000}};
    int result = 0;
    for (const auto& f : fields) {
        int value = 0;
        if (Field(text, f.from, f.count, value))
            result += value * f.scale;
    }
    return result;
}

int LengthCode(int durationMs)
{
    if (durationMs <= 5000)
        return 106;
    if (durationMs <= 10000)
        return 104;
    if (durationMs <= 300000)
        return 103;
    return 102;
}

QString SoundBaseName(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QString suffix = info.suffix();
    // "Take.wv" keeps 7 - 2 - 1 = 4 characters; the extra 1 is the dot.
    return suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
}

int ProgressStep(int& position)
{
    // A kept position of 0 means that a new round starts.
    if (position == 0)
        position = 229;
    // 679 + 25 = 704 is pulled back to 693, and 693 + 25 = 718 then ends the round.
    if (position > 693)
        position = 693;
    const int left = position;
    position += 25;
    if (position >= 718)
        position = 0;
    return left;
}

} // namespace splitter
