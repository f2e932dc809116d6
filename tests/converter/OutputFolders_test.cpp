#include "converter/ConverterState.h"
#include "converter/OutputFolders.h"

#include "common/Fixtures.h"
#include "player/state/PlayerState.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <gtest/gtest.h>

using namespace converter;
using player::ChosenOutputFolder;
using player::OutputFolder;

namespace {

void Reset(const QString& chosen)
{
    SameFolderAsSource = 0;
    MirrorFolders = 0;
    ConvertingCD = 0;
    ChosenOutputFolder = chosen;
    OutputFolder = chosen;
}

QByteArray Hash(const QString& path)
{
    return QCryptographicHash::hash(fixtures::ReadFile(path), QCryptographicHash::Sha256);
}

} // namespace

TEST(GetFolders, MirrorFoldersFollowTheNamesLongerThanFourCharacters)
{
    const QString out = fixtures::TempPath("mirror-out");
    const struct {
        const char* source;
        const char* mirror; // under out; "" is out itself
    } cases[] = {
        {"/data/Music/Best Hits/Track01.mp3", "Music/Best Hits"},
        {"/data/Music/Jazz/Track01.mp3", "Music/Jazz"},
        {"/data/Pop/Greatest/Track01.mp3", "Greatest"},
        {"/data/Pop/Mix/Track01.mp3", ""},
        {"/Track01.mp3", ""},
        {"Track01.mp3", ""},
        {"/data/x/../Music/Jazz/Track02.mp3", "Music/Jazz"},
    };
    for (const auto& c : cases) {
        Reset(out);
        const QString source = QLatin1String(c.source);
        GetFolders(source, source);
        const QString expected = *c.mirror ? out + QLatin1Char('/') + QLatin1String(c.mirror) : out;
        EXPECT_EQ(CurrentOutputFolder, expected) << c.source;
        EXPECT_TRUE(QFileInfo(expected).isDir()) << c.source;
        EXPECT_EQ(OutputFolder, out);
    }

    // A file of the source's name in the mirror folder: the folder takes " M".
    fixtures::WriteFile(out + "/Music/Best Hits/Track01.mp3", "x");
    Reset(out);
    GetFolders("/data/Music/Best Hits/Track01.mp3", "/data/Music/Best Hits/Track01.mp3");
    EXPECT_EQ(CurrentOutputFolder, out + "/Music/Best Hits M");
    EXPECT_TRUE(QFileInfo(out + "/Music/Best Hits M").isDir());

    // With short names the output folder itself takes " M", until the next entry resets it.
    fixtures::WriteFile(out + "/Track01.mp3", "x");
    Reset(out);
    GetFolders("/data/Pop/Mix/Track01.mp3", "/data/Pop/Mix/Track01.mp3");
    EXPECT_EQ(OutputFolder, out + " M");
    EXPECT_EQ(CurrentOutputFolder, out + " M");
    EXPECT_TRUE(QFileInfo(out + " M").isDir());
}

TEST(DoSaveType, ModesSwitchAsPairsAndTheLabelFollows)
{
    const QString chosen = QDir::cleanPath(fixtures::TempPath("chosen"));
    Reset(chosen);

    auto view = DoSaveType(0);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->sameFolderTick);
    EXPECT_FALSE(view->mirrorTick);
    EXPECT_EQ(view->saveDir, "Same as original audio file");
    EXPECT_TRUE(view->readEntry);
    EXPECT_EQ(SameFolderAsSource, 1);

    // Mirror on while same-folder is on: same-folder goes off, the folder returns to the chosen one.
    OutputFolder = "/somewhere/else";
    view = DoSaveType(1);
    EXPECT_FALSE(view->sameFolderTick);
    EXPECT_TRUE(view->mirrorTick);
    EXPECT_EQ(view->saveDir, QDir::toNativeSeparators(chosen + "/Create Mirror Folders"));
    EXPECT_EQ(OutputFolder, chosen);
    EXPECT_EQ(SameFolderAsSource, 0);
    EXPECT_EQ(MirrorFolders, 1);

    view = DoSaveType(1);
    EXPECT_FALSE(view->mirrorTick);
    EXPECT_EQ(view->saveDir, QDir::toNativeSeparators(chosen));
    EXPECT_EQ(MirrorFolders, 0);

    // Same-folder on and off again: both crosses, the chosen folder.
    DoSaveType(0);
    OutputFolder = "/source/folder";
    view = DoSaveType(0);
    EXPECT_FALSE(view->sameFolderTick);
    EXPECT_FALSE(view->mirrorTick);
    EXPECT_FALSE(view->readEntry);
    EXPECT_EQ(view->saveDir, QDir::toNativeSeparators(chosen));
    EXPECT_EQ(OutputFolder, chosen);

    EXPECT_FALSE(DoSaveType(2));
    EXPECT_FALSE(DoSaveType(-1));
}

TEST(SameFolderRule, TheSelectedEntrysFolderOnlyForFilesInSameFolderMode)
{
    Reset("/chosen");
    SameFolderAsSource = 1;
    ApplySameFolderRule("/music/album/song.mp3");
    EXPECT_EQ(OutputFolder, "/music/album");
    ApplySameFolderRule(QString());
    EXPECT_EQ(OutputFolder, "/music/album") << "no entry selected: nothing changes";
    ConvertingCD = 1;
    ApplySameFolderRule("/tmp/01 Track.wav");
    EXPECT_EQ(OutputFolder, "/chosen");
    ConvertingCD = 0;
    SameFolderAsSource = 0;
    OutputFolder = "/elsewhere";
    ApplySameFolderRule("/music/album/song.mp3");
    EXPECT_EQ(OutputFolder, "/chosen");
}

