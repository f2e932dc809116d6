// CD database text made safe for labels and file names, and the disc id check.
#include "app/CdText.h"

#include <gtest/gtest.h>

using app::FilterBadChars;
using app::FilterForm;

TEST(CdText, FilterBadCharsLongAndShortForms)
{
    struct Case {
        QString in;
        QString longForm;
        QString shortForm;
    };
    const Case cases[] = {
        {QStringLiteral("Song Title. (Live)"), QStringLiteral("Song Title  Live"), QStringLiteral("Song Title (Live)")},
        {QStringLiteral("Artist / Song"), QStringLiteral("Artist - Song"), QStringLiteral("Artist - Song")},
        {QStringLiteral("a:b;c?d<e>f*g\"h|i\\j"), QStringLiteral("a b c d e f g h i j"),
         QStringLiteral("a b c d e f g h i j")},
        {QStringLiteral(" [x]{y} "), QStringLiteral("x  y"), QStringLiteral(" [x]{y} ")},
        {QStringLiteral(".."), QString(), QString()},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("--etc-passwd"), QStringLiteral("--etc-passwd")},
        {QStringLiteral(".hidden"), QStringLiteral("hidden"), QStringLiteral("hidden")},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b\tc\r\nd") + QChar(0x7f), QStringLiteral("abcd"),
         QStringLiteral("abcd")},
        {QStringLiteral("a\u202Eb\u2066c\u200Fd\u061C\u2069"), QStringLiteral("abcd"), QStringLiteral("abcd")},
        {QStringLiteral("Ünïcödé – ok"), QStringLiteral("Ünïcödé – ok"), QStringLiteral("Ünïcödé – ok")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilterBadChars(c.in, FilterForm::Long), c.longForm) << c.in.toStdString();
        EXPECT_EQ(FilterBadChars(c.in, FilterForm::Short), c.shortForm) << c.in.toStdString();
    }
}

TEST(CdText, FilteredNamesFitAFileName)
{
    EXPECT_EQ(FilterBadChars(QString(300, QLatin1Char('x'))).size(), 255);
    // Two-byte letters are never cut in half.
    const QString wide = FilterBadChars(QString(300, QChar(0x00e9)));
    EXPECT_EQ(wide.size(), 127);
    EXPECT_LE(wide.toUtf8().size(), 255);
    const QString emoji = FilterBadChars(QString(100, QChar(0xd83c)).replace(QChar(0xd83c), QStringLiteral("🎵")));
    EXPECT_LE(emoji.toUtf8().size(), 255);
    EXPECT_EQ(emoji.toUtf8().size() % 4, 0);
    EXPECT_EQ(FilterBadChars(QStringLiteral("x") + QChar(0xd800)), QStringLiteral("x")) << "a lone surrogate";
}

TEST(CdText, DiscIdsAreEightHexDigits)
{
    EXPECT_TRUE(app::IsDiscId(QStringLiteral("1102bf03")));
    EXPECT_TRUE(app::IsDiscId(QStringLiteral("ABCDEF09")));
    for (const char* bad : {"", "1102bf0", "1102bf033", "../x.txt", "1102bg03", "1102 f03"})
        EXPECT_FALSE(app::IsDiscId(QString::fromLatin1(bad))) << bad;
    EXPECT_FALSE(app::IsDiscId(QStringLiteral("١١٠٢bf03"))) << "other digits";
}
