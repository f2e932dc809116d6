// AEConfig.dat: the exact lines written from the defaults, and what a read takes from short, odd and
// hostile files.
#include "common/Fixtures.h"
#include "editor/EditorConfig.h"
#include "editor/EditorState.h"
#include "editor/EncoderSettings.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace editor;

namespace {

// Resets the shared settings that ReadEditorConfig fills and WriteEditorConfig writes out. They
// outlive a single test or table row, so without this call a value read earlier could make a later
// check pass or fail wrongly. Tests set their own special values after the call, because it would
// overwrite them.
void ProgramStartValues()
{
    SetMP3Defaults();
    SetWMADefaults();
    SetAACDefaults();
    SetWAVDefaults();
    EditorAutoStopMinutes = EditorAutoStopSeconds = EditorAutoStopOn = 0;
    EditorSettingsFolder.clear();
    EditorMidiFolder.clear();
    EditorCarriedValue52 = 0;
}

// Lines 1..n of a file made from `lines`, CR LF.
QString FileOf(const QString& name, const QStringList& lines)
{
    const QString path = fixtures::TempPath(name);
    // The join puts CR LF only between the lines, so one more is added to end the last: {"a", "b"}
    // becomes "a\r\nb\r\n". An empty list is handled apart, since the same expression would give
    // one blank line instead of a file of zero bytes.
    fixtures::WriteFile(path, lines.isEmpty() ? QByteArray() : (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return path;
}

QStringList DefaultLines()
{
    return {
        QStringLiteral(" 0 "), QStringLiteral(" 0 "), QStringLiteral("True"), QStringLiteral("False"),
        QStringLiteral("/work"), QStringLiteral("True"), QStringLiteral("True"), QStringLiteral("True"),
        QStringLiteral(" 1 "), QStringLiteral(" 1 "), QStringLiteral("True"), QStringLiteral("True"),
        QStringLiteral("True"), QStringLiteral("True"), QStringLiteral("True"), QStringLiteral("True"),
        // 17..27: the colours, the five presets among the control's zeros
        QStringLiteral(" 65280 "), QStringLiteral(" 65280 "), QStringLiteral(" 32768 "), QStringLiteral(" 12648447 "),
        QStringLiteral(" 0 "), QStringLiteral(" 0 "), QStringLiteral(" 0 "), QStringLiteral(" 0 "),
        QStringLiteral(" 5592405 "), QStringLiteral(" 0 "), QStringLiteral(" 0 "),
        // 28..37: bare slider digits
        QStringLiteral("25"), QStringLiteral("25"), QStringLiteral("30"), QStringLiteral("150"), QStringLiteral("100"),
        QStringLiteral("0"), QStringLiteral("98"), QStringLiteral("120"), QStringLiteral("50"), QStringLiteral("50"),
        QStringLiteral("-5 "), QStringLiteral(" 5 "), QStringLiteral(" 0 "), QStringLiteral("/music/a, b/"),
        QString(), QString(), QStringLiteral(" 0 "), QStringLiteral(" 1 "), QStringLiteral(" 1 "), QString(),
        QStringLiteral(" 128 "), QStringLiteral(" 1 "), QStringLiteral(" 1 "), QString(), QStringLiteral(" 0 "),
        QStringLiteral(" 1 "), QStringLiteral(" 1 "),
        // 55..61 AAC, 62..68 MP3, 69..75 WMA, 76..79 WAV
        QStringLiteral(" 100 "), QStringLiteral(" 128 "), QStringLiteral(" 44100 "), QStringLiteral(" 16 "),
        QStringLiteral(" 2 "), QStringLiteral(" 0 "), QStringLiteral(" 0 "), QStringLiteral(" 44100 "),
        QStringLiteral(" 16 "), QStringLiteral(" 2 "), QStringLiteral(" 128000 "), QStringLiteral(" 1 "),
        QStringLiteral(" 1 "), QStringLiteral(" 0 "), QStringLiteral(" 1 "), QStringLiteral(" 44100 "),
        QStringLiteral(" 16 "), QStringLiteral(" 2 "), QStringLiteral(" 90 "), QStringLiteral(" 128000 "),
        QStringLiteral(" 0 "), QStringLiteral(" 44100 "), QStringLiteral(" 16 "), QStringLiteral(" 2 "),
        QStringLiteral(" 0 "),
    };
}

} // namespace

TEST(EditorConfig, DefaultsWriteTheExact79Lines)
{
    ProgramStartValues();
    EditorControlValues c;
    QString folder;
    EXPECT_FALSE(ReadEditorConfig(fixtures::TempPath(QStringLiteral("none.dat")), c, folder));
    c.WorkFolder = QStringLiteral("/work");
    // A negative and a positive number show both forms of the number text: -5 is written as "-5 ",
    // its sign taking the place of the leading space, while 5 becomes " 5 ".
    EditorAutoStopMinutes = -5;
    EditorAutoStopSeconds = 5;
    const QString path = fixtures::TempPath(QStringLiteral("AEConfig.dat"));
    ASSERT_TRUE(WriteEditorConfig(path, c, QStringLiteral("/music/a, b/")));
    const QStringList expected = DefaultLines();
    // Checks the table itself first, so a line dropped from it is reported as a wrong count and
    // not as a long mismatch of bytes.
    ASSERT_EQ(expected.size(), 79);
    // Compares raw bytes, so the spaces around numbers, the blank lines and the CR LF after the
    // last line all count.
    EXPECT_EQ(fixtures::ReadFile(path), (expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());

    // and the file reads back to the same values, the comma folder whole
    ProgramStartValues();
    // The shared values have just been reset, which put the minutes back to 0, so the -5 expected
    // below can come only from the file.
    EditorControlValues back;
    QString readFolder;
    ASSERT_TRUE(ReadEditorConfig(path, back, readFolder));
    EXPECT_EQ(readFolder, QStringLiteral("/music/a, b/"));
    EXPECT_EQ(EditorAutoStopMinutes, -5);
    EXPECT_EQ(back.Colors, c.Colors);
    EXPECT_EQ(back.Sliders, c.Sliders);
    EXPECT_EQ(EditorWMAQuality, 90);
}

// Each row builds a file, reads it over fresh start values and then checks the result. The rows
// cover files that stop early, single changed lines and values that can't be used; a missing file
// is handled after the loop, because FileOf always writes one.
TEST(EditorConfig, ReadTakesOnlyTheLinesThereAndValidValues)
{
    struct Case {
        const char* name;
        QStringList lines;
        bool exists;
        // Receives the control values that were read, while settings held in globals are checked
        // directly inside the lambda.
        std::function<void(const EditorControlValues&)> check;
    };
    // Cuts the default lines to the first keep, then replaces some of them. The numbers are file
    // lines counted from 1, so {17, " 255 "} changes element 16; a changed line must not be above
    // keep, or the index would fall outside the list.
    auto with = [](std::initializer_list<std::pair<int, const char*>> changes, int keep = 79) {
        QStringList lines = DefaultLines().mid(0, keep);
        for (const auto& [line, text] : changes)
            lines[line - 1] = QString::fromLatin1(text);
        return lines;
    };
    // Never passed to a read, so it keeps the values a new object starts with and serves as the
    // reference for the empty file.
    EditorControlValues designed;
    const Case cases[] = {
        {"empty", {}, true,
         [&](const EditorControlValues& c) {
             EXPECT_EQ(c.Sliders, designed.Sliders);
             EXPECT_EQ(EditorAACUseOriginal, 0); // the after-reading steps run for an empty file
         }},
        {"16 lines", with({{1, " 3 "}, {9, " 2 "}}, 16), true,
         [](const EditorControlValues& c) {
             // The padded numbers lose their spaces, " 3 " giving 3. The file ends just before the
             // colours, so these and the sliders must still hold their presets.
             EXPECT_EQ(c.OutputDeviceIndex, 3);
             EXPECT_EQ(c.HorizontalScaleUnit, 2);
             EXPECT_EQ(c.Colors[0], 65280u);
             EXPECT_EQ(c.Sliders[SliderAmpDec], 25);
         }},
        {"17 lines", with({{17, " 255 "}}, 17), true,
         [](const EditorControlValues& c) {
             EXPECT_EQ(c.Colors[0], 255u);
             EXPECT_EQ(c.Colors[1], 65280u);
         }},
        {"use original back to 0", with({{60, " 1 "}, {75, " 1 "}, {68, " 1 "}}), true,
         [](const EditorControlValues&) {
             // All three switches are 1 in the file, but only the MP3 one survives the read; those
             // for AAC and WMA are cleared afterwards whatever the file says.
             EXPECT_EQ(EditorAACUseOriginal, 0);
             EXPECT_EQ(EditorWMAUseOriginal, 0);
             EXPECT_EQ(EditorMP3UseOriginal, 1);
         }},
        {"line 44 on", with({{44, " 1 "}}), true,
         [](const EditorControlValues& c) { EXPECT_TRUE(c.SaveExtraInfo); }},
        {"line 44 off", with({{44, " 0 "}}), true,
         [](const EditorControlValues& c) { EXPECT_FALSE(c.SaveExtraInfo); }},
        {"7 and 8 differ", with({{7, "True"}, {8, "False"}}), true,
         [](const EditorControlValues& c) { EXPECT_FALSE(c.HorizontalScaleEnabled); }},
        {"garbage and out of range kept", with({{29, "abc"}, {31, "5000"}, {66, " 70000 "}, {73, "x"}, {17, "-1"},
                                                {43, "text"}, {47, "text"}, {57, " 22050 "}}),
         true,
         [](const EditorControlValues& c) {
             EXPECT_EQ(c.Sliders[SliderAmpInc], 25);
             EXPECT_EQ(c.Sliders[SliderEchoDelay], 150);
             EXPECT_EQ(EditorMP3Mode, 1);
             EXPECT_EQ(EditorWMAQuality, 90);
             EXPECT_EQ(c.Colors[0], 65280u);
             EXPECT_EQ(EditorAACFrequency, 22050); // later lines keep their places
         }},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        ProgramStartValues();
        // Set to 1 after the reset so that the clearing done at the end of a read can be seen;
        // starting from 0 would prove nothing.
        EditorAACUseOriginal = 1;
        EditorControlValues c;
        c.SaveExtraInfo = false;
        QString folder;
        EXPECT_EQ(ReadEditorConfig(FileOf(QString::fromLatin1(t.name), t.lines), c, folder), t.exists);
        t.check(c);
    }

    // a missing file: the presets and switches only, nothing after reading
    ProgramStartValues();
    // Both values are chosen to tell two parts of the read apart: the format question must go from
    // 0 to 1 with the presets, while the AAC switch must stay 1 because the closing steps are
    // skipped. With the empty file above, which does exist, that switch ends at 0.
    EditorAACUseOriginal = 1;
    EditorAskFormat = 0;
    EditorControlValues c;
    QString folder = QStringLiteral("kept");
    EXPECT_FALSE(ReadEditorConfig(fixtures::TempPath(QStringLiteral("missing.dat")), c, folder));
    EXPECT_EQ(EditorAskFormat, 1);
    EXPECT_EQ(EditorAACUseOriginal, 1);
    EXPECT_EQ(c.Colors[8], 5592405u);
    EXPECT_EQ(folder, QStringLiteral("kept"));
}

// The target path runs through a plain file as if it were a folder, so it can't be opened for
// writing. The write must report this by returning false, and the file in the way must keep its
// content.
TEST(EditorConfig, AWriteThatCannotBeMadeSaysSoAndTouchesNothing)
{
    ProgramStartValues();
    EditorControlValues c;
    const QString blocked = fixtures::TempPath(QStringLiteral("not-a-folder"));
    ASSERT_TRUE(fixtures::WriteFile(blocked, "old"));
    EXPECT_FALSE(WriteEditorConfig(blocked + QStringLiteral("/AEConfig.dat"), c, QString()));
    EXPECT_EQ(fixtures::ReadFile(blocked), QByteArray("old"));
}
