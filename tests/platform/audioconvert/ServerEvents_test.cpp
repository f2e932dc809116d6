// The conversion server's events, failures, stop and restart, output tags and MP3 settings.

#include "audioconvert/NCTAudioConvert3.h"

#include "ConvertHelpers.h"

#include "app/AppFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

namespace {

QString Out(const QString& name)
{
    return fixtures::TempPath(name);
}

// Files in the folder other than the named ones: what a conversion may have left behind.
QStringList Leftovers(const QString& folder, const QStringList& expected)
{
    // Hidden files are listed too, so a part file under a dotted name would be found. Subfolders
    // are not listed.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // An expected name that is absent goes unnoticed here, so a test has to check its output by
    // itself.
    for (const QString& e : expected)
        names.removeAll(e);
    return names;
}

// A longer source, so that a conversion is still running when the test acts on it.
QString LongTone()
{
    // Written at the first call and shared by the later ones in the same process, so no test may
    // change or delete it.
    static const QString path = [] {
        const QString p = fixtures::TempPath(QStringLiteral("long.wav"));
        fixtures::WriteToneWav(p, 330, 30.0);
        return p;
    }();
    return path;
}

// Each round handles what is pending for at most 5 ms and returns sooner when the queue is empty,
// so this is no fixed wait. It delivers what is already queued; it does not give a worker time to
// finish.
void SpinEvents(int rounds = 20)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Checks the order of the progress events: they never fall, and 100 comes once, last, with the
// output already under its final name.
TEST(ServerEvents, ProgressRisesAndOneHundredComesOnlyWithTheFinishedFile)
{
    NCTAudioConvert3 server;
    server.InitValue = 50; // small blocks: many progress events
    // A folder for this test alone, so that whatever else is found in it was left by the
    // conversion.
    const QString folder = fixtures::TempPath(QStringLiteral("events"));
    QDir().mkpath(folder);
    const QString out = folder + QStringLiteral("/tone.ogg");
    const Outcome o = Convert(server, &NCTAudioConvert3::ConvertToOgg, Sine(), out);
    ASSERT_TRUE(o.errors.empty());
    // With fewer than three events the check for rising order would say little.
    ASSERT_GE(o.blocks.size(), 3u);
    EXPECT_EQ(std::count(o.blocks.begin(), o.blocks.end(), 100), 1);
    EXPECT_EQ(o.blocks.back(), 100);
    // Equal neighbours count as sorted, so a repeated percent is allowed and a falling one is not.
    EXPECT_TRUE(std::is_sorted(o.blocks.begin(), o.blocks.end()));
    EXPECT_GE(o.blocks.front(), 1) << "never 0, which the converter reads as done after a higher value";
    EXPECT_TRUE(o.fileAtHundred);
    EXPECT_EQ(Leftovers(folder, {QStringLiteral("tone.ogg")}), QStringList());
    // Nothing more arrives afterwards.
    QSignalSpy blocks(&server, &NCTAudioConvert3::ConvertBlock);
    // The spy was connected after Convert() returned, so it counts only events that come after the
    // 100.
    SpinEvents();
    EXPECT_EQ(blocks.count(), 0);
}

// For each cause of failure: exactly one error with its own code, no 100, and nothing at the
// destination.
TEST(ServerEvents, FailuresRaiseErrorAndLeaveNoFile)
{
    const QString garbage = Out(QStringLiteral("garbage.mp3"));
    // A run of 0x5a bytes holds no MPEG frame sync, which needs eleven set bits in a row, so the
    // name alone must not make this an MP3.
    fixtures::WriteFile(garbage, QByteArray(4096, '\x5a'));
    const QString truncatedHeader = Out(QStringLiteral("header_only.wav"));
    // The first 44 bytes of a plain PCM WAV are its headers. They announce two seconds of audio,
    // of which nothing follows.
    fixtures::WriteFile(truncatedHeader, fixtures::ReadFile(Sine()).left(44));
    struct Case {
        const char* name;
        QString source;
        QString destination;
        double start, end;
        int code;
    };
    // Each row breaks one thing and leaves the rest valid, so the code can come from that cause
    // alone. The row with the missing folder also fixes that the server does not create one.
    const Case cases[] = {
        {"missing source", Out(QStringLiteral("nowhere.wav")), Out(QStringLiteral("e1.mp3")), 0, 100,
         NCTAudioConvert3::ErrSourceMissing},
        {"not audio", garbage, Out(QStringLiteral("e2.mp3")), 0, 100, NCTAudioConvert3::ErrSourceUnreadable},
        {"WAV header without audio", truncatedHeader, Out(QStringLiteral("e3.mp3")), 0, 100,
         NCTAudioConvert3::ErrSourceUnreadable},
        {"folder missing", Sine(), Out(QStringLiteral("no/such/folder/e4.mp3")), 0, 100,
         NCTAudioConvert3::ErrCannotWrite},
        {"start past end", Sine(), Out(QStringLiteral("e5.mp3")), 80, 20, NCTAudioConvert3::ErrEmptyRange},
        {"start equals end", Sine(), Out(QStringLiteral("e6.mp3")), 50, 50, NCTAudioConvert3::ErrEmptyRange},
    };
    // One server goes through all rows, so a failure must leave it able to start the next
    // conversion.
    NCTAudioConvert3 server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew in each round, or the range of one row would carry over into the next.
        server.StartPercent = c.start;
        server.EndPercent = c.end;
        const Outcome o = Convert(server, &NCTAudioConvert3::ConvertToMP3, c.source, c.destination);
        // Comparing whole lists demands exactly one error, not merely that the right code is among
        // several.
        EXPECT_EQ(o.errors, std::vector<int>{c.code});
        EXPECT_EQ(std::count(o.blocks.begin(), o.blocks.end(), 100), 0);
        EXPECT_FALSE(QFileInfo::exists(c.destination));
    }
}

