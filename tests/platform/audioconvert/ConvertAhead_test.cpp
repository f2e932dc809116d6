// Conversions planned ahead on a pool: they run at once, reach their destination only when the server is
// asked for them, give the very file a conversion started then would give, and end without a trace.
#include "ConvertHelpers.h"

#include "app/AppFolder.h"
#include "app/RunFolder.h"
#include "app/Wait.h"
#include "media/TranscodeAhead.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A stereo tone, by default long enough to be caught encoding.
QString LongTone(const QString& name, double seconds = 30)
{
    const QString path = fixtures::TempPath(name);
    fixtures::WriteToneWav(path, 330, seconds, 44100, 2);
    return path;
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList StagingFolders()
{
    return QDir(app::RunFolder()).entryList({QStringLiteral("convert-*")}, QDir::Dirs | QDir::Hidden);
}

QString OutFolder(const char* test)
{
    const QString folder = fixtures::TempPath(QLatin1String(test));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

} // namespace

TEST(ConvertAhead, PlannedConversionsRunAtOnceAndArriveOnlyWhenAskedForAsTheSameFile)
{
    const QString out = OutFolder("ahead-same");
    const QStringList sources{LongTone("ahead-a.wav", 60), LongTone("ahead-b.wav", 20), LongTone("ahead-c.wav", 20)};
    media::TranscodeAhead pool(3);
    NCTAudioConvert3 server;
    server.SetAhead(&pool);
    server.OutputTags.Title = QStringLiteral("Planned");
    for (int i = 0; i < sources.size(); ++i)
        server.ConvertAhead(&NCTAudioConvert3::ConvertToMP3, sources[i], out + QStringLiteral("/%1.mp3").arg(i), i);
    int most = 0;
    ASSERT_TRUE(app::WaitUntil(
        [&] {
            most = std::max(most, pool.running());
            return most == 3 || pool.ready() == 3;
        },
        60000));
    EXPECT_EQ(most, 3);
    // The short ones end while the long one works; nothing is in the destination folder yet.
    ASSERT_TRUE(app::WaitUntil([&] { return pool.ready() >= 2; }, 60000));
    EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty());

    for (int i = sources.size() - 1; i >= 0; --i) {
        SCOPED_TRACE(i);
        const QString destination = out + QStringLiteral("/%1.mp3").arg(i);
        const Outcome taken = Convert(server, &NCTAudioConvert3::ConvertToMP3, sources[i], destination);
        ASSERT_TRUE(taken.errors.empty());
        EXPECT_EQ(taken.blocks.back(), 100);
        EXPECT_TRUE(taken.fileAtHundred);
        // A server without the pool, asked the same now, writes the same bytes.
        NCTAudioConvert3 alone;
        alone.OutputTags = server.OutputTags;
        const QString fresh = out + QStringLiteral("/fresh%1.mp3").arg(i);
        ASSERT_TRUE(Convert(alone, &NCTAudioConvert3::ConvertToMP3, sources[i], fresh).errors.empty());
        EXPECT_EQ(Bytes(destination), Bytes(fresh));
    }
    EXPECT_EQ(pool.pending(), 0);
    pool.clear();
    EXPECT_TRUE(StagingFolders().isEmpty());
}

TEST(ConvertAhead, APlanThatNoLongerHoldsIsNotTakenOver)
{
    const QString out = OutFolder("ahead-stale");
    const QString source = LongTone("ahead-stale.wav", 2);
    media::TranscodeAhead pool(2);
    NCTAudioConvert3 server;
    server.SetAhead(&pool);
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"other tags", [&] { server.OutputTags.Title = QStringLiteral("Changed"); }},
        {"other target", [&] { server.Mp3Settings.Bitrate = 64; }},
        {"another part", [&] { server.EndPercent = 50; }},
        {"a changed source", [&] { fixtures::WriteToneWav(source, 550, 2.5, 44100, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.OutputTags = {};
        server.Mp3Settings = {};
        server.EndPercent = 100;
        const QString destination = out + QStringLiteral("/song.mp3");
        server.ConvertAhead(&NCTAudioConvert3::ConvertToMP3, source, destination, 0);
        ASSERT_TRUE(app::WaitUntil([&] { return pool.running() == 0; }, 60000));
        c.change();
        NCTAudioConvert3 alone;
        alone.OutputTags = server.OutputTags;
        alone.Mp3Settings = server.Mp3Settings;
        alone.EndPercent = server.EndPercent;
        ASSERT_TRUE(Convert(server, &NCTAudioConvert3::ConvertToMP3, source, destination).errors.empty());
        ASSERT_TRUE(Convert(alone, &NCTAudioConvert3::ConvertToMP3, source, out + "/fresh.mp3").errors.empty());
        EXPECT_EQ(Bytes(destination), Bytes(out + "/fresh.mp3"));
        pool.dropUpTo(0); // the stale plan, when it still waits

        EXPECT_EQ(pool.pending(), 0);
    }
}

TEST(ConvertAhead, ClearEndsEveryConversionTheTakenOneTooAndLeavesNoFile)
{
    const QString out = OutFolder("ahead-clear");
    media::TranscodeAhead pool(3);
    NCTAudioConvert3 server;
    server.SetAhead(&pool);
    std::vector<int> events;
    QObject::connect(&server, &NCTAudioConvert3::ConvertBlock, [&](int p) { events.push_back(p); });
    QObject::connect(&server, &NCTAudioConvert3::Error, [&](int code) { events.push_back(-code); });
    QStringList sources;
    // Every source is written before the first is planned: on a busy disk the writing of the later ones
    // outlasted the first encode.
    for (int i = 0; i < 4; ++i)
        sources << LongTone(QStringLiteral("ahead-clear%1.wav").arg(i), 120);
    for (int i = 0; i < 4; ++i)
        server.ConvertAhead(&NCTAudioConvert3::ConvertToOgg, sources[i], out + QStringLiteral("/%1.ogg").arg(i), i);
    // At work and none done yet: the first, which the pool starts first, is taken over while it runs. A loaded
    // machine may not have all three running before one of them is done, so the test does not wait for that.
    ASSERT_TRUE(app::WaitUntil([&] { return pool.running() >= 1 && pool.ready() == 0; }, 60000));
    server.ConvertToOgg(sources[0], out + QStringLiteral("/0.ogg"));
    EXPECT_TRUE(server.IsBusy());
    pool.clear();
    EXPECT_EQ(pool.running(), 0);
    EXPECT_EQ(pool.pending(), 0);
    app::WaitUntil([] { return false; }, 300); // what was queued arrives, or nothing does
    EXPECT_TRUE(std::none_of(events.begin(), events.end(), [](int e) { return e == 100 || e < 0; }));
    EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(StagingFolders().isEmpty());
    EXPECT_FALSE(server.Stop());
}
