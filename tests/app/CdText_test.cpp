// CD database text made safe for labels and file names, and the disc id check.
#include "app/CdText.h"

#include <QSaveFile>
#include <QTemporaryDir>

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

TEST(CdText, SafeFileNamesAreOneNameThatFitsWithItsExtension)
{
    const QString title300 = QString(300, QLatin1Char('t'));
    const QString e = QString(QChar(0x00e9));
    const QString note = QStringLiteral("🎵");
    const struct {
        QString text;
        QString tail;
        QString name;
    } cases[] = {
        {"01 Song", ".wav", "01 Song"},
        {"AC/DC \\ Live", ".mp3", "AC-DC - Live"},
        // A 300-character CD title: cut, and its extension kept.
        {"01 " + title300, ".wav", "01 " + QString(237, QLatin1Char('t'))},
        {title300, "_MP3_BACK.wav", QString(231, QLatin1Char('t'))},
        // Two-byte and four-byte characters are never cut in half.
        {e.repeated(300), ".mp3", e.repeated(120)},
        {"x" + note.repeated(100), ".mp3", "x" + note.repeated(59)},
        // A cut that ends on a blank does not leave it before the extension.
        {QString(239, QLatin1Char('a')) + "  b", ".mp3", QString(239, QLatin1Char('a'))},
        // Line breaks and direction marks go, wherever they are.
        {"Line\r\nbreak\tand\u2028", ".wav", "Linebreakand"},
        {"\u202Egnp.exe\u200F\u2066x\u2069\u061C", "", "gnp.exex"},
        // Dots alone, or nothing left: the fallback.
        {".", ".mp3", "Track"},
        {"..", ".mp3", "Track"},
        {" . . ", ".mp3", ". ."},
        {" ... ", ".mp3", "Track"},
        {"\n\u200E", ".wav", "Track"},
        {"a.", ".mp3", "a."},
    };
    for (const auto& c : cases) {
        const QString name = app::SafeFileName(c.text, QStringLiteral("Track"), c.tail);
        EXPECT_EQ(name, c.name) << c.text.toStdString();
        EXPECT_LE((name + c.tail).toUtf8().size(), app::MaxSafeNameBytes) << c.text.toStdString();
    }
    EXPECT_EQ(app::SafeFileName(QStringLiteral("/"), QString()), QStringLiteral("-"));
    // Split titles keep the blanks the user typed at their ends.
    EXPECT_EQ(
        app::SafeFileName(QStringLiteral(" Intro\n "), QString(), QStringLiteral(".MP3"), app::NameBlanks::AsTyped),
        QStringLiteral(" Intro "));
    EXPECT_EQ(app::SafeFileName(QStringLiteral(".."), QString(), QStringLiteral(".mp3")), QString());

    // The longest name is saved over again: the temporary of a save beside it fits as well.
    QTemporaryDir folder;
    const QString path =
        folder.path() + "/" + app::SafeFileName(title300, QStringLiteral("Track"), QStringLiteral(".wav")) + ".wav";
    for (const char* content : {"first", "second"}) {
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        EXPECT_TRUE(file.commit()) << content;
    }
}

TEST(CdText, DiscIdsAreEightHexDigits)
{
    EXPECT_TRUE(app::IsDiscId(QStringLiteral("1102bf03")));
    EXPECT_TRUE(app::IsDiscId(QStringLiteral("ABCDEF09")));
    for (const char* bad : {"", "1102bf0", "1102bf033", "../x.txt", "1102bg03", "1102 f03"})
        EXPECT_FALSE(app::IsDiscId(QString::fromLatin1(bad))) << bad;
    EXPECT_FALSE(app::IsDiscId(QStringLiteral("١١٠٢bf03"))) << "other digits";
}