// A failed conversion must not touch its destination. The reversed range brings the failure about
// while source and folder are both valid.
TEST(ServerEvents, AFailedConversionKeepsTheFileThatWasThere)
{
    NCTAudioConvert3 server;
    const QString out = Out(QStringLiteral("keep.mp3"));
    fixtures::WriteFile(out, QByteArray("the user's file"));
    server.StartPercent = 90;
    server.EndPercent = 10;
    EXPECT_EQ(Convert(server, &NCTAudioConvert3::ConvertToMP3, Sine(), out).errors.size(), 1u);
    EXPECT_EQ(fixtures::ReadFile(out), QByteArray("the user's file"));
}

// Stop has to silence progress already queued as well as end the work, and must leave the folder
// empty.
TEST(ServerEvents, NothingArrivesAfterStopAndNoPartIsLeft)
{
    NCTAudioConvert3 server;
    server.InitValue = 10;
    const QString folder = fixtures::TempPath(QStringLiteral("stop"));
    QDir().mkpath(folder);
    const QString out = folder + QStringLiteral("/long.mp3");
    // Both spies are connected before the start, so the first events cannot be missed.
    QSignalSpy blocks(&server, &NCTAudioConvert3::ConvertBlock);
    QSignalSpy errors(&server, &NCTAudioConvert3::Error);
    server.ConvertToMP3(LongTone(), out);
    // Runs the event loop until the first progress event or for 10 s, so that Stop normally meets
    // a conversion at work.
    blocks.wait(10000); // some progress first
    server.Stop();
    EXPECT_FALSE(server.IsBusy()) << "Stop returns once the worker is idle";
    // Counted after Stop and before any further event is run: an event that the worker had queued
    // earlier and that still arrived would raise the number.
    const qsizetype seen = blocks.count();
    SpinEvents();
    EXPECT_EQ(blocks.count(), seen);
    EXPECT_EQ(errors.count(), 0);
    // Each entry of the spy is the argument list of one signal, and its first value is the
    // percent.
    for (const QList<QVariant>& b : blocks)
        EXPECT_LT(b.at(0).toInt(), 100);
    EXPECT_EQ(Leftovers(folder, {}), QStringList()) << "a stopped conversion leaves neither output nor part";
    server.Stop(); // harmless when idle
}

