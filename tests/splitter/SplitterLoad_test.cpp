// Loading a file into the splitter: decoded by the recorder on a worker straight into its editor, the
// waveform's peaks built on the way, the decode's progress on the bar; nothing written to disk; files
// without audio told without a hang; a load cut off by New or by closing the window leaves nothing.
#include "app/AppFolder.h"
#include "common/Fixtures.h"
#include "commondialog/CommonDialog.h"
#include "recorder/ActiveSoundRecorder.h"
#include "recorder/SoundSession.h"
#include "splitter/frmSplitter.h"
#include "wavplayer/WaveformView.h"

#include <QDirIterator>
#include <QLabel>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using splitter::frmSplitter;

namespace {

struct Splitter {
    frmSplitter window;
    QStringList told;
    int rangeChanges = 0;
    int convertDones = 0;

    Splitter()
    {
        window.MessageAnswer = [this](const QString& text, const QString&, QMessageBox::StandardButtons,
                                      QMessageBox::Icon) {
            told << text;
            return QMessageBox::Yes;
        };
        QObject::connect(&rec(), &recorder::ActiveSoundRecorder::RangeChanged, [this] { ++rangeChanges; });
        QObject::connect(&rec(), &recorder::ActiveSoundRecorder::ConvertDone, [this] { ++convertDones; });
    }
    recorder::ActiveSoundRecorder& rec() { return *window.ActiveSoundRecorder1; }
    // Load... (or Join sound file...) with the dialog answered by `path`; returns at once.
    void start(const QString& path, bool join = false)
    {
        window.dlgCommonDialog->Answer = [path](commondialog::CommonDialog& d, bool) { d.FileName = path; };
        rangeChanges = 0;
        join ? window.mnuToolsAppendSound_Click() : window.mnuFileLoad_Click();
    }
    // The reload chain has shown the whole sound.
    bool shown()
    {
        return QTest::qWaitFor([this] { return rangeChanges > 0; }, 30000);
    }
    bool peaksAreTheSounds()
    {
        std::vector<int16_t> expected;
        return wavplayer::WaveformView::BuildPeaks(rec().Editor.Sound(), 0, expected) &&
               rec().session().peaks() == expected;
    }
};

struct LoadTest : ::testing::Test {
    void SetUp() override { frmSplitter::StartupDelayMs = 0; }
};

// An MP3 made by ffmpeg's LAME: two gliding tones and some noise.
QString Mp3(const QString& name, int seconds, int rate, int channels)
{
    const QString path = fixtures::TempPath(name);
    if (QFileInfo::exists(path))
        return path;
    const QString graph =
        QStringLiteral("aevalsrc='0.5*sin(2*PI*(300+40*t)*t)+0.1*random(0)|0.3*sin(2*PI*(700-25*t)*t)':"
                       "s=%1:d=%2")
            .arg(rate)
            .arg(seconds);
    return fixtures::Run(QStringLiteral("ffmpeg"),
                         {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                          QStringLiteral("lavfi"), QStringLiteral("-i"), graph, QStringLiteral("-ac"),
                          QString::number(channels), QStringLiteral("-c:a"), QStringLiteral("libmp3lame"),
                          QStringLiteral("-b:a"), QStringLiteral("128k"), path}) == 0
               ? path
               : QString();
}

// Every file under the program folder, where this run's working folder lies.
QStringList ProgramFolderFiles()
{
    QStringList files;
    QDirIterator it(app::AppFolder(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

} // namespace

TEST_F(LoadTest, AnMp3GoesStraightIntoTheEditorWithItsPeaksAndProgressAndWritesNoFile)
{
    const QString stereo = Mp3(QStringLiteral("glide44.mp3"), 12, 44100, 2);
    const QString mono = Mp3(QStringLiteral("glide48mono.mp3"), 7, 48000, 1); // taken in at 44100 Hz stereo
    ASSERT_FALSE(stereo.isEmpty());
    ASSERT_FALSE(mono.isEmpty());
    for (const QString& path : {stereo, mono}) {
        SCOPED_TRACE(path.toStdString());
        Splitter s;
        const QStringList before = ProgramFolderFiles();
        struct Seen {
            int percent;
            int bar;
            bool barShown;
            QString status;
        };
        std::vector<Seen> progress;
        // connected after the window's handler: sees what it made of each report
        QObject::connect(&s.rec(), &recorder::ActiveSoundRecorder::LoadProgress, [&](int percent) {
            progress.push_back({percent, s.window.ProgressBar1->value(), !s.window.ProgressBar1->isHidden(),
                                s.window.lblStatus->text()});
        });
        s.start(path);
        ASSERT_TRUE(s.shown());
        EXPECT_TRUE(s.told.isEmpty());
        EXPECT_NEAR(s.rec().Editor.Duration(), fixtures::ProbeDuration(path) * 1000, 2 * 1152 * 1000.0 / 44100);

        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back().percent, 100);
        for (size_t i = 0; i < progress.size(); ++i) {
            EXPECT_TRUE(i == 0 || progress[i].percent > progress[i - 1].percent) << i;
            EXPECT_EQ(progress[i].bar, progress[i].percent);
            EXPECT_TRUE(progress[i].barShown);
            EXPECT_EQ(progress[i].status, QStringLiteral("Loading file..."));
        }
        EXPECT_FALSE(s.window.ProgressBar1->isVisibleTo(&s.window));

        // The peaks built during the decode are the held sound's; an edit and a join are analysed again.
        EXPECT_TRUE(s.peaksAreTheSounds());
        const std::vector<int16_t>& peaks = s.rec().session().peaks();
        EXPECT_TRUE(std::any_of(peaks.begin(), peaks.end(), [](int16_t v) { return v > 8000; }));
        s.rangeChanges = 0;
        s.rec().Editor.DeleteRange(0, 1000);
        ASSERT_TRUE(s.shown());
        EXPECT_TRUE(s.peaksAreTheSounds());
        s.start(path == stereo ? mono : stereo, true);
        ASSERT_TRUE(s.shown());
        EXPECT_TRUE(s.peaksAreTheSounds());

        EXPECT_EQ(ProgramFolderFiles(), before);
    }
}

TEST_F(LoadTest, FilesWithoutAudioAreToldWithoutAHangAndACutFileKeepsWhatItHas)
{
    const QString song = Mp3(QStringLiteral("glide44.mp3"), 12, 44100, 2);
    ASSERT_FALSE(song.isEmpty());
    const QByteArray bytes = fixtures::ReadFile(song);
    QByteArray noise(256 * 1024, '\0');
    QRandomGenerator random(7);
    random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    struct Case {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {
        {"noise.mp3", noise}, {"empty.mp3", {}}, {"head.mp3", bytes.left(300)}, // the tag and part of the first frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = fixtures::TempPath(QLatin1String(c.name));
        ASSERT_TRUE(fixtures::WriteFile(path, c.content));
        Splitter s;
        const QStringList before = ProgramFolderFiles();
        s.start(path);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !s.told.isEmpty(); }, 20000));
        EXPECT_EQ(s.told, QStringList{QStringLiteral("Cannot load file ") + path});
        EXPECT_EQ(s.rec().Editor.Duration(), 0);
        EXPECT_TRUE(s.window.lblStatus->text().isEmpty());
        EXPECT_TRUE(s.window.ProgressBar1->isHidden());
        EXPECT_FALSE(s.window.tmrLoading->isActive());
        EXPECT_NE(s.window.cursor().shape(), Qt::WaitCursor);
        EXPECT_EQ(ProgramFolderFiles(), before);
    }

