/*
 * Checks how the player's small settings files are written and read back, comparing both the bytes
 * on disk and the values that return. The settings live partly in variables shared by the whole
 * program and partly in a PlayerConfigForm, so a test sets both kinds before a write and clears or
 * presets them before a read; otherwise a value left from before could pass for one that was read.
 * Expected bytes come from literals or from a Python script. Other cases cover short, empty,
 * missing and malformed files, and text in the older Windows code page.
 */
#include "player/state/PlayerSettingsFiles.h"

#include "app/SharedState.h"
#include "common/Fixtures.h"
#include "player/deck/CueOffsetTable.h"
#include "player/playlist/PlayListSideFile.h"
#include "player/state/PlayerState.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <variant>

using namespace player;

namespace {

// One line of PlayerConfig.dat as the test sees it: where the value lives and a value to store there.
struct Line {
    // Pointer and value must be of the same kind, an int* with an int or a bool* with a bool.
    // store() picks the value by the pointer's type, and std::get throws std::bad_variant_access
    // when the two differ.
    std::variant<int*, QString*, bool*> target;
    std::variant<int, QString, bool> value;
};

// The 59 lines in the file's order, with distinct values of every kind (negatives, text with a comma and
// non-ASCII letters, both flag words).
std::vector<Line> fileLines(PlayerConfigForm& form)
{
    // The pointers aim at shared variables and into the caller's form, so the form must outlive
    // the returned table. The order matters because pythonWriter() emits the entries just as they
    // stand.
    std::vector<Line> lines = {
        {&EQOn, 1}, {&AutoPlay, 0}, {&AutoFade, 1}, {&form.BeatMatchOn, 1}, {&form.EQPresetIndex, 16}};
    // EQPresets is one flat array with EQPresetCount entries per band, so band 4 of the custom
    // preset sits at 4 * EQPresetCount + EQCustomPreset. With 5 entries before the bands and 36
    // after them, a total of 59 means 18 bands, whose values run from -9 to 8.
    for (int band = 0; band < EQBandCount; ++band)
        lines.push_back({&EQPresets[band * EQPresetCount + EQCustomPreset], band - 9});
    const std::vector<Line> rest = {
        {&DefaultMusicFolder, QStringLiteral("/home/dj/Music, Old/\u00c9t\u00e9 \u266b \"mix\"")},
        {&HideWizard, 1},
        {&form.StatsRange, 1},
        {&AutoClip, 1},
        {&NowPlayingView, 1},
        {&form.SavedWindowState, 2},
        {&ShowLyrics, 0},
        {&LyricsFontSize, 12},
        {&LyricsBold, 0},
        {&AutoFadeVolume, 73},
        {&ClipVolume, 41},
        {&EQBoost, 6},
        {&LyricsAutoScroll, 0},
        {&BigLyricsFontSize, 20},
        {&BigLyricsBold, 0},
        {&ClipListIndex, 3},
        {&CheckUpdates, 0},
        {&FadeInTime, 4500},
        {&FadeOutTime, 70000},
        {&FadeOutDelay, 250},
        {&FadeInDelay, 125},
        {&FadeButtonTime, 1800},
        {&FadeButtonStartOffset, 8},
        {&QuickFormatMP3, false},
        {&QuickFormatMP4, true},
        {&QuickFormatM4A, false},
        {&QuickFormatWMA, true},
        {&QuickFormatWAV, false},
        {&BPMMode, 1},
        {&SongEndAlert, 1},
        {&BeatMatchStartOffset, 40},
        {&SliderSoundLevel, 2},
        {&SliderSound, 0},
        {&EarlyStop, 1},
        {&EarlyStopCount, 7},
        {&BPMOrderFastest, 0},
    };
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

void store(const Line& line)
{
    // decltype(target) is the pointer type of the alternative in use, so for an int* the lambda
    // takes the int out of the value.
    std::visit([&](auto* target) { *target = std::get<std::remove_pointer_t<decltype(target)>>(line.value); },
               line.target);
}

// The same rules written by an independent writer: " 1 " and "-4 ", "True"/"False", text as it is, CR LF.
QByteArray pythonWriter(const std::vector<Line>& lines)
{
    // Each value travels as an object whose single key names its kind. A bare list would leave the
    // script to work out the kind, and in Python True also counts as an int.
    QJsonArray values;
    for (const Line& line : lines) {
        QJsonObject v;
        if (const int* n = std::get_if<int>(&line.value))
            v[QStringLiteral("n")] = *n;
        else if (const QString* t = std::get_if<QString>(&line.value))
            v[QStringLiteral("t")] = *t;
        else
            v[QStringLiteral("b")] = std::get<bool>(line.value);
        values.append(v);
    }
    const QString path = fixtures::TempPath(QStringLiteral("expected.dat"));
    // A raw string, so '\r\n' reaches Python as an escape and not as a real line break. A number
    // of 0 or more gets a space where the minus sign would stand: 73 becomes " 73 " and -9 becomes
    // "-9 ". Binary mode keeps Python from translating the line ends.
    const QString script = QStringLiteral(R"(
import json, sys
out = []
for v in json.loads(sys.argv[1]):
    if 'n' in v:
        n = v['n']
        out.append((' ' if n >= 0 else '') + str(n) + ' ')
    elif 't' in v:
        out.append(v['t'])
    else:
        out.append('True' if v['b'] else 'False')
open(sys.argv[2], 'wb').write(''.join(s + '\r\n' for s in out).encode('utf-8'))
)");
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void. If the script fails, the test is marked as failed here and the comparison still runs.
    EXPECT_EQ(
        fixtures::RunPython(script, {QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact)), path}),
        0);
    return fixtures::ReadFile(path);
}