// The converter's stall recovery starts the item again without Stop: one writer, one valid output.
TEST(ServerEvents, AStartWhileRunningReplacesTheRunningConversion)
{
    NCTAudioConvert3 server;
    server.InitValue = 10;
    const QString folder = fixtures::TempPath(QStringLiteral("restart"));
    QDir().mkpath(folder);
    const QString out = folder + QStringLiteral("/again.mp3");
    // Nothing waits for this run. It writes to the same destination as the next one, which must
    // replace it.
    server.ConvertToMP3(LongTone(), out);
    const Outcome o = Convert(server, &NCTAudioConvert3::ConvertToMP3, Sine(), out);
    EXPECT_TRUE(o.errors.empty());
    // A late 100 from the replaced conversion would either be counted here or end the loop too
    // early.
    EXPECT_EQ(std::count(o.blocks.begin(), o.blocks.end(), 100), 1);
    SpinEvents();
    // The sources last 30 s and 2 s, so the length tells whose output this is.
    EXPECT_NEAR(fixtures::ProbeDuration(out), 2.0, 0.1) << "the second conversion's output, whole";
    EXPECT_EQ(Leftovers(folder, {QStringLiteral("again.mp3")}), QStringList());
}

// An MP3 whose first frames promise a length far below its real one: a 320 kbit/s part, then a long
// 32 kbit/s part, no Xing header. Its percent reaches 99 long before its end; its work keeps growing.
TEST(ServerEvents, WorkGrowsWhileALongerSourceThanItsHeaderSaysHoldsAt99)
{
    const QString folder = fixtures::TempPath(QStringLiteral("header"));
    QDir().mkpath(folder);
    const QString loud = folder + QStringLiteral("/a.mp3"), quiet = folder + QStringLiteral("/b.mp3");
    const QString odd = folder + QStringLiteral("/odd.mp3");
    // Without the Xing frame nothing states the true length, and without an ID3 tag the two
    // streams can be joined as bare frames.
    ASSERT_TRUE(fixtures::FfmpegConvert(Sine(), loud, {"-b:a", "320k", "-write_xing", "0", "-id3v2_version", "0"}));
    ASSERT_TRUE(fixtures::WriteToneWav(folder + QStringLiteral("/long.wav"), 220, 40.0));
    ASSERT_TRUE(fixtures::FfmpegConvert(folder + QStringLiteral("/long.wav"), quiet,
                                        {"-b:a", "32k", "-write_xing", "0", "-id3v2_version", "0"}));
    // The first part is about 80 KB and the second about 160 KB. Read at the 320 kbit/s of the
    // first frames, 240 KB promise some 6 s, while 42 s are really there.
    ASSERT_TRUE(fixtures::WriteFile(odd, fixtures::ReadFile(loud) + fixtures::ReadFile(quiet)));

    NCTAudioConvert3 server;
    const QString out = folder + QStringLiteral("/odd.ogg");
    // -1 stands for 99 not reached yet. 0 would not do, because WorkDone() returns 0 when nothing
    // runs.
    qint64 workAt99 = -1;
    bool grewAt99 = false;
    QEventLoop loop;
    // Keeps the work done at the first 99 only; later events with 99 must not move the mark.
    QObject::connect(&server, &NCTAudioConvert3::ConvertBlock, &loop, [&](int percent) {
        if (percent == 99 && workAt99 < 0)
            workAt99 = server.WorkDone();
        if (percent == 100)
            loop.quit();
    });
    // An error ends the loop as well, so a failed conversion shows in the checks below and not as
    // a hang.
    QObject::connect(&server, &NCTAudioConvert3::Error, &loop, &QEventLoop::quit);
    QTimer watch;
    // The percent stands still at 99, so the work is sampled by a timer instead. The result is
    // kept once true, since WorkDone() falls back to 0 at the end.
    QObject::connect(&watch, &QTimer::timeout, &loop,
                     [&] { grewAt99 = grewAt99 || (workAt99 >= 0 && server.WorkDone() > workAt99); });
    watch.start(1);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    server.ConvertToOgg(odd, out);
    loop.exec();
    EXPECT_GE(workAt99, 0) << "the header's length was reached";
    EXPECT_TRUE(grewAt99);
    EXPECT_EQ(server.WorkDone(), 0) << "nothing runs any more";
    // 2 s and 40 s joined. The tolerance leaves room for the padding that each MP3 encode adds.
    EXPECT_NEAR(fixtures::ProbeDuration(out), 42.0, 0.5);
}

