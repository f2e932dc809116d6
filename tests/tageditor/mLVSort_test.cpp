/*
 * Checks how list rows are put in order: the readers that turn cells into numbers, the padding of
 * digit runs, and the sort built on them. Make turns short text lines into full rows, and Names
 * runs SortRows and translates the returned indexes into first cells, so an expected order can be
 * written as a list of letters. Two tests use random input from fixed seeds, which makes a failure
 * repeatable. The last two deal with regional dates: that they sort by date and not by text, and
 * that the quick format check does not turn away what Qt can parse.
 */
#include "tageditor/mLVSort.h"

#include <QDateTime>
#include <QLocale>
#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

using Rows = std::vector<std::vector<QString>>;

// Rows from "cell|cell|..." lines; missing cells are empty.
Rows Make(std::initializer_list<const char*> lines)
{
    Rows rows;
    for (const char* line : lines) {
        std::vector<QString> row;
        // Empty parts are kept by split, so the number of bars gives the column: in
        // "a||||||||1:00:00" eight of them put the time in column 8.
        for (const QString& cell : QString::fromUtf8(line).split(QLatin1Char('|')))
            row.push_back(cell);
        // Fills short lines up with empty cells, so that each row has a cell for every column a
        // sort or a tie may look at.
        row.resize(mLVSort::ColumnCount);
        rows.push_back(row);
    }
    return rows;
}

// The rows' first cells in sorted order.
QStringList Names(const Rows& rows, int column, bool ascending)
{
    QStringList names;
    // SortRows returns row indexes and leaves the rows where they are.
    for (int index : mLVSort::SortRows(rows, column, ascending))
        names << rows[static_cast<size_t>(index)][0];
    return names;
}

} // namespace

TEST(mLVSort, TimeToSecondsReadsUpToThreeParts)
{
    // Parts count from the right, and no more than three of them: "1:2:3:4" drops the 1 and gives
    // 2 * 3600 + 3 * 60 + 4 = 7384. "1.5" rounds to 2. A lone "75" is refused, while "75:30" is
    // taken as 75 * 60 + 30 = 4530.
    const struct {
        const char* text;
        bool accepted;
        qint64 seconds;
    } cases[] = {
        {"3:05", true, 185}, {"1:02:03", true, 3723}, {"1:2:3:4", true, 7384}, {"45", true, 45},
        {"1.5", true, 2},    {"75", false, 0},        {"-5", false, 0},        {"75:30", true, 4530},
        {"", false, 0},      {"abc", false, 0},       {"3:", false, 0},
    };
    for (const auto& c : cases) {
        // Starts at -1 so that a refused text is seen to set the result to 0, not to leave it
        // untouched.
        qint64 seconds = -1;
        EXPECT_EQ(mLVSort::TimeToSeconds(QString::fromLatin1(c.text), seconds), c.accepted) << c.text;
        EXPECT_EQ(seconds, c.seconds) << c.text;
    }
    qint64 seconds = 0;
    // A bad part next to a colon throws, unlike "abc" above, which has no colon and is just
    // refused. Callers have to be ready for both.
    EXPECT_THROW(mLVSort::TimeToSeconds(QStringLiteral("Intro:05"), seconds), std::invalid_argument);
}

