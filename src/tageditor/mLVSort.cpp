#include "tageditor/mLVSort.h"

#include "app/RuntimeText.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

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

// Whether the text can start a number at all: a digit, a sign or a separator. Spares the dear
// regional parse for the many cells that are words.
bool MayBeNumber(QStringView t)
{
    const QChar c = t.front();
    if (c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.') ||
        c == QLatin1Char(','))
        return true;
    static const QString signs = Regional().decimalPoint() + Regional().negativeSign() + Regional().positiveSign();
    return signs.contains(c);
}

// A number in the user's regional form (blanks around, sign, separators, exponent) or, failing that,
// in the plain form with a point.
std::optional<double> ReadNumber(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty() || !MayBeNumber(t))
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

// What a date or time format asks of every text it reads: the punctuation and symbols between its
// fields, each as often as the format has it, and as many blanks.
struct Separators {
    QString marks;
    int blanks = 0;
};

Separators SeparatorsOf(const QString& format)
{
    Separators s;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            if (i + 1 < format.size() && format[i + 1] == QLatin1Char('\'')) {
                s.marks += c; // a doubled quote is one literal quote
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c.isSpace()) {
            ++s.blanks;
        } else if (c.isPunct() || c.isSymbol()) {
            s.marks += c;
        }
        // Letters are fields outside quotes and words inside them; marks of other kinds are left out,
        // which only lets more texts through to the parse.
    }
    return s;
}

int Blanks(QStringView text)
{
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](QChar c) { return c.isSpace(); }));
}

// `blanks`: the text's count of blanks, counted once for all the formats asked.
bool HasSeparators(QStringView text, int blanks, const Separators& s)
{
    if (blanks < s.blanks)
        return false;
    for (QChar mark : s.marks) {
        if (text.count(mark) < s.marks.count(mark))
            return false;
    }
    return true;
}

// A date, time or both in the user's regional formats, as milliseconds. Every such form has at least two
// numbers (day and year, hour and minute), which spares the parse for most cells.
std::optional<double> ReadDate(const QString& text)
{
    const QString t = text.trimmed();
    if (DigitRuns(t) < 2)
        return std::nullopt;
    // The regional formats, asked once: each question to the system locale is dear.
    struct Format {
        QString text;
        Separators separators;
    };
    struct Formats {
        Format dateTime, date, time;
    };
    static const std::array<Formats, 2> formats = [] {
        std::array<Formats, 2> f;
        const QLocale::FormatType types[] = {QLocale::ShortFormat, QLocale::LongFormat};
        auto make = [](const QString& format) { return Format{format, SeparatorsOf(format)}; };
        for (size_t i = 0; i < f.size(); ++i)
            f[i] = {make(Regional().dateTimeFormat(types[i])), make(Regional().dateFormat(types[i])),
                    make(Regional().timeFormat(types[i]))};
        return f;
    }();
    const QLocale& locale = Regional();
    const int blanks = Blanks(t);
    for (const Formats& format : formats) {
        if (HasSeparators(t, blanks, format.dateTime.separators)) {
            const QDateTime both = locale.toDateTime(t, format.dateTime.text);
            if (both.isValid())
                return static_cast<double>(both.toMSecsSinceEpoch());
        }
        if (HasSeparators(t, blanks, format.date.separators)) {
            const QDate date = locale.toDate(t, format.date.text);
            if (date.isValid())
                return static_cast<double>(QDateTime(date, QTime(0, 0)).toMSecsSinceEpoch());
        }
        if (HasSeparators(t, blanks, format.time.separators)) {
            const QTime time = locale.toTime(t, format.time.text);
            if (time.isValid())
                return static_cast<double>(time.msecsSinceStartOfDay());
        }
    }
    return std::nullopt;
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

qsizetype NextDigit(QStringView s, qsizetype from)
{
    for (qsizetype i = from; i < s.size(); ++i) {
        if (IsDigit(s[i]))
            return i;
    }
    return -1;
}

qsizetype RunEnd(QStringView s, qsizetype from)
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

int Sign(int c)
{
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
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
    return ComparePadded(a.lower, b.lower);
}

} // namespace

