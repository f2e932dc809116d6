/*
 * These tests pin the text and number helpers by exact input and output pairs. Val and
 * RoundHalfEven run over tables of cases, while the formatters, the search and the settings forms
 * are checked call by call. The settings checks cover both directions: how a number or flag is
 * written, then what the parsers accept and refuse. No test depends on another or on stored state.
 */
#include "app/RuntimeText.h"

#include <gtest/gtest.h>

using namespace app;

TEST(Val, TakesTheLongestLeadingNumber)
{
    // Blanks inside a number are skipped, so "  12 34abc" reads as 1234. Reading stops at the
    // first character that can't continue the number: "1e" has no exponent digits and gives 1,
    // "12-3" gives 12. A leading zero doesn't mean octal, so "095" is 95; octal needs "&O", as in
    // "&O17" for 15.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"", 0},           {"abc", 0},        {"12", 12},           {"  12 34abc", 1234}, {"-4 ", -4},
        {" 1 ", 1},        {"3.5", 3.5},      {".5", 0.5},          {"1.5e2x", 150},      {"1e", 1},
        {"&HFF", 255},     {"&hff", 255},     {"&O17", 15},         {"12-3", 12},         {"+7", 7},
        {"128.0 BPM", 128}, {"1.2.3", 1.2},   {"\t5\r\n", 5},       {"-", 0},             {".", 0},
        {"095", 95},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.expected) << c.text;
    // A number too large for a double gives 0 in every radix, never infinity.
    for (const QString& huge : {QStringLiteral("&H") + QString(300, QLatin1Char('F')), QStringLiteral("1e999")})
        EXPECT_EQ(Val(huge), 0) << huge.left(8).toStdString();
}

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    // 0.5 and 2.5 go down while 1.5 and 3.5 go up, since a tie takes the even side; 2.5001 is no
    // tie and gives 3. A value beyond qint64, such as 1e300, is held at the largest qint64.
    const struct {
        double value;
        qint64 expected;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {2.5001, 3},
                 {37.6, 38}, {1e300, std::numeric_limits<qint64>::max()}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
}

TEST(Formatting, DigitsFixedAndTimes)
{
    EXPECT_EQ(FormatDigits(7, 3), QStringLiteral("007"));
    EXPECT_EQ(FormatDigits(127.6, 3), QStringLiteral("128"));
    // The width is a minimum: longer numbers keep all their digits.
    EXPECT_EQ(FormatDigits(1234, 3), QStringLiteral("1234"));
    EXPECT_EQ(FormatDigits(0, 2), QStringLiteral("00"));
    // The sign isn't counted in the width, so -7 still gets two digits.
    EXPECT_EQ(FormatDigits(-7, 2), QStringLiteral("-07"));
    // 2.25 is exact in binary, so this is a true tie, and it goes up to 2.3 where half-to-even
    // would give 2.2.
    EXPECT_EQ(FormatFixed(2.25, 1), QStringLiteral("2.3"));
    EXPECT_EQ(FormatFixed(127.64, 1), QStringLiteral("127.6"));
    EXPECT_EQ(FormatFixed(0, 1), QStringLiteral("0.0"));
    EXPECT_EQ(FormatHMS(3725), QStringLiteral("01:02:05"));
    EXPECT_EQ(FormatHMS(-3), QStringLiteral("00:00:00"));
    EXPECT_EQ(FormatMS(65), QStringLiteral("01:05"));
    // Minutes aren't carried into hours: 6005 is 100 * 60 + 5.
    EXPECT_EQ(FormatMS(6005), QStringLiteral("100:05"));
}

TEST(InStrNoCase, FindsIgnoringCase)
{
    EXPECT_EQ(InStrNoCase(QStringLiteral("Hello World"), QStringLiteral("world")), 7);
    // Positions count from 1, and 0 means not found. Starting at 2 passes over the match at 1, and
    // the result, 4, still counts from the start of the text.
    EXPECT_EQ(InStrNoCase(QStringLiteral("abcabc"), QStringLiteral("ABC"), 2), 4);
    EXPECT_EQ(InStrNoCase(QStringLiteral("abc"), QStringLiteral("x")), 0);
    EXPECT_EQ(InStrNoCase(QStringLiteral("abc"), QStringLiteral("a"), 9), 0);
    // An empty search text matches at the start position.
    EXPECT_EQ(InStrNoCase(QStringLiteral("abc"), QString()), 1);
}

TEST(SettingsForm, NumbersAndBooleans)
{
    // The first place holds a blank or the minus sign and a blank follows the number; a fraction
    // below one loses its leading zero, so 0.5 becomes " .5 ".
    EXPECT_EQ(SettingsNumber(qint64(1)), QStringLiteral(" 1 "));
    EXPECT_EQ(SettingsNumber(qint64(0)), QStringLiteral(" 0 "));
    EXPECT_EQ(SettingsNumber(qint64(-4)), QStringLiteral("-4 "));
    EXPECT_EQ(SettingsNumber(0.5), QStringLiteral(" .5 "));
    EXPECT_EQ(SettingsNumber(-1.25), QStringLiteral("-1.25 "));
    EXPECT_EQ(SettingsNumber(2.0), QStringLiteral(" 2 "));
    EXPECT_EQ(SettingsBool(true), QStringLiteral("True"));
    EXPECT_EQ(SettingsBool(false), QStringLiteral("False"));

    qint64 i = 0;
    EXPECT_TRUE(ParseSettingsInt(QStringLiteral(" 12 "), i));
    EXPECT_EQ(i, 12);
    EXPECT_FALSE(ParseSettingsInt(QStringLiteral("x"), i));
    EXPECT_FALSE(ParseSettingsInt(QString(), i));
    double d = 0;
    // A comma is taken as the decimal point too.
    EXPECT_TRUE(ParseSettingsDouble(QStringLiteral("2,4"), d));
    EXPECT_DOUBLE_EQ(d, 2.4);
    EXPECT_TRUE(ParseSettingsDouble(QStringLiteral(" .5 "), d));
    EXPECT_DOUBLE_EQ(d, 0.5);
    bool b = false;
    EXPECT_TRUE(ParseSettingsBool(QStringLiteral("true"), b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(ParseSettingsBool(QStringLiteral(" 0 "), b));
    EXPECT_FALSE(b);
    EXPECT_FALSE(ParseSettingsBool(QStringLiteral("maybe"), b));
}