TEST(mLVSort, BitRateValueAndPaddedDigitRuns)
{
    // The value is ten times the rate, plus one for VBR: 1280 and 1281. At equal rates CBR
    // therefore sorts just before VBR, and both stay below the next higher rate. The wording must
    // match exactly, including case and the blank before "kbps".
    const struct {
        const char* text;
        bool accepted;
        qint64 value;
    } rates[] = {
        {"128 kbps CBR", true, 1280}, {"128 kbps VBR", true, 1281},     {"128 kbps ABR", false, 0},
        {"128 kbps vbr", false, 0},   {"128kbps CBR", false, 0},        {"0 kbps CBR", false, 0},
        {"x kbps CBR", false, 0},     {"214748364 kbps CBR", false, 0},
    };
    for (const auto& r : rates) {
        qint64 value = -1;
        EXPECT_EQ(mLVSort::BitRateValue(QString::fromLatin1(r.text), value), r.accepted) << r.text;
        EXPECT_EQ(value, r.value) << r.text;
    }
    // Each row holds two texts and what they become. The shorter of two facing digit runs gets
    // leading zeros up to the length of the other, so 9 against 10 becomes 09. Runs face each
    // other only while the text before them is the same; equal runs such as the 1 in "cd1" are
    // passed and the search goes on.
    const struct {
        const char *x, *y, *px, *py;
    } pads[] = {
        {"track 9", "track 10", "track 09", "track 10"},
        {"a007", "a12", "a007", "a012"},
        {"cd1 part 3", "cd1 part 12", "cd1 part 03", "cd1 part 12"},
        {"9b", "10", "09b", "10"},
        {"a9", "b10", "a9", "b10"},   // different text before the runs
        {"x 9", "x10", "x 9", "x10"}, // runs at different places
    };
    for (const auto& p : pads) {
        QString x = QString::fromLatin1(p.x), y = QString::fromLatin1(p.y);
        mLVSort::PadDigitRuns(x, y);
        EXPECT_EQ(x, QString::fromLatin1(p.px)) << p.x << " / " << p.y;
        EXPECT_EQ(y, QString::fromLatin1(p.py)) << p.x << " / " << p.y;
    }
    EXPECT_EQ(mLVSort::TieBreakColumn(10, 1), 3);
    EXPECT_EQ(mLVSort::TieBreakColumn(8, 10), 9);
    // Columns run from 0 to 10, so 11 is none of them and has no column to break a tie: -1.
    EXPECT_EQ(mLVSort::TieBreakColumn(11, 0), -1);
}

TEST(mLVSort, PaddedCompareAgreesWithComparingThePaddedTexts)
{
    QRandomGenerator random(1217);
    // Few different characters and at most six of them make equal beginnings, leading zeros and
    // facing digit runs frequent. bounded(7) also yields 0, so empty texts take part.
    const QString alphabet = QStringLiteral("a0 19b.");
    auto text = [&] {
        QString s;
        for (int n = random.bounded(7); n > 0; --n)
            s += alphabet[random.bounded(static_cast<int>(alphabet.size()))];
        return s;
    };
    // A comparison promises only the sign of its result, so the two are reduced to -1, 0 or 1
    // before they are compared.
    auto sign = [](int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); };
    for (int i = 0; i < 20000; ++i) {
        const QString x = text(), y = text();
        // PadDigitRuns changes its arguments, so it works on copies and ComparePadded still gets
        // the original texts.
        QString px = x, py = y;
        mLVSort::PadDigitRuns(px, py);
        ASSERT_EQ(sign(mLVSort::ComparePadded(x, y)), sign(QString::compare(px, py))) << x.toStdString() << " / "
                                                                                       << y.toStdString();
    }
}