bool TimeToSeconds(const QString& text, qint64& seconds)
{
    seconds = 0;
    if (text.isEmpty())
        return false;
    // The parts from the last, at most three, without splitting the text: every cell of a sort asks.
    bool valid = false;
    qint64 total = 0;
    qint64 multiplier = 1;
    QStringView rest(text);
    for (int fromEnd = 0; fromEnd < 3; ++fromEnd) {
        const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
        const std::optional<double> value = ReadNumber(colon < 0 ? rest : rest.sliced(colon + 1));
        const bool hours = fromEnd == 2;
        if (value && *value >= 0 && (hours || *value < 60))
            valid = true;
        if (!valid)
            return false;
        if (!value)
            throw std::invalid_argument("time part is no number");
        total += app::RoundHalfEven(*value) * multiplier;
        multiplier *= 60;
        if (colon < 0)
            break;
        rest = rest.first(colon);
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
    const std::optional<double> rate = ReadNumber(QStringView(text).first(at));
    if (!rate || *rate <= 0 || *rate >= 214748364)
        return false;
    const QStringView mode = QStringView(text).sliced(at + separator.size());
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

int ComparePadded(QStringView x, QStringView y)
{
    // The walk of PadDigitRuns without building the padded texts: while both texts have the same text
    // before a digit run, the runs compare as numbers written to the same width.
    qsizetype p = 0, q = 0;
    for (;;) {
        const qsizetype dx = NextDigit(x, p);
        const qsizetype dy = NextDigit(y, q);
        if (dx < 0 || dy < 0 || dx - p != dy - q || x.sliced(p, dx - p) != y.sliced(q, dy - q))
            return Sign(x.sliced(p).compare(y.sliced(q), Qt::CaseSensitive));
        const qsizetype ex = RunEnd(x, dx);
        const qsizetype ey = RunEnd(y, dy);
        const qsizetype width = std::max(ex - dx, ey - dy);
        for (qsizetype i = 0; i < width; ++i) {
            const qsizetype ix = dx + i - (width - (ex - dx));
            const qsizetype iy = dy + i - (width - (ey - dy));
            const QChar cx = ix < dx ? QLatin1Char('0') : x[ix];
            const QChar cy = iy < dy ? QLatin1Char('0') : y[iy];
            if (cx != cy)
                return cx < cy ? -1 : 1;
        }
        p = ex;
        q = ey;
    }
}

int TieBreakColumn(int sortColumn, int depth)
{
    if (sortColumn < 0 || sortColumn >= ColumnCount || depth < 0 || depth >= ColumnCount)
        return -1;
    return TieBreakTable[static_cast<size_t>(sortColumn)][static_cast<size_t>(depth)];
}

bool MayFitFormat(QStringView text, const QString& format)
{
    return HasSeparators(text, Blanks(text), SeparatorsOf(format));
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
    // A column's cells are read when a comparison first reaches it, each distinct text once: most
    // sorts are decided by their first column, and the others repeat few values.
    std::array<std::vector<Cell>, ColumnCount> distinct;
    std::array<std::vector<int>, ColumnCount> cellOf;
    auto column = [&](size_t c) -> const std::vector<int>& {
        std::vector<int>& of = cellOf[c];
        if (of.empty() && !rows.empty()) {
            static const QString empty;
            // File names do not repeat within a folder: looking for repeats of them would cost more than
            // it spares. A text read twice still compares equal to itself.
            const bool repeats = c != 0;
            QHash<QString, int> seen;
            if (repeats)
                seen.reserve(static_cast<qsizetype>(rows.size()));
            std::vector<const QString*> texts;
            of.resize(rows.size());
            for (size_t r = 0; r < rows.size(); ++r) {
                const QString& text = c < rows[r].size() ? rows[r][c] : empty;
                const auto found = repeats ? seen.constFind(text) : seen.cend();
                if (found != seen.cend()) {
                    of[r] = *found;
                } else {
                    of[r] = static_cast<int>(texts.size());
                    if (repeats)
                        seen.insert(text, of[r]);
                    texts.push_back(&text);
                }
            }
            distinct[c].reserve(texts.size());
            for (const QString* text : texts)
                distinct[c].push_back(MakeCell(*text));
        }
        return of;
    };
    // Each pair is read by its own cells, so this is no strict weak order: a merge sort stays within the
    // range whatever the answers.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int depth = 0; depth < ColumnCount; ++depth) {
            const auto k = static_cast<size_t>(TieBreakColumn(sortColumn, depth));
            const std::vector<int>& of = column(k);
            const int x = of[static_cast<size_t>(a)];
            const int y = of[static_cast<size_t>(b)];
            if (x == y)
                continue; // the same text
            const int c = CompareCells(distinct[k][static_cast<size_t>(x)], distinct[k][static_cast<size_t>(y)]);
            if (c != 0)
                return ascending ? c < 0 : c > 0;
        }
        return false;
    });
    return order;
}

} // namespace mLVSort
