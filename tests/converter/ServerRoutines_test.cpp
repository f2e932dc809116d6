/*
 * Checks the per-format routines that work out where a conversion writes and then start the
 * conversion server. The first test only computes paths, from the shared output folder, the mirror
 * and CD settings and the source path. The second drives a real window through two conversions of
 * a short tone, following the server by its progress signal. Both set shared globals that outlive
 * a test, so each puts the ones it depends on in place before calling a routine.
 */
#include "converter/ConverterState.h"
#include "converter/ServerRoutines.h"
#include "converter/frmDialog.h"

#include "app/AppFolder.h"
#include "app/SharedState.h"
#include "app/Wait.h"
#include "audioconvert/NCTAudioConvert3.h"
#include "common/Fixtures.h"
#include "player/state/PlayerState.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace converter;

namespace {

QString MakeFolder(const QString& name)
{
    // The cleaned path matters because the tests compare output paths as plain strings.
    const QString folder = QDir::cleanPath(fixtures::TempPath(name));
    QDir().mkpath(folder);
    return folder;
}

} // namespace

TEST(ServerRoutines, OutputPathsBackFilesAndMirrorFolders)
{
    const QString out = MakeFolder("routine-out");
    // A mirror or CD setting left on by an earlier test would change the folders expected below.
    MirrorFolders = 0;
    ConvertingCD = 0;
    MirrorSourceFile.clear();
    const struct {
        OutputFormat format;
        const char* folder;
        const char* base;
        const char* output;
        const char* backFile;
    } cases[] = {
        {OutputFormat::MP3, "/", "Song", "/Song.mp3", "Song_MP3_BACK.wav"},
        {OutputFormat::MP3, "/data/Music", "Song", "/data/Music/Song.mp3", "Song_MP3_BACK.wav"},
        {OutputFormat::MP3, "/data/Music", "Song.", "/data/Music/Song.mp3", "Song._MP3_BACK.wav"},
        {OutputFormat::OGG, "/data/Music", "Song.", "/data/Music/Song..ogg", "Song._OGG_BACK.wav"},
        {OutputFormat::G721, "/data", "Song", "/data/Song.g721", "Song_G721_BACK.wav"},
        {OutputFormat::GSM, "/data", "Song", "/data/Song.wav", ""},
        {OutputFormat::PCM, "/data", "Song", "/data/Song.raw", ""},
        {OutputFormat::AIFC, "/data", "AC/DC", "/data/AC-DC.aifc", ""},
    };
    // The root folder must not yield a double slash. MP3 drops the final dot of "Song." in its
    // output but keeps it in the back file, while OGG keeps it in both.
    for (const auto& c : cases) {
        player::OutputFolder = QLatin1String(c.folder);
        const ServerRoutine* routine = RoutineOf(c.format);
        // Has to stop the test here, since the routine is dereferenced on the next line.
        ASSERT_NE(routine, nullptr);
        const RoutineOutput result = RoutineOutputOf(*routine, "/music/x.wav", QLatin1String(c.base));
        EXPECT_EQ(result.output, QLatin1String(c.output)) << c.output;
        EXPECT_EQ(result.backFile, QLatin1String(c.backFile)) << c.output;
    }
    for (OutputFormat none : {OutputFormat::AAC, OutputFormat::M4A, OutputFormat::MP4, OutputFormat::APE})
        EXPECT_EQ(RoutineOf(none), nullptr);

    // Mirror folders for WAV, WMA and MP3 only, and never in a CD run.
    MirrorFolders = 1;
    player::OutputFolder = out;
    const QString source = "/data/Music/Best Hits/Song.wav";
    for (OutputFormat format : {OutputFormat::ACM, OutputFormat::WMA, OutputFormat::MP3}) {
        const RoutineOutput result = RoutineOutputOf(*RoutineOf(format), source, "Song");
        EXPECT_EQ(QFileInfo(result.output).absolutePath(), out + "/Music/Best Hits");
    }
    // OGG has no mirror folder, so the same source lands directly in the output folder.
    EXPECT_EQ(RoutineOutputOf(*RoutineOf(OutputFormat::OGG), source, "Song").output, out + "/Song.ogg");
    // A decoded entry's own path names the mirror folder, once.
    MirrorSourceFile = "/data/Jazz/Greatest/Song.flac";
    // The folders come from the FLAC path, not from /tmp. The parent name Jazz has just four
    // characters and is left out, so only Greatest remains.
    EXPECT_EQ(RoutineOutputOf(*RoutineOf(OutputFormat::MP3), "/tmp/Temp.wav", "Song").output,
              out + "/Greatest/Song.mp3");
    // The call uses the path up; otherwise the next entry would land in this one's mirror folder.
    EXPECT_TRUE(MirrorSourceFile.isEmpty());
    ConvertingCD = 1;
    EXPECT_EQ(RoutineOutputOf(*RoutineOf(OutputFormat::MP3), source, "Song").output, out + "/Song.mp3");
    ConvertingCD = 0;
    MirrorFolders = 0;
}

TEST(ServerRoutines, ARoutineStartsTheServerOnTheItemOnlyDuringARun)
{
    const QString folder = MakeFolder("routine-run");
    app::StartFolder = folder;
    const QString source = folder + "/tone.wav";
    ASSERT_TRUE(fixtures::WriteToneWav(source, 440, 1.0, 22050, 1));
    frmDialog window(nullptr);
    window.Form_Load();
    ASSERT_NE(window.AudioConvert1, nullptr);
    // The spy needs a live server object and must be attached before the first conversion to catch
    // its signals.
    QSignalSpy blocks(window.AudioConvert1, &audioconvert::NCTAudioConvert3::ConvertBlock);
    window.FileName = source;
    window.FileString = "tone";
    player::OutputFolder = folder;

    // With the flag at 0 the routine must return before it names an output or makes the server
    // busy.
    window.flgConvert = 0;
    window.ConvertToOgg();
    EXPECT_TRUE(CurrentOutputFile.isEmpty());
    EXPECT_FALSE(window.AudioConvert1->IsBusy());

    window.flgConvert = -1;
    window.ConvertToOgg();
    EXPECT_EQ(CurrentOutputFile, folder + "/tone.ogg");
    EXPECT_EQ(ConvertSourceFile, source);
    EXPECT_EQ(ConvertTargetFile, folder + "/tone.ogg");
    // A last percentage of 100 marks the end of the conversion; the file is probed only after
    // that.
    ASSERT_TRUE(app::WaitUntil([&] { return !blocks.isEmpty() && blocks.last().at(0).toInt() == 100; }, 30000));
    // Probing the codec shows that the content is Vorbis, which the .ogg name alone would not.
    EXPECT_EQ(fixtures::ProbeStreamValue(folder + "/tone.ogg", "codec_name"), "vorbis");

    // WAV to WAV beside its source: the output takes another name and the source stays as it was.
    const QByteArray before = fixtures::ReadFile(source);
    // Without this the 100 from the Ogg conversion would satisfy the next wait at once. The run
    // flag is still -1, so the second routine starts too.
    blocks.clear();
    window.ConvertToACM();
    EXPECT_EQ(CurrentOutputFile, folder + "/tone M.wav");
    ASSERT_TRUE(app::WaitUntil([&] { return !blocks.isEmpty() && blocks.last().at(0).toInt() == 100; }, 30000));
    EXPECT_EQ(fixtures::ReadFile(source), before);
    // The source tone lasts 1.0 second, so 0.9 leaves a small margin while still catching a
    // truncated output.
    EXPECT_GT(fixtures::ProbeDuration(folder + "/tone M.wav"), 0.9);
}