// Stop normally throws the work away; a conversion that had put its output in place before the stop
// reached it keeps it, and Stop says so.
TEST(ServerEvents, StopKeepsAnOutputAlreadyInPlaceAndSaysSo)
{
    const QString folder = fixtures::TempPath(QStringLiteral("late_stop"));
    // A done.mp3 left by an earlier run would end the wait below at once, before this conversion
    // had written anything.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    NCTAudioConvert3 server;
    const QString done = folder + QStringLiteral("/done.mp3");
    server.ConvertToMP3(Sine(), done);
    // No event runs meanwhile: the 100 stays on its way.
    for (int waited = 0; !QFileInfo::exists(done) && waited < 60000; ++waited)
        QThread::msleep(1);
    // The wait ends as soon as the name exists, so the output must appear there complete for the
    // length check after Stop to hold.
    ASSERT_TRUE(QFileInfo::exists(done));
    // True means that the output was kept, although its 100 has not been delivered.
    EXPECT_TRUE(server.Stop());
    EXPECT_NEAR(fixtures::ProbeDuration(done), 2.0, 0.1);

    const QString stopped = folder + QStringLiteral("/stopped.mp3");
    server.ConvertToMP3(LongTone(), stopped);
    // The 30 s source is stopped right after its start, so nothing is in place yet. False is also
    // what an idle server returns, as the last line shows, so it does not tell the two apart.
    EXPECT_FALSE(server.Stop());
    EXPECT_FALSE(QFileInfo::exists(stopped));
    EXPECT_FALSE(server.Stop()) << "nothing runs";
}

// A bare file name is resolved against the application's temp folder and not against the current
// directory.
TEST(ServerEvents, ADestinationWithoutFolderGoesToTheTempFolder)
{
    NCTAudioConvert3 server;
    const Outcome o = Convert(server, &NCTAudioConvert3::ConvertToPCM, Sine(), QStringLiteral("Song_MP3_BACK.wav"));
    ASSERT_EQ(o.blocks.back(), 100);
    // The path is checked here because fileAtHundred looks for the bare name in the current
    // directory.
    EXPECT_TRUE(QFileInfo::exists(QDir(app::TempFolder()).filePath(QStringLiteral("Song_MP3_BACK.wav"))));
}

// The destructor alone has to end the worker and remove its part; Stop is not called.
TEST(ServerEvents, DestroyingTheServerDuringAConversionStopsIt)
{
    const QString folder = fixtures::TempPath(QStringLiteral("destroy"));
    QDir().mkpath(folder);
    {
        // The inner block ends the server's life while the conversion is still at work. No event
        // has run since the start.
        NCTAudioConvert3 server;
        server.InitValue = 10;
        server.ConvertToOgg(LongTone(), folder + QStringLiteral("/gone.ogg"));
    }
    // Runs whatever the destroyed server may have left in the queue, so that an event still aimed
    // at it would come to light here.
    SpinEvents();
    EXPECT_EQ(Leftovers(folder, {}), QStringList());
}

// ---- Output tags ----

QString Mutagen(const QString& path)
{
    // An outside library reads the tags. For each field get() tries the ID3, Vorbis and ASF names
    // in turn and unpacks the different value types; a missing tag gives an empty field, so a
    // title alone would print as Title||||.
    const QString script = QStringLiteral(
        "import sys, mutagen\n"
        "f = mutagen.File(sys.argv[1])\n"
        "t = f.tags or {}\n"
        "def get(*keys):\n"
        "    for k in keys:\n"
        "        if k in t:\n"
        "            v = t[k]\n"
        "            v = v[0] if isinstance(v, list) else v\n"
        "            return str(getattr(v, 'text', [v])[0]) if hasattr(v, 'text') else str(v)\n"
        "    return ''\n"
        "print('|'.join([get('TIT2', 'title', 'Title'), get('TPE1', 'artist', 'Author'),\n"
        "                get('TALB', 'album', 'WM/AlbumTitle'), get('TRCK', 'tracknumber', 'WM/TrackNumber'),\n"
        "                get('TCON', 'genre', 'WM/Genre')]))\n");
    QByteArray out;
    // The path goes in as an argument and not into the script text, so no character in it needs
    // quoting.
    fixtures::RunPython(script, {path}, &out);
    return QString::fromUtf8(out).trimmed();
}

