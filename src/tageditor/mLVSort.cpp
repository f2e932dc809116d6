#include "tageditor/mLVSort.h"

#include "app/RuntimeText.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>
#include <stdexcept>

namespace mLVSort {

namespace {

constexpr std::array<std::array<int, ColumnCount>, ColumnCount> TieBreakTable = {{
    {0, 2, 3, 5, 6, 1, 4, 7, 10, 8, 9},
    {1, 2, 3, 5, 6, 4, 7, 10, 0, 8, 9},
    {2, 3, 5, 6, 1, 4, 7, 10, 0, 8, 9},
    {3, 5, 6, 2, 1, 4, 7, 10, 0, 8, 9},
    {4, 2, 3, 5, 6, 1, 7, 10, 0, 8, 9},
    {5, 6, 2, 3, 1, 4, 7, 10, 0, 8, 9},
    {6, 5, 2, 3, 1, 4, 7, 10, 0, 8, 9},
    {7, 2, 3, 5, 6, 1, 4, 10, 0, 8, 9},
    {8, 2, 3, 5, 6, 1, 4, 7, 10, 0, 9},
    {9, 2, 3, 5, 6, 1, 4, 7, 10, 0, 8},
    {10, 3, 5, 6, 2, 1, 4, 7, 0, 8, 9},
}};

// The user's regional settings, read once: building them is dear and every cell of a sort asks.
const QLocale& Regional()
{
    static const QLocale locale = QLocale::system();
    return locale;
}

// A number in the user's regional form (blanks around, sign, separators, exponent) or, failing that,
// in the plain form with a point.
std::optional<double> ReadNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    double value = Regional().toDouble(t, &ok);
    if (!ok)
        value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Separate runs of digits in the text, counted up to two.
int DigitRuns(const QString& text)
{
    int runs = 0;
    bool inRun = false;
    for (QChar c : text) {
        const bool digit = c.isDigit();
        if (digit && !inRun && ++runs == 2)
            break;
        inRun = digit;
    }
    return runs;
}

// A date, time or both in the user's regional formats, as milliseconds. Every such form has at least two
// numbers (day and year, hour and minute), which spares the parse for most cells.
std::optional<double> ReadDate(const QString& text)
{
    const QString t = text.trimmed();
    if (DigitRuns(t) < 2)
        return std::nullopt;
    const QLocale& locale = Regional();
    for (QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDateTime both = locale.toDateTime(t, format);
        if (both.isValid())
            return static_cast<double>(both.toMSecsSinceEpoch());
        const QDate date = locale.toDate(t, format);
        if (date.isValid())
            return static_cast<double>(QDateTime(date, QTime(0, 0)).toMSecsSinceEpoch());
        const QTime time = locale.toTime(t, format);
        if (time.isValid())
            return static_cast<double>(time.msecsSinceStartOfDay());
    }
    return std::nullopt;
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

qsizetype NextDigit(const QString& s, qsizetype from)
{
    for (qsizetype i = from; i < s.size(); ++i) {
        if (IsDigit(s[i]))
            return i;
    }
    return -1;
}

qsizetype RunEnd(const QString& s, qsizetype from)
{
    while (from < s.size() && IsDigit(s[from]))
        ++from;
    return from;
}

// One cell, read once per sort: how every comparison of it goes.
struct Cell {
    bool failed = false; // its time conversion fails: every comparison of it counts as equal
    std::optional<double> number;
    std::optional<double> date;
    QString lower;
};

Cell MakeCell(const QString& text)
{
    Cell cell;
    QString compared;
    try {
        compared = ComparedText(text);
    } catch (const std::invalid_argument&) {
        cell.failed = true;
        return cell;
    }
    cell.number = ReadNumber(compared);
    if (!cell.number)
        cell.date = ReadDate(compared);
    cell.lower = compared.toLower();
    return cell;
}

// <0 when a goes first in ascending order, >0 when b does, 0 when equal.
int CompareCells(const Cell& a, const Cell& b)
{
    if (a.failed || b.failed)
        return 0;
    auto sign = [](double x, double y) { return x < y ? -1 : (x > y ? 1 : 0); };
    if (a.number && b.number)
        return sign(*a.number, *b.number);
    if (a.date && b.date)
        return sign(*a.date, *b.date);
    QString x = a.lower;
    QString y = b.lower;
    PadDigitRuns(x, y);
    const int c = QString::compare(x, y, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

bool TimeToSeconds(const QString& text, qint64& seconds)
{
    seconds = 0;
    if (text.isEmpty())
        return false;
    const QStringList parts = text.split(QLatin1Char(':'));
    bool valid = false;
    qint64 total = 0;
    qint64 multiplier = 1;
    const qsizetype first = std::max<qsizetype>(0, parts.size() - 3);
    for (qsizetype i = parts.size() - 1; i >= first; --i) {
        const std::optional<double> value = ReadNumber(parts[i]);
        const bool hours = i == parts.size() - 3;
        if (value && *value >= 0 && (hours || *value < 60))
            valid = true;
        if (!valid)
            return false;
        if (!value)
            throw std::invalid_argument("time part is no number");
        total += app::RoundHalfEven(*value) * multiplier;
        multiplier *= 60;
    }
    seconds = total;
    return true;
}

bool BitRateValue(const QString& text, qint64& value)
{
    value = 0;
    static const QString separator = QStringLiteral(" kbps ");
    const qsizetype at = text.indexOf(separator);
    if (at < 0)
        return false;
    const std::optional<double> rate = ReadNumber(text.left(at));
    if (!rate || *rate <= 0 || *rate >= 214748364)
        return false;
    const QString mode = text.mid(at + separator.size());
    if (mode != QLatin1String("CBR") && mode != QLatin1String("VBR"))
        return false;
    value = app::RoundHalfEven(*rate) * 10 + (mode == QLatin1String("VBR") ? 1 : 0);
    return true;
}

void PadDigitRuns(QString& x, QString& y)
{
    qsizetype p = 0, q = 0, e = 0, f = 0;
    for (;;) {
        const qsizetype dx = NextDigit(x, p);
        const qsizetype dy = NextDigit(y, q);
        if (dx < 0 || dy < 0 || dx != dy)
            return;
        if (x.mid(e, dx - e) != y.mid(f, dy - f))
            return;
        p = RunEnd(x, dx);
        q = RunEnd(y, dy);
        const qsizetype lx = p - dx;
        const qsizetype ly = q - dy;
        if (lx < ly) {
            x.insert(dx, QString(ly - lx, QLatin1Char('0')));
            p = q;
        } else if (ly < lx) {
            y.insert(dy, QString(lx - ly, QLatin1Char('0')));
            q = p;
        }
        e = p;
        f = q;
    }
}

int TieBreakColumn(int sortColumn, int depth)
{
    if (sortColumn < 0 || sortColumn >= ColumnCount || depth < 0 || depth >= ColumnCount)
        return -1;
    return TieBreakTable[static_cast<size_t>(sortColumn)][static_cast<size_t>(depth)];
}

QString ComparedText(const QString& cell)
{
    qint64 value = 0;
    if (TimeToSeconds(cell, value) || BitRateValue(cell, value))
        return QString::number(value);
    return cell;
}

std::vector<int> SortRows(const std::vector<std::vector<QString>>& rows, int sortColumn, bool ascending)
{
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    if (TieBreakColumn(sortColumn, 0) < 0)
        return order; // no tie-break order: every row equals every other
    static const QString empty;
    std::vector<std::array<Cell, ColumnCount>> cells(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < ColumnCount; ++c)
            cells[r][static_cast<size_t>(c)] =
                MakeCell(static_cast<size_t>(c) < rows[r].size() ? rows[r][static_cast<size_t>(c)] : empty);
    }
    // Each pair is read by its own cells, so this is no strict weak order: a merge sort stays within the
    // range whatever the answers.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int depth = 0; depth < ColumnCount; ++depth) {
            const auto k = static_cast<size_t>(TieBreakColumn(sortColumn, depth));
            const int c = CompareCells(cells[static_cast<size_t>(a)][k], cells[static_cast<size_t>(b)][k]);
            if (c != 0)
                return ascending ? c < 0 : c > 0;
        }
        return false;
    });
    return order;
}

} // namespace mLVSort
