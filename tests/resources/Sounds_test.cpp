// The sounds the build makes for the program folder: present under the names the program looks for, whole
// files that ffprobe and ffmpeg decode, of clip length and at the level they were made for; and copied into a
// fresh program folder without overwriting what the user already has there.
#include "app/AppFolder.h"

#include "common/Fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Effect sounds of the clip buttons, the default auto clips, the position-knob scratches and the
// conversion queue's completion sound.
const char* const kSounds[] = {
    "Cheer.mp3",
    "Goal.mp3",
    "FemaleTurnItUp.mp3",
    "MaleLetsGo.mp3",
    "Swoosh1.mp3",
    "Rejected.mp3",
    "BrassFanfareChords.mp3",
    "BrassFanfareMinor.mp3",
    "BrassFanfareOcts.mp3",
    "SpaceZap2.mp3",
    "FemaleComeOnFast.mp3",
    "MaleKeepRockin.mp3",
    "DJScratch2.mp3",
    "DJScratch3.mp3",
    "DJScratch4.mp3",
    "DJScratch5.mp3",
    "DJScratch7.mp3",
    "DJScratch9.mp3",
    "HappyFeet.mp3",
    "HereWeGo.mp3",
    "Swoosh2.mp3",
    "HeyDood.mp3",
    "JetPass.mp3",
    "Yeehaw.mp3",
    "whoosh1.mp3",
    "YehLetsDance.mp3",
    "whoosh2.mp3",
    "Slider1.mp3",
    "Slider2.mp3",
    "Slider3.mp3",
    "Slider4.mp3",
    "Complete.wav",
};

struct Measured {
    QString name;
    QString codec;
    double seconds = -1;
    double peakDb = -200;
    double rmsDb[2] = {-200, -200}; // left, right
};

double toDb(double level)
{
    return level > 0 ? 20.0 * std::log10(level) : -200.0;
}

// ffprobe for the container's view, ffmpeg's decoder for the samples the program will play.
Measured measure(const QString& path)
{
    Measured m;
    m.name = QFileInfo(path).fileName();
    QByteArray probe;
    if (fixtures::Run(QStringLiteral("ffprobe"),
                      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                       QStringLiteral("stream=codec_name:format=duration"), QStringLiteral("-of"),
                       QStringLiteral("default=nw=1:nk=1"), path},
                      &probe) == 0) {
        const QList<QByteArray> lines = probe.trimmed().split('\n');
        if (lines.size() == 2) {
            m.codec = QString::fromUtf8(lines[0].trimmed());
            m.seconds = lines[1].trimmed().toDouble();
        }
    }
    QByteArray pcm;
    if (fixtures::Run(QStringLiteral("ffmpeg"),
                      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-ac"),
                       QStringLiteral("2"), QStringLiteral("-f"), QStringLiteral("f32le"), QStringLiteral("-")},
                      &pcm) != 0)
        return m;
    const auto frames = static_cast<size_t>(pcm.size()) / (2 * sizeof(float));
    if (frames == 0)
        return m;
    double peak = 0, sum[2] = {0, 0};
    for (size_t i = 0; i < 2 * frames; ++i) {
        float v;
        std::memcpy(&v, pcm.constData() + i * sizeof(float), sizeof v);
        peak = std::max(peak, static_cast<double>(std::fabs(v)));
        sum[i % 2] += static_cast<double>(v) * v;
    }
    m.peakDb = toDb(peak);
    for (int c = 0; c < 2; ++c)
        m.rmsDb[c] = toDb(std::sqrt(sum[c] / static_cast<double>(frames)));
    return m;
}

QString assetsFolder()
{
    const QString folder = app::BundledAssetsFolder();
    return folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}

} // namespace

TEST(Sounds, EveryExpectedSoundIsAWholeClipAtItsLevel)
{
    const QString folder = assetsFolder();
    ASSERT_FALSE(folder.isEmpty()) << "no bundled assets folder found from the test binary";
    QStringList paths;
    for (const char* name : kSounds)
        paths << folder + QLatin1Char('/') + QLatin1String(name);

    const QList<Measured> results = QtConcurrent::blockingMapped(paths, measure);
    for (const Measured& m : results) {
        SCOPED_TRACE(m.name.toStdString());
        EXPECT_EQ(m.codec.toStdString(), m.name.endsWith(QStringLiteral(".wav")) ? "pcm_s16le" : "mp3");
        EXPECT_GE(m.seconds, 0.3);
        EXPECT_LE(m.seconds, 4.0);
        // Made to peak at -1 dBFS: coding may move that a little, but not into clipping or far below.
        EXPECT_NEAR(m.peakDb, -1.0, 0.5);
        // Not silence with one stray peak, and not one side only: the body of the sound is well above the
        // noise floor on both sides, and about as loud on each.
        EXPECT_GT(m.rmsDb[0], -30.0);
        EXPECT_GT(m.rmsDb[1], -30.0);
        EXPECT_NEAR(m.rmsDb[0], m.rmsDb[1], 3.0);
    }
}

TEST(Sounds, SeedingFillsAFreshProgramFolderAndKeepsTheUsersFiles)
{
    const QString folder = assetsFolder();
    ASSERT_FALSE(folder.isEmpty());
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray old = qgetenv("KORVANE_HOME");
    qputenv("KORVANE_HOME", home.path().toUtf8());
    const QString own = home.path() + QStringLiteral("/Cheer.mp3");
    ASSERT_TRUE(fixtures::WriteFile(own, QByteArrayLiteral("the user's own cheer")));

    app::SeedBundledAssets();

    EXPECT_EQ(fixtures::ReadFile(own), QByteArrayLiteral("the user's own cheer"));
    for (const char* name : kSounds) {
        if (std::strcmp(name, "Cheer.mp3") == 0)
            continue;
        const QByteArray original = fixtures::ReadFile(folder + QLatin1Char('/') + QLatin1String(name));
        EXPECT_FALSE(original.isEmpty()) << name;
        EXPECT_EQ(fixtures::ReadFile(home.path() + QLatin1Char('/') + QLatin1String(name)), original) << name;
    }
    qputenv("KORVANE_HOME", old);
}