// The tags are set once and stay on the server through seven conversions. Four formats must carry
// them; raw, VOX and PCM WAV must come out without them.
TEST(ServerTags, OutputTagsReachMp3Mp2OggAndWmaOnly)
{
    NCTAudioConvert3 server;
    // Letters outside Latin-1 and a dash show whether the text survives the encoding of each tag
    // format.
    server.OutputTags.Title = QStringLiteral("Żółw – Track");
    server.OutputTags.Artist = QStringLiteral("Band");
    server.OutputTags.Album = QStringLiteral("Album");
    server.OutputTags.Track = 7;
    server.OutputTags.GenreIndex = 17; // Rock
    struct Case {
        ConvertFn fn;
        const char* file;
    };
    const Case tagged[] = {{&NCTAudioConvert3::ConvertToMP3, "t.mp3"},
                           {&NCTAudioConvert3::ConvertToMP2, "t.mp2"},
                           {&NCTAudioConvert3::ConvertToOgg, "t.ogg"},
                           {&NCTAudioConvert3::ConvertToWMA, "t.wma"}};
    for (const Case& c : tagged) {
        SCOPED_TRACE(c.file);
        const QString out = Out(QLatin1String(c.file));
        ASSERT_EQ(Convert(server, c.fn, Sine(), out).blocks.back(), 100);
        EXPECT_EQ(Mutagen(out), QStringLiteral("Żółw – Track|Band|Album|7|Rock"));
        EXPECT_NEAR(fixtures::ProbeDuration(out), 2.0, 0.1);
    }
    // The tag object keeps its values from set to read.
    EXPECT_EQ(server.OutputTags.Title, QStringLiteral("Żółw – Track"));

    // Raw streams and VOX: exactly the audio bytes.
    const QString raw = Out(QStringLiteral("t.raw"));
    ASSERT_EQ(Convert(server, &NCTAudioConvert3::ConvertToRAW, Sine(), raw).blocks.back(), 100);
    // 2 s * 44100 Hz * 2 channels * 2 bytes = 352800 bytes, so even a small header would show.
    EXPECT_EQ(QFileInfo(raw).size(), 2 * 44100 * 2 * 2);
    const QString vox = Out(QStringLiteral("t.vox"));
    ASSERT_EQ(Convert(server, &NCTAudioConvert3::ConvertToVOX, Sine(), vox).blocks.back(), 100);
    // 16000 samples at 4 bits each make 8000 bytes.
    EXPECT_EQ(QFileInfo(vox).size(), 2 * 8000 / 2);
    // The artist is plain ASCII, so a tag in any 8-bit encoding would appear as these very bytes.
    EXPECT_FALSE(fixtures::ReadFile(raw).contains("Band"));
    const QString wav = Out(QStringLiteral("t.wav"));
    ASSERT_EQ(Convert(server, &NCTAudioConvert3::ConvertToPCM, Sine(), wav).blocks.back(), 100);
    EXPECT_FALSE(fixtures::ReadFile(wav).contains("Band"));
}

// ---- MP3 settings ----