// Sets numbers to 0, texts to empty and flags to false through the table's pointers; the values in
// the table play no part.
void resetAll(PlayerConfigForm& form)
{
    for (const Line& line : fileLines(form)) {
        std::visit([](auto* target) { *target = {}; }, line.target);
    }
}

} // namespace

// The first comparison fixes the format, the check after the read shows that each value returns to
// its own variable, and the second write shows that reading loses nothing that writing needs.
TEST(PlayerConfig, RoundTripOfAll59ValuesIsByteExactAgainstAnIndependentWriter)
{
    PlayerConfigForm form;
    const std::vector<Line> lines = fileLines(form);
    // The table and the program's own count must agree, so a setting added to only one of them
    // stops the test before the byte comparison.
    ASSERT_EQ(lines.size(), size_t(PlayerConfigValueCount));
    for (const Line& line : lines)
        store(line);
    const QString path = fixtures::TempPath(QStringLiteral("PlayerConfig.dat"));
    ASSERT_TRUE(WritePlayerConfig(path, form));
    const QByteArray written = fixtures::ReadFile(path);
    EXPECT_EQ(written, pythonWriter(lines));

    resetAll(form);
    ReadPlayerConfig(path, form);
    // The table is built afresh with the same constants, so resetAll() has not touched the
    // expected values.
    for (const Line& line : fileLines(form)) {
        std::visit(
            [&](auto* target) { EXPECT_EQ(*target, std::get<std::remove_pointer_t<decltype(target)>>(line.value)); },
            line.target);
    }
    const QString again = fixtures::TempPath(QStringLiteral("PlayerConfig2.dat"));
    ASSERT_TRUE(WritePlayerConfig(again, form));
    EXPECT_EQ(fixtures::ReadFile(again), written);
}

