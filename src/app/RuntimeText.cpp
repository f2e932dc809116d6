/*
 * Converts between numbers and text in the forms the program shows and stores. Val reads the
 * leading number of a text and answers 0 when there is none, while the ParseSettings functions
 * want the whole line to be valid and report failure. The SettingsNumber and SettingsBool texts
 * can be read back by those parsers, which trim the blanks around a value. Whole-number rounding
 * goes through RoundHalfEven; FormatFixed rounds halves away from zero instead.
 */
#include "app/RuntimeText.h"

#include <cmath>
#include <limits>

namespace app {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

QString withoutBlanks(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c))
            s.append(c);
    return s;
}

// Stops at the first character that is no digit of the radix: "&HFF" gives 15 * 16 + 15 = 255, and
// "&O19" gives 1.
double radixValue(const QString& s, int from, int radix)
{
    double v = 0;
    for (int i = from; i < s.size(); ++i) {
        const int d = s.at(i).isDigit() ? s.at(i).digitValue()
                                         : (s.at(i).toLower().unicode() >= 'a' && s.at(i).toLower().unicode() <= 'f'
                                                ? s.at(i).toLower().unicode() - 'a' + 10
                                                : 99);
        if (d >= radix)
            break;
        v = v * radix + d;
    }
    return std::isfinite(v) ? v : 0; // as a decimal number too large for a double
}

// Casting a double outside the qint64 range is undefined, so both ends are caught first. The upper
// test starts at the largest double below 2^63, the lower one at -2^63 itself.
qint64 clampToInt64(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 9.2233720368547748e18)
        return std::numeric_limits<qint64>::max();
    if (v <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(v);
}

} // namespace

// Blanks go first, even between digits, so "1 234" reads as 1234. Text after the number is
// ignored: "12abc" gives 12.
double Val(const QString& text)
{
    const QString s = withoutBlanks(text);
    if (s.size() >= 2 && s.at(0) == QLatin1Char('&')) {
        const QChar kind = s.at(1).toUpper();
        if (kind == QLatin1Char('H'))
            return radixValue(s, 2, 16);
        if (kind == QLatin1Char('O'))
            return radixValue(s, 2, 8);
    }
    int i = 0;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        ++i;
    const int digitsStart = i;
    while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128)
        ++i;
    if (i < s.size() && s.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128)
            ++i;
    }
    // A sign or a point without any digit is not a number.
    if (i == digitsStart || (i == digitsStart + 1 && s.at(digitsStart) == QLatin1Char('.')))
        return 0;
    int end = i;
    if (i < s.size() && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E') ||
                         s.at(i) == QLatin1Char('d') || s.at(i) == QLatin1Char('D'))) {
        int j = i + 1;
        if (j < s.size() && (s.at(j) == QLatin1Char('-') || s.at(j) == QLatin1Char('+')))
            ++j;
        const int expDigits = j;
        while (j < s.size() && s.at(j).isDigit() && s.at(j).unicode() < 128)
            ++j;
        // An exponent counts only when it has digits, so "3e" and "3e+" both read as 3.
        if (j > expDigits)
            end = j;
    }
    QString number = s.left(end);
    number.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Infinities become the qint64
// limits and NaN becomes 0.
qint64 RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? 0 : clampToInt64(value);
    return clampToInt64(std::nearbyint(value)); // default rounding mode is to-nearest-even
}

// The sign is not counted in the width: -7 with 3 digits gives "-007".
QString FormatDigits(double value, int digits)
{
    const qint64 v = RoundHalfEven(value);
    QString s = QString::number(v < 0 ? -v : v).rightJustified(digits, QLatin1Char('0'));
    return v < 0 ? QLatin1Char('-') + s : s;
}

QString FormatFixed(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // Nudge by a relative epsilon so that 2.25 (stored as 2.2499999...) rounds as written.
    const double rounded = std::round(scaled + (scaled >= 0 ? 1e-9 : -1e-9) * std::max(1.0, std::fabs(scaled)));
    return QString::number(rounded / scale, 'f', decimals);
}

// Hours are not wrapped and may outgrow two digits: 3725 gives "01:02:05", 360000 gives
// "100:00:00".
QString FormatHMS(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Minutes run on past 59, so 3725 gives "62:05".
QString FormatMS(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Positions count from 1 and 0 means not found: "LO" in "Hello" from 1 gives 4. A start just past
// the end is allowed, where an empty needle still matches.
int InStrNoCase(const QString& haystack, const QString& needle, int start)
{
    if (start < 1 || start > haystack.size() + 1)
        return 0;
    if (needle.isEmpty())
        return start;
    const int at = haystack.indexOf(needle, start - 1, Qt::CaseInsensitive);
    return at < 0 ? 0 : at + 1;
}

// A blank stands in the sign's place for zero and above: 5 gives " 5 ", -5 gives "-5 ".
QString SettingsNumber(qint64 value)
{
    return (value >= 0 ? QStringLiteral(" ") : QString()) + QString::number(value) + QLatin1Char(' ');
}

QString SettingsNumber(double value)
{
    if (!std::isfinite(value))
        value = 0;
    // Whole values take the integer form; the bound keeps the cast well inside the qint64 range.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return SettingsNumber(static_cast<qint64>(value));
    QString s = QString::number(value, 'f', 7);
    // The loop stops at the point, so zeros of the whole part survive: "1.2500000" becomes "1.25".
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    // The runtime drops the zero before the point: 0.5 -> ".5", -0.25 -> "-.25".
    if (s.startsWith(QStringLiteral("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QStringLiteral("-0.")))
        s.remove(1, 1);
    return (value >= 0 ? QStringLiteral(" ") : QString()) + s + QLatin1Char(' ');
}

QString SettingsBool(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// Fractions are accepted and rounded half to even, so "2.5" gives 2; on failure out keeps its
// value.
bool ParseSettingsInt(const QString& line, qint64& out)
{
    double d = 0;
    if (!ParseSettingsDouble(line, d))
        return false;
    out = RoundHalfEven(d);
    return true;
}

bool ParseSettingsDouble(const QString& line, double& out)
{
    QString s = line.trimmed();
    if (s.isEmpty())
        return false;
    // A decimal comma is accepted, so "3,5" gives 3.5, but "1,234.5" ends up with two points and
    // fails.
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    out = d;
    return true;
}

bool ParseSettingsBool(const QString& line, bool& out)
{
    const QString s = line.trimmed();
    if (s.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) {
        out = true;
        return true;
    }
    if (s.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) {
        out = false;
        return true;
    }
    // Failing the two words, any number will do: 0 is false and the rest, such as -1, are true.
    double d = 0;
    if (!ParseSettingsDouble(s, d))
        return false;
    out = d != 0;
    return true;
}

} // namespace app