TEST(OutputFilePath, NamesAreOneComponentAndAnOutputNeverIsItsSource)
{
    const struct {
        const char* text;
        const char* name;
    } names[] = {
        {"01 Song", "01 Song"},
        {"AC/DC - Live", "AC-DC - Live"},
        {"a\\b", "a-b"},
        {"..", "Track"},
        {" . ", "Track"},
        {"", "Track"},
        {"\xE2\x80\xAE" "3pm.exe\xE2\x80\x8F\n\x1B[1m", "3pm.exe[1m"},
        {"../../etc/passwd", "..-..-etc-passwd"},
        {"tab\there", "tabhere"},
        {"  Trim me  ", "Trim me"},
        {"Dots. End.", "Dots. End."},
    };
    for (const auto& n : names)
        EXPECT_EQ(SafeNameComponent(QString::fromUtf8(n.text)), QString::fromUtf8(n.name)) << n.text;
    EXPECT_EQ(SafeNameComponent(QString(QChar(0)) + "x"), "x");

    const QString folder = fixtures::TempPath("same-folder");
    QDir().mkpath(folder);
    EXPECT_EQ(OutputFilePath(folder, "AC/DC", ".mp3", folder + "/other.wav"), folder + "/AC-DC.mp3");
    EXPECT_EQ(OutputFilePath("/", "x", ".wav", QString()), "/x.wav");

    // WAV to WAV in the source's own folder: the output gets another name and the source stays as it was.
    const QString source = folder + "/Song.wav";
    ASSERT_TRUE(fixtures::WriteToneWav(source, 440, 0.2));
    const QByteArray before = Hash(source);
    const QString output = OutputFilePath(folder, "Song", ".wav", source);
    EXPECT_EQ(output, folder + "/Song M.wav");
    QSaveFile write(output);
    ASSERT_TRUE(write.open(QIODevice::WriteOnly));
    write.write("converted");
    ASSERT_TRUE(write.commit());
    EXPECT_EQ(Hash(source), before);

    // The same file reached through a link is still the source.
    const QString link = fixtures::TempPath("same-folder-link");
    ASSERT_TRUE(QFile::link(folder, link));
    EXPECT_EQ(OutputFilePath(link, "Song", ".wav", source), link + "/Song M.wav");
}

TEST(OutputFilePath, EntriesOfOneRunNeverShareAnOutput)
{
    RunOutputs run;
    // "..wav" and "...wav": their names are dots alone, and MP3 takes the dot of a name that ends in one.
    EXPECT_EQ(OutputFilePath("/out", ".", "mp3", "/in/..wav", {&run, 0, "/in/..wav"}), "/out/Track.mp3");
    EXPECT_EQ(OutputFilePath("/out", "..", "mp3", "/in/...wav", {&run, 1, "/in/...wav"}), "/out/Track M.mp3");
    // An entry that asks again (a retry, or its turn after its plan) keeps its answer.
    EXPECT_EQ(OutputFilePath("/out", "..", "mp3", "/in/...wav", {&run, 1, "/in/...wav"}), "/out/Track M.mp3");
    EXPECT_EQ(OutputFilePath("/out", ".", "mp3", "/in/..wav", {&run, 0, "/in/..wav"}), "/out/Track.mp3");
    // Entries decoded first are converted from one intermediate file: each is still its own entry.
    EXPECT_EQ(OutputFilePath("/out", ".", "mp3", "/tmp/Temp.wav", {&run, 2, "/in/..flac"}), "/out/Track M M.mp3");
    // Letter case alone makes no other file on many disks songs are converted onto.
    EXPECT_EQ(OutputFilePath("/out/", "TRACK", ".mp3", "/in/TRACK.wav", {&run, 3, "/in/TRACK.wav"}),
              "/out/TRACK M M M.mp3");
    // The same file queued again writes its own output again.
    EXPECT_EQ(OutputFilePath("/out", ".", "mp3", "/in/..wav", {&run, 4, "/in/..wav"}), "/out/Track.mp3");
    // Another folder, another file.
    EXPECT_EQ(OutputFilePath("/elsewhere", "..", "mp3", "/in/...wav", {&run, 1, "/in/...wav"}), "/elsewhere/Track.mp3");
    // A name at the length limit makes room for its marks.
    const QString longName(300, QLatin1Char('x'));
    for (const auto& [row, kept, marks] :
         {std::tuple{5, 240, ""}, std::tuple{6, 238, " M"}, std::tuple{7, 236, " M M"}})
        EXPECT_EQ(OutputFilePath("/out", longName, ".m4a", QString(), {&run, row, QString::number(row)}),
                  "/out/" + QString(kept, 'x') + QLatin1String(marks) + ".m4a");
    // Outside a run, only the source is in the way.
    EXPECT_EQ(OutputFilePath("/out", ".", "mp3", "/in/..wav"), "/out/Track.mp3");

    // A file the run converts is no output, whichever of the two entries comes first.
    for (const bool wavFirst : {true, false}) {
        RunOutputs same;
        same.AddSource("/music/song.wav");
        same.AddSource("/music/song.mp3");
        const auto output = [&same](int row, const char* source) {
            return OutputFilePath("/music", "song", ".mp3", source, {&same, row, source});
        };
        const QString first = output(0, wavFirst ? "/music/song.wav" : "/music/song.mp3");
        EXPECT_EQ(first, "/music/song M.mp3");
        EXPECT_EQ(output(1, wavFirst ? "/music/song.mp3" : "/music/song.wav"), "/music/song M M.mp3");
    }
}