    // Cut in the middle of its frames: the sound up to the cut loads.
    const QString cut = fixtures::TempPath(QStringLiteral("cut.mp3"));
    ASSERT_TRUE(fixtures::WriteFile(cut, bytes.left(bytes.size() / 2 + 77)));
    Splitter s;
    s.start(cut);
    ASSERT_TRUE(s.shown());
    EXPECT_TRUE(s.told.isEmpty());
    EXPECT_NEAR(s.rec().Editor.Duration(), 6000, 300);
    EXPECT_TRUE(s.peaksAreTheSounds());
}

TEST_F(LoadTest, NewOrClosingTheWindowDuringALoadLeavesNoSoundNoBusyStateAndNoFile)
{
    const QString song = Mp3(QStringLiteral("long.mp3"), 90, 44100, 2);
    ASSERT_FALSE(song.isEmpty());
    const QStringList before = ProgramFolderFiles();
    {
        Splitter s;
        s.start(song);
        ASSERT_TRUE(s.rec().session().loading());
        s.window.mnuFileNew_Click();
        EXPECT_FALSE(s.rec().session().loading());
        QTest::qWait(300);
        EXPECT_EQ(s.convertDones, 0);
        EXPECT_EQ(s.rec().Editor.Duration(), 0);
        EXPECT_TRUE(s.window.lblStatus->text().isEmpty());
        EXPECT_TRUE(s.window.ProgressBar1->isHidden());
        EXPECT_FALSE(s.window.tmrLoading->isActive());
        EXPECT_NE(s.window.cursor().shape(), Qt::WaitCursor);
        // the next load is a load like any other
        s.start(song);
        ASSERT_TRUE(s.shown());
        EXPECT_GT(s.rec().Editor.Duration(), 89000);
    }
    for (const bool partway : {false, true}) {
        auto s = std::make_unique<Splitter>();
        bool progressed = false;
        QObject::connect(&s->rec(), &recorder::ActiveSoundRecorder::LoadProgress, [&] { progressed = true; });
        s->start(song);
        if (partway) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return progressed; }, 20000));
        }
        s->window.close();
        EXPECT_FALSE(s->rec().session().loading());
        s.reset();
        QTest::qWait(100);
    }
    EXPECT_EQ(ProgramFolderFiles(), before);
}