TEST(mLVSort, ListOrders)
{
    // Filename|Title|Artist|Album|Genre|Track|Total|Year|Duration|Bit Rate|Comments
    const Rows durations = Make({"a||||||||1:00:00", "b||||||||9:59", "c||||||||12:00", "d||||||||3:05", "e"});
    // Ordered by seconds: empty, 185, 599, 720, 3600. As plain text "12:00" would come before
    // "3:05" and "9:59".
    EXPECT_EQ(Names(durations, 8, true), QStringList({"e", "d", "b", "c", "a"}));
    EXPECT_EQ(Names(durations, 8, false), QStringList({"a", "c", "b", "d", "e"}));

    const Rows rates = Make({"a|||||||||160 kbps CBR", "b|||||||||128 kbps VBR", "c|||||||||128 kbps CBR"});
    EXPECT_EQ(Names(rates, 9, true), QStringList({"c", "b", "a"}));

    const Rows titles = Make({"a|Track 10", "b|Track 9", "c|10", "d|9b", "e|"});
    // "9b" comes before "10" because it is compared as "09b", and "Track 9" before "Track 10" for
    // the same reason.
    EXPECT_EQ(Names(titles, 1, true), QStringList({"e", "d", "c", "b", "a"}));

    // Song and song are equal in the title; the artist decides.
    const Rows equalTitles = Make({"a|Song|Zed", "b|song|Abe"});
    EXPECT_EQ(Names(equalTitles, 1, true), QStringList({"b", "a"}));
    // The direction applies to the deciding column too: descending puts Zed before Abe although
    // the titles are equal.
    EXPECT_EQ(Names(equalTitles, 1, false), QStringList({"a", "b"}));

    const Rows years = Make({"a|||||||2004", "b|||||||1999", "c|||||||1.5"});
    EXPECT_EQ(Names(years, 7, true), QStringList({"c", "b", "a"}));

    // Rows equal in every column keep their order; a time part that is no number counts as equal.
    const Rows same = Make({"x|t", "x|t", "x|t"});
    // Descending as well, so the order cannot be made by sorting upwards and reversing the result:
    // that would give 2, 1, 0.
    EXPECT_EQ(mLVSort::SortRows(same, 1, false), std::vector<int>({0, 1, 2}));
    // TimeToSeconds throws for "Intro:05"; the exception must not leave SortRows.
    const Rows broken = Make({"b|Intro:05", "a|1:05"});
    EXPECT_EQ(Names(broken, 1, true), QStringList({"a", "b"})); // ties on the title, the file name decides
    // Column 11 does not exist, so nothing is compared and the rows stay as given.
    EXPECT_EQ(Names(Make({"b", "a"}), 11, true), QStringList({"b", "a"}));
}

TEST(mLVSort, RandomMixedRowsGiveAPermutation)
{
    QRandomGenerator random(20261217);
    // Mixes kinds of text that do not compare consistently: "Intro:05" may tie with both "3:05"
    // and "75:30", though these two differ. std::sort has undefined behaviour with such a
    // comparison, so SortRows has to cope with it without losing a row.
    const QStringList pool = {"",     "3:05", "Intro:05", "128 kbps VBR", "9b",      "10",       "1.5",     "Song",
                              "song", "2004", "75:30",    "-5",           "track 9", "track 10", "1:2:3:4", "x"};
    Rows rows(2000);
    for (auto& row : rows) {
        for (int c = 0; c < mLVSort::ColumnCount; ++c)
            row.push_back(pool[random.bounded(static_cast<int>(pool.size()))]);
    }
    for (int column = 0; column < mLVSort::ColumnCount; ++column) {
        for (bool ascending : {true, false}) {
            std::vector<int> order = mLVSort::SortRows(rows, column, ascending);
            ASSERT_EQ(order.size(), rows.size());
            // Sorted again, the indexes must read 0, 1, 2 and so on; a lost or doubled row breaks
            // that sequence.
            std::sort(order.begin(), order.end());
            for (size_t i = 0; i < order.size(); ++i)
                ASSERT_EQ(order[i], static_cast<int>(i));
        }
    }
}

TEST(mLVSort, RegionalDatesSortAsDates)
{
    // Two dates in the user's short form whose texts order the other way round.
    const QLocale locale = QLocale::system();
    const QDate dates[] = {{2003, 2, 10}, {2004, 1, 5}, {1999, 12, 31}, {2010, 11, 2}, {2021, 3, 9}};
    for (const QDate& early : dates) {
        for (const QDate& late : dates) {
            if (early >= late)
                continue;
            const QString x = locale.toString(early, QLocale::ShortFormat);
            const QString y = locale.toString(late, QLocale::ShortFormat);
            // Only a pair whose texts order the wrong way is of use. With month first, "2/10/03"
            // is the earlier date but the later text, so a sort by text would fail below.
            if (mLVSort::ComparePadded(x.toLower(), y.toLower()) <= 0)
                continue;
            // The later date goes in first, so rows left in their given order would not pass.
            const Rows rows = {{QStringLiteral("b"), y}, {QStringLiteral("a"), x}};
            EXPECT_EQ(Names(rows, 1, true), QStringList({"a", "b"})) << x.toStdString() << " / " << y.toStdString();
            EXPECT_EQ(Names(rows, 1, false), QStringList({"b", "a"}));
            return;
        }
    }
    // Reached where the short form puts year, month and day in that order with fixed widths, as
    // dates and texts then agree.
    GTEST_SKIP() << "the regional short dates order as their texts do";
}