TEST(ServerMp3, SettingsReachTheEncoder)
{
    // set changes the settings of a fresh server, and the other fields say what the text and the
    // file must then show. A null marker means that neither tag may be present.
    struct Case {
        const char* name;
        std::function<void(audioconvert::Mp3SettingsObject&)> set;
        int rate;
        int channels;
        const char* marker; // the first frame's header tag: "Info" for CBR, "Xing" for VBR
        const char* text;
    };
    // The first row changes nothing and so pins the defaults that the other rows start from.
    const Case cases[] = {
        {"CBR 128 joint", [](auto&) {}, 44100, 2, "Info", "MPEG Layer-3, 44100 Hz, 128 kbit/s CBR, Joint Stereo"},
        {"mono 22050",
         [](auto& s) {
             s.SampleRate = 22050;
             s.Channels = 1;
             s.Bitrate = 64;
         },
         22050, 1, "Info", "MPEG Layer-3, 22050 Hz, 64 kbit/s CBR, Mono"},
        {"VBR new",
         [](auto& s) {
             // With this method Bitrate is the lower bound and MaxVbrBitrate the upper one, which
             // gives the 32-256 of the text.
             s.VbrMethod = 2;
             s.VbrQuality = 2;
             s.Bitrate = 32;
             s.MaxVbrBitrate = 256;
         },
         44100, 2, "Xing", "MPEG Layer-3, 44100 Hz, VBR quality 2, 32-256 kbit/s, Joint Stereo"},
        {"ABR 160 stereo",
         [](auto& s) {
             // Method 4 aims at AbrBitrate, so the 32 in Bitrate does not show in the text.
             // ChannelMode 1 turns Joint Stereo into Stereo.
             s.VbrMethod = 4;
             s.AbrBitrate = 160;
             s.Bitrate = 32;
             s.ChannelMode = 1;
         },
         44100, 2, "Xing", "MPEG Layer-3, 44100 Hz, ABR 160 kbit/s, Stereo"},
        {"dual channel as stereo", [](auto& s) { s.ChannelMode = 4; }, 44100, 2, "Info",
         "MPEG Layer-3, 44100 Hz, 128 kbit/s CBR, Stereo"},
        {"no VBR header",
         [](auto& s) {
             // A rate of 0 reads as 44100 Hz in the text even before any source is named.
             s.WriteVbrHeader = false;
             s.SampleRate = 0;
         },
         44100, 2, nullptr, "MPEG Layer-3, 44100 Hz, 128 kbit/s CBR, Joint Stereo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each row, or the changes of earlier rows would add up.
        NCTAudioConvert3 server;
        c.set(server.Mp3Settings);
        EXPECT_EQ(server.Mp3FormatText(), QLatin1String(c.text));
        const QString out = Out(QStringLiteral("mp3_%1.mp3").arg(QLatin1String(c.name)));
        ASSERT_EQ(Convert(server, &NCTAudioConvert3::ConvertToMP3, Sine(), out).blocks.back(), 100);
        EXPECT_EQ(fixtures::ProbeStreamValue(out, QStringLiteral("sample_rate")), QString::number(c.rate));
        EXPECT_EQ(fixtures::ProbeStreamValue(out, QStringLiteral("channels")), QString::number(c.channels));
        // The marker follows the frame header and the side information: at byte 36 for 44100 Hz
        // stereo, at byte 13 for 22050 Hz mono. No tags are set here, so 200 bytes reach it
        // easily.
        const QByteArray head = fixtures::ReadFile(out).left(200);
        if (c.marker)
            EXPECT_TRUE(head.contains(c.marker));
        else
            EXPECT_FALSE(head.contains("Info") || head.contains("Xing"));
        EXPECT_NEAR(fixtures::ProbeDuration(out), 2.0, 0.1);
    }
}

TEST(ServerMp3, PresetsAndSetMp3Format)
{
    NCTAudioConvert3 server;
    // One rate for each preset in order. Presets count from 1, so preset 5 is rates[4], 32000 Hz.
    const int rates[] = {8000, 11025, 16000, 22050, 32000, 32000, 44100, 44100, 44100, 44100, 44100};
    for (int preset = 1; preset <= 11; ++preset) {
        SCOPED_TRACE(preset);
        // The presets are applied one after another to the same object, so each must overwrite the
        // rate the last one left.
        server.Mp3Settings.ApplyPreset(preset);
        EXPECT_EQ(server.Mp3Settings.SampleRate, rates[preset - 1]);
        const QString out = Out(QStringLiteral("preset%1.mp3").arg(preset));
        ASSERT_EQ(Convert(server, &NCTAudioConvert3::ConvertToMP3, Sine(), out).blocks.back(), 100);
        EXPECT_EQ(fixtures::ProbeStreamValue(out, QStringLiteral("sample_rate")), QString::number(rates[preset - 1]));
    }
    // Still the state after preset 11, the last of the loop.
    EXPECT_EQ(server.Mp3Settings.VbrMethod, 3) << "R3Mix is a VBR preset";
    // Index 0 or past the table changes nothing.
    const audioconvert::Mp3SettingsObject before = server.Mp3Settings;
    // 0 and 12 lie just outside the table on either side, so an index off by one would show.
    server.Mp3Settings.ApplyPreset(0);
    server.Mp3Settings.ApplyPreset(12);
    EXPECT_EQ(server.Mp3Settings.Bitrate, before.Bitrate);
    EXPECT_EQ(server.Mp3Settings.SampleRate, before.SampleRate);

    server.SetMp3Format(44100, 128, 2);
    // -1 selects a constant bit rate, so the text names the 128 kbit/s given above and no quality.
    server.Mp3Settings.VbrMethod = -1;
    EXPECT_EQ(server.Mp3FormatText(), QStringLiteral("MPEG Layer-3, 44100 Hz, 128 kbit/s CBR, Joint Stereo"));
}

TEST(ServerOgg, ModesAndTheirTexts)
{
    NCTAudioConvert3 server;
    // The last argument is the quality, and -1 turns it off. With both limits at 0 the 128 is a
    // plain average.
    server.SetOggFormat(44100, 2, 128, 0, 0, -1);
    EXPECT_EQ(server.OggFormatText(), QStringLiteral("Ogg Vorbis, 44100 Hz, Stereo, 128 kbit/s average"));
    // The quality is given in hundredths: 300 reads as 3.00, and the bit rate no longer appears in
    // the text.
    server.SetOggFormat(44100, 2, 128, 0, 0, 300);
    EXPECT_EQ(server.OggFormatText(), QStringLiteral("Ogg Vorbis, 44100 Hz, Stereo, quality 3.00"));
    server.SetOggFormat(44100, 2, 128, 192, 112, -1); // minimum above nominal: the triple is sorted
    EXPECT_EQ(server.OggFormatText(),
              QStringLiteral("Ogg Vorbis, 44100 Hz, Stereo, 128 kbit/s nominal, min 112, max 192"));
    const QString out = Out(QStringLiteral("managed.ogg"));
    ASSERT_EQ(Convert(server, &NCTAudioConvert3::ConvertToOgg, Sine(), out).blocks.back(), 100);
    EXPECT_EQ(fixtures::ProbeStreamValue(out, QStringLiteral("codec_name")), QStringLiteral("vorbis"));
    // 1000 is quality 10.00, the top of the Vorbis scale, and must still encode.
    server.SetOggFormat(44100, 2, 128, 0, 0, 1000);
    ASSERT_EQ(Convert(server, &NCTAudioConvert3::ConvertToOgg, Sine(), out).blocks.back(), 100);
}

// A server made to replace a stalled one takes every setting of the old one.
TEST(ServerSettings, CopySettingsFromCarriesEveryTarget)
{
    NCTAudioConvert3 old;
    old.SetAdpcmFormat(8000, 1);
    old.SetGsmFormat(8000);
    old.SetVoxFormat(6000);
    old.SetUlawFormat(8000, 1);
    old.SetAlawFormat(11025, 1);
    old.SetMp2Format(22050, 64, 1);
    old.SetG723Format(8000, 5);
    old.SetG726Format(8000, 2);
    old.SetAifcFormat(3, 16000, 1, 16);
    old.SetRawFormat(1, 8000, 1, 16);
    old.SetG721Format(8000);
    old.SetPcmFormat(22050, 1, 16);
    old.SetWmaProfile(3);
    old.SetOggFormat(44100, 2, 160, 0, 0, 500);
    // The MP3 target is an object with fields and not a setter call, so it has to be carried over
    // as a whole.
    old.Mp3Settings.ApplyPreset(11);
    old.StartPercent = 10;
    old.EndPercent = 90;
    old.OutputTags.Title = QStringLiteral("Kept");
    old.InitValue = 250;
    old.InitMode = 1;
    old.RunActive = true;

    // The texts stand in for the settings behind them. A target added to the server needs its text
    // in this list, or a forgotten copy of it would pass.
    auto texts = [](const NCTAudioConvert3& s) {
        return QStringList{s.AdpcmFormatText(), s.GsmFormatText(), s.VoxFormatText(),  s.UlawFormatText(),
                           s.AlawFormatText(),  s.Mp2FormatText(), s.G723FormatText(), s.G726FormatText(),
                           s.AifcFormatText(),  s.RawFormatText(), s.G721FormatText(), s.PcmFormatText(),
                           s.WmaFormatText(),   s.OggFormatText(), s.Mp3FormatText(),  s.AcmFormatText()};
    };
    NCTAudioConvert3 fresh;
    // Shows that the two servers differ beforehand; without that, the equality after the copy
    // would prove nothing.
    EXPECT_NE(texts(fresh), texts(old));
    fresh.CopySettingsFrom(old);
    EXPECT_EQ(texts(fresh), texts(old));
    // These values appear in none of the texts, so they are compared one by one.
    EXPECT_EQ(fresh.StartPercent, 10);
    EXPECT_EQ(fresh.EndPercent, 90);
    EXPECT_EQ(fresh.OutputTags.Title, QStringLiteral("Kept"));
    EXPECT_EQ(fresh.InitValue, 250);
    EXPECT_EQ(fresh.InitMode, 1);
    EXPECT_TRUE(fresh.RunActive);
}

} // namespace