TEST(PlayerConfig, OddFilesKeepDefaultsWhereTheyHaveNoValidValue)
{
    const QString path = fixtures::TempPath(QStringLiteral("odd.dat"));
    struct Case {
        const char* name;
        QByteArray content;
        std::function<void(const PlayerConfigForm&)> check;
    };
    // Positions in the contents follow fileLines(): 1 to 5 are the switches and the preset index,
    // 6 to 23 the bands, 24 the music folder. The first case also mixes LF, CR LF and a lone CR,
    // each of which ends a line, so its ten values reach band 4.
    const std::vector<Case> cases = {
        {"ten lines set lines 1 to 10 only", " 1 \n 0 \r\n 0 \r 1 \n 3 \n 5 \n 5 \n 5 \n 5 \n 5 \n",
         [](const PlayerConfigForm& f) {
             EXPECT_EQ(EQOn, 1);
             EXPECT_EQ(AutoPlay, 0);
             EXPECT_EQ(AutoFade, 0);
             EXPECT_EQ(f.BeatMatchOn, 1);
             EXPECT_EQ(f.EQPresetIndex, 3);
             EXPECT_EQ(EQPresets[4 * EQPresetCount + EQCustomPreset], 5);
             EXPECT_EQ(EQPresets[5 * EQPresetCount + EQCustomPreset], -1); // line 11: default kept
             EXPECT_EQ(AutoFadeVolume, 50);
             EXPECT_EQ(FadeInTime, 3000);
             EXPECT_EQ(f.StatsRange, 2);
         }},
        {"out-of-range index and non-numbers keep their defaults",
         " 0 \r\n 1 \r\n 1 \r\n 0 \r\n 17 \r\n" + QByteArray(" x \r\n").repeated(18) +
             "/music\r\n 0 \r\n 9 \r\n 0 \r\n 0 \r\n 3 \r\n 1 \r\n 8 \r\n 1 \r\n 101 \r\n 30 \r\n 4 \r\n",
         [](const PlayerConfigForm& f) {
             // The round trip stores 16 as a valid index; 17 is refused and the default 0 stays.
             EXPECT_EQ(f.EQPresetIndex, 0);
             EXPECT_EQ(EQPresets[0 * EQPresetCount + EQCustomPreset], -1);
             EXPECT_EQ(DefaultMusicFolder, QStringLiteral("/music"));
             EXPECT_EQ(f.StatsRange, 2);       // 9 is no range
             EXPECT_EQ(f.SavedWindowState, 0); // 3 is no window state
             EXPECT_EQ(AutoFadeVolume, 50);    // 101 is no volume
         }},
        {"quick formats: only True selects",
         QByteArray(" 0 \r\n").repeated(46) + "False\r\nTrue\r\ntrue \r\n1\r\nyes\r\n",
         [](const PlayerConfigForm&) {
             // The 46 filler lines put the quick formats at positions 47 to 51. A small letter and
             // a trailing space still count as True, while "1" and "yes" do not.
             EXPECT_FALSE(QuickFormatMP3);
             EXPECT_TRUE(QuickFormatMP4);
             EXPECT_TRUE(QuickFormatM4A);
             EXPECT_FALSE(QuickFormatWMA);
             EXPECT_FALSE(QuickFormatWAV);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerConfigForm form;
        // These presets make untouched values visible, such as -1 in a band that the file did not
        // set. The defaults must be stored before the read, since ReadPlayerConfig() leaves a
        // setting without a valid line as it finds it.
        EQOn = AutoPlay = AutoFade = 7;
        EQPresets.fill(-1);
        DefaultMusicFolder.clear();
        QuickFormatMP3 = QuickFormatMP4 = QuickFormatM4A = QuickFormatWMA = QuickFormatWAV = false;
        StorePlayerConfigDefaults(form);
        ASSERT_TRUE(fixtures::WriteFile(path, c.content));
        ReadPlayerConfig(path, form);
        c.check(form);
    }
}

TEST(PlayerConfig, MainFiltReadsAtMost27FlagsOverAllOnDefaults)
{
    const QString path = fixtures::TempPath(QStringLiteral("MainFilt.flt"));
    const struct {
        int lines;
        int expectedZeros;
    } cases[] = {{0, 0}, {5, 5}, {27, 27}, {30, 27}};
    for (const auto& c : cases) {
        ASSERT_TRUE(fixtures::WriteFile(path, QByteArray(" 0 \r\n").repeated(c.lines)));
        // 7 is neither flag value, so the two counts also expose an entry that was left alone.
        // With 5 lines, 5 entries become 0 and the rest must have been set to 1; with 30 lines the
        // last 3 are ignored.
        app::FileTypeFilters.fill(7);
        ReadMainFilt(path);
        int zeros = 0, ones = 0;
        for (int f : app::FileTypeFilters) {
            zeros += f == 0;
            ones += f == 1;
        }
        EXPECT_EQ(zeros, c.expectedZeros) << c.lines;
        EXPECT_EQ(ones, app::FileTypeCount - c.expectedZeros) << c.lines;
    }
    QFile::remove(path);
    app::FileTypeFilters.fill(0);
    ReadMainFilt(path);
    EXPECT_EQ(app::FileTypeFilters[26], 1) << "a missing file leaves every type listed";
    // Index 3 is the fourth flag, so the file holds 3 ones, 1 zero and 23 ones, 27 lines in all.
    app::FileTypeFilters[3] = 0;
    ASSERT_TRUE(WriteMainFilt(path));
    EXPECT_EQ(fixtures::ReadFile(path),
              QByteArray(" 1 \r\n").repeated(3) + " 0 \r\n" + QByteArray(" 1 \r\n").repeated(23));
}

// The returned bool separates two cases: an empty file is a valid list without clips and gives
// true, while a missing file gives false and leaves the caller's list alone.
TEST(PlayerConfig, AutoClipDropsMissingFilesAndKeepsTheOthersInOrder)
{
    const QString a = fixtures::TempPath(QStringLiteral("Clip, one \u00e9.mp3"));
    const QString b = fixtures::TempPath(QStringLiteral("clip \"two\".mp3"));
    ASSERT_TRUE(fixtures::WriteFile(a, "x"));
    ASSERT_TRUE(fixtures::WriteFile(b, "x"));
    const QString gone = fixtures::TempPath(QStringLiteral("deleted.mp3"));
    const QString path = fixtures::TempPath(QStringLiteral("AutoClip.dat"));
    // Only a and b exist on disk. The name with a line break must vanish without disturbing b,
    // which follows it, and the preset default.mp3 shows that the list is replaced and not
    // extended.
    ASSERT_TRUE(WriteAutoClip(path, {a, gone, QStringLiteral("bad\nname.mp3"), b}));
    QStringList clips{QStringLiteral("default.mp3")};
    ASSERT_TRUE(ReadAutoClip(path, clips));
    EXPECT_EQ(clips, (QStringList{a, b}));

    ASSERT_TRUE(WriteAutoClip(path, {}));
    EXPECT_EQ(fixtures::ReadFile(path), QByteArray());
    clips = QStringList{QStringLiteral("default.mp3")};
    ASSERT_TRUE(ReadAutoClip(path, clips));
    EXPECT_TRUE(clips.isEmpty()) << "an empty file empties the list";
    QFile::remove(path);
    clips = QStringList{QStringLiteral("default.mp3")};
    EXPECT_FALSE(ReadAutoClip(path, clips));
    EXPECT_EQ(clips.size(), 1) << "a missing file keeps the default clips";
}

TEST(PlayerConfig, OffsetsAndSpeedPitchRoundTripAwkwardNames)
{
    const QString names[] = {QStringLiteral("Song, with comma"), QStringLiteral("\"Quoted\" title"),
                             QStringLiteral("\u041f\u0435\u0441\u043d\u044f \u00e9t\u00e9 \u266b")};
    // An entry takes two lines, title and then offset, so a title written with its line break
    // would shift the pairs after it.
    CueOffsets = {{names[0], QStringLiteral("35")},
                  {names[1], QStringLiteral("0")},
                  {names[2], QStringLiteral("-4")},
                  {QStringLiteral("two\nlines"), QStringLiteral("12")}};
    const QString offsets = fixtures::TempPath(QStringLiteral("Offsets.txt"));
    ASSERT_TRUE(WriteOffsets(offsets));
    EXPECT_TRUE(fixtures::ReadFile(offsets).startsWith("Song, with comma\r\n35\r\n\"Quoted\" title\r\n0\r\n"));
    CueOffsets.clear();
    ReadOffsets(offsets);
    ASSERT_EQ(CueOffsets.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CueOffsets[i].Title, names[i]);
    EXPECT_EQ(CueOffsets[0].Offset, QStringLiteral("35"));
    EXPECT_EQ(CueOffsets[2].Offset, QStringLiteral("-4"));
    EXPECT_EQ(CueOffsets[3].Title, QStringLiteral("two lines")) << "a line break must not shift later entries";
    EXPECT_EQ(CueOffsets[3].Offset, QStringLiteral("12"));

    CueOffsets = {};
    ASSERT_TRUE(WriteOffsets(offsets));
    EXPECT_EQ(fixtures::ReadFile(offsets), QByteArray()) << "no entries: an empty file";

    // Three parallel lists share one index, and songs start at 1 behind an empty slot 0. Unlike a
    // cue title, a path cannot have its line break turned into a space, as it would then name
    // another file; the whole entry goes.
    SpeedPitchPaths = {QString(), QStringLiteral("/m/") + names[0], QStringLiteral("/m/") + names[2],
                       QStringLiteral("/m/a\nb")};
    SpeedPitchSpeeds = {QString(), QStringLiteral("2.4"), QStringLiteral("-20.0"), QStringLiteral("1.0")};
    SpeedPitchPitches = {QString(), QStringLiteral("-3"), QStringLiteral("20"), QStringLiteral("1")};
    const QString memory = fixtures::TempPath(QStringLiteral("SpeedPitch.dat"));
    ASSERT_TRUE(WriteSpeedPitch(memory));
    SpeedPitchPaths = SpeedPitchSpeeds = SpeedPitchPitches = QStringList{QString()};
    ReadSpeedPitch(memory);
    EXPECT_EQ(SpeedPitchCount(), 2) << "a path with a line break is not kept";
    // value() returns an empty string for an index past the end, so a short list fails the
    // comparison and does not stop the program.
    EXPECT_EQ(SpeedPitchPaths.value(1), QStringLiteral("/m/") + names[0]);
    EXPECT_EQ(SpeedPitchPaths.value(2), QStringLiteral("/m/") + names[2]);
    EXPECT_EQ(SpeedPitchSpeeds.value(1), QStringLiteral("2.4"));
    EXPECT_EQ(SpeedPitchPitches.value(2), QStringLiteral("20"));
}

TEST(PlayerConfig, FilesOfTheOlderProgramAreReadInTheWindowsCodePage)
{
    // Offsets.txt and a side file as the older program wrote them: Windows-1252, CR LF.
    const QString offsets = fixtures::TempPath(QStringLiteral("Offsets.txt"));
    // A lone byte 0x92 is not valid UTF-8, but in Windows-1252 it is the curly apostrophe U+2019.
    // The spaces around 12 must not keep it from being read as a number.
    ASSERT_TRUE(fixtures::WriteFile(offsets, QByteArray("Don\x92t Stop\r\n 12 \r\n\x93Quoted\x94\r\n 3 \r\n")));
    ReadOffsets(offsets);
    EXPECT_EQ(CueOffsetOf(QStringLiteral("Don\u2019t Stop")), 12);
    EXPECT_EQ(CueOffsetOf(QStringLiteral("\u201cQuoted\u201d")), 3);
    ASSERT_TRUE(WriteOffsets(offsets));
    EXPECT_TRUE(fixtures::ReadFile(offsets).startsWith("Don\xe2\x80\x99t Stop\r\n")) << "written back as UTF-8";

    const QString side = fixtures::TempPath(QStringLiteral("Mix.VLB"));
    // Four lines make one song. 0x80 is the euro sign in Windows-1252; a hex escape takes in every
    // hex digit that follows it, so the next character must not be one, and the u is not.
    ASSERT_TRUE(fixtures::WriteFile(side, QByteArray("\x80uro\r\nAlbum\r\nArtist\r\n120\r\n")));
    const std::vector<SongColumns> columns = ReadSideFile(side);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0].title, QStringLiteral("\u20acuro"));
}