TEST(mLVSort, FormatCheckNeverRefusesWhatTheRegionalParseReads)
{
    // The six date and time forms of locales of many scripts and habits, written out and then bent (case,
    // blanks dropped, doubled or swapped for other blanks, a separator dropped): whatever Qt still reads,
    // the check must let through. (Not every locale: Qt's own parse overruns its buffer on some, such as
    // naq_NA's long form.)
    const QDateTime moment(QDate(2003, 11, 9), QTime(17, 5, 3));
    // Counts the texts Qt did read. Without the check on it at the end, the loop could pass
    // without having tested anything.
    int read = 0;
    for (const char* name :
         {"C",     "en_US", "en_GB", "de_DE", "fr_FR", "es_ES", "pt_BR", "it_IT", "nl_NL", "sv_SE",
          "fi_FI", "pl_PL", "cs_CZ", "hu_HU", "ru_RU", "bg_BG", "uk_UA", "el_GR", "tr_TR", "ar_EG",
          "fa_IR", "he_IL", "hi_IN", "th_TH", "zh_CN", "zh_TW", "ja_JP", "ko_KR", "vi_VN", "my_MM"}) {
        const QLocale locale{QLatin1String(name)};
        for (QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
            const struct {
                QString format;
                QString text;
                std::function<bool(const QString&)> reads;
            } forms[] = {
                {locale.dateTimeFormat(type), locale.toString(moment, type),
                 [&](const QString& t) { return locale.toDateTime(t, locale.dateTimeFormat(type)).isValid(); }},
                {locale.dateFormat(type), locale.toString(moment.date(), type),
                 [&](const QString& t) { return locale.toDate(t, locale.dateFormat(type)).isValid(); }},
                {locale.timeFormat(type), locale.toString(moment.time(), type),
                 [&](const QString& t) { return locale.toTime(t, locale.timeFormat(type)).isValid(); }},
            };
            for (const auto& form : forms) {
                QString noBlanks = form.text, doubled = form.text, narrow = form.text, tabs = form.text;
                noBlanks.remove(QLatin1Char(' '));
                doubled.replace(QLatin1Char(' '), QStringLiteral("  "));
                // U+202F is the narrow no-break space, which some regional forms use in place of a
                // plain blank.
                narrow.replace(QLatin1Char(' '), QChar(0x202F));
                tabs.replace(QLatin1Char(' '), QLatin1Char('\t'));
                QStringList texts = {form.text, form.text.toUpper(), form.text.toLower(), noBlanks, doubled, narrow, tabs};
                for (qsizetype i = 0; i < form.text.size(); ++i) {
                    // Each variant lacks a single separator; the copy is cut, so the positions in
                    // the original stay right for the next round.
                    if (form.text[i].isPunct() || form.text[i].isSymbol())
                        texts << QString(form.text).remove(i, 1);
                }
                for (const QString& text : texts) {
                    // The rule runs one way. A text Qt cannot read may pass the check or not, but
                    // one it can read must pass, or a real date would be sorted as plain text.
                    if (!form.reads(text))
                        continue;
                    ++read;
                    ASSERT_TRUE(mLVSort::MayFitFormat(text, form.format))
                        << locale.name().toStdString() << " '" << form.format.toStdString() << "' '"
                        << text.toStdString() << "'";
                }
            }
        }
    }
    EXPECT_GT(read, 300);
    // File names and titles that no form of these locales reads are refused before the parse.
    for (const char* name : {"C", "en_US", "de_DE", "fr_FR"}) {
        const QLocale locale{QLatin1String(name)};
        for (QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
            for (const QString& format : {locale.dateTimeFormat(type), locale.dateFormat(type), locale.timeFormat(type)})
                EXPECT_FALSE(mLVSort::MayFitFormat(QStringLiteral("song00012.mp3"), format)) << name;
        }
    }
}
