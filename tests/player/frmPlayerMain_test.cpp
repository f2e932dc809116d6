/*
 * Starts, resizes and closes the player's main window and compares the outcome with the controls,
 * the shared settings and the files in the program folder. A start test writes its files and
 * globals, makes a window, has a BoxAnswerer ready for the questions and runs startUp; close()
 * then runs the shutdown that saves the state for the next window. The settings are globals, so a
 * value still in memory can look like one that was read back, and the restore test overwrites them
 * between its two windows. The layout and logo tests skip the start and call the window's handlers
 * directly.
 */
#include "player/window/frmPlayerMain.h"

#include "BoxAnswerer.h"
#include "app/AppFolder.h"
#include "app/SharedState.h"
#include "app/Twips.h"
#include "app/Wait.h"
#include "common/Fixtures.h"
#include "engine/Amp3dj.h"
#include "player/PlayerTestSupport.h"
#include "player/dialogs/frmMessage.h"
#include "player/panels/SongPanel.h"
#include "player/playlist/PlayListView.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerState.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace player;
using namespace playertest;

namespace {

// Wipes the program folder, so that a test starts without saved settings, and clears the globals
// that an earlier test may have filled. A command line left over would change how the next window
// starts.
class PlayerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        wipeProgramFolder();
        app::CommandLine.clear();
        CueOffsets.clear();
        CommandLineFile.clear();
    }
};

} // namespace

TEST_F(PlayerWindow, FirstRunAsksItsQuestionsAndASecondStartRestoresEverything)
{
    // the user's music folder: private to the test, and not made yet
    QTemporaryDir config;
    const QString music = config.path() + QStringLiteral("/Music");
    // On a Linux desktop the music folder is named in user-dirs.dirs under XDG_CONFIG_HOME.
    // Pointing that variable at a temporary folder keeps the test away from the user's real music.
    ASSERT_TRUE(fixtures::WriteFile(config.path() + QStringLiteral("/user-dirs.dirs"),
                                    "XDG_MUSIC_DIR=\"" + QFile::encodeName(music) + "\"\n"));
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // Checked before any window exists: if the redirection failed, the start below would make its
    // folder somewhere else.
    ASSERT_EQ(app::MyMediaFolder(), music);
    {
        frmPlayerMain window;
        // The names are the buttons to click, one for each question in the order they come. The
        // captions gathered on the way show which questions were asked.
        BoxAnswerer answers({QStringLiteral("btnCancel"), QStringLiteral("btnCancel")});
        ASSERT_TRUE(startUp(window));
        EXPECT_TRUE(window.isFirstRun());
        EXPECT_EQ(answers.captions, (QStringList{QStringLiteral("First time use"), QStringLiteral("Default Folder")}));
        EXPECT_EQ(CheckUpdates, 0) << "Cancel to the update question";
        EXPECT_FALSE(window.tmrPlay[1]->isActive()) << "no update check at this start";
        EXPECT_EQ(DefaultMusicFolder, app::MyMediaFolder());
        EXPECT_TRUE(QFileInfo(music).isDir()) << "the folder offered is there";
        EXPECT_EQ(app::StartFolder, DefaultMusicFolder);
        EXPECT_TRUE(QFileInfo(DefaultMusicFolder).isDir()) << "the proposed folder is made";
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(AutoPlay, 1);
        EXPECT_EQ(window.btnRound[0]->Picture(), 17);
        EXPECT_EQ(AutoFadeVolume, 50);
        EXPECT_EQ(window.Thetxt[7]->text(), QStringLiteral("4"));
        EXPECT_EQ(window.lblCurrentEQ->text(), QStringLiteral("Rock"));

        // The user changes a few things before closing through the menu's Quit.
        window.btnRound_Click(0);
        AutoFadeVolume = 70;
        FadeInTime = 4200;
        // The comma in the title checks that a saved cue offset is not cut in two at a comma when
        // it is read back.
        CueOffsets = {{QStringLiteral("Song, one"), QStringLiteral("35")}};
        window.mnuQuit->trigger();
        EXPECT_FALSE(window.isVisible());
    }
    ASSERT_TRUE(QFileInfo::exists(programFile("PlayerConfig.dat"))) << "Quit runs the shutdown";

    // Forget the values in memory, so that only the files can bring them back.
    AutoPlay = 1;
    AutoFadeVolume = 0;
    FadeInTime = 0;
    CheckUpdates = 1;
    DefaultMusicFolder.clear();
    CueOffsets.clear();

    frmPlayerMain window;
    // No buttons are given, since a second start must ask nothing; a box that did open would leave
    // its caption in the list.
    BoxAnswerer answers({});
    ASSERT_TRUE(startUp(window));
    EXPECT_FALSE(window.isFirstRun());
    EXPECT_TRUE(answers.captions.isEmpty()) << answers.captions.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(AutoPlay, 0);
    EXPECT_EQ(window.btnRound[0]->Picture(), 18);
    EXPECT_EQ(AutoFadeVolume, 70);
    // One stored level sets both decks: 70 must reach the knob of deck A as well as deck B's
    // volume.
    EXPECT_EQ(window.btnVolume[0]->x(), 70);
    EXPECT_EQ(DeckBVolume, 70);
    EXPECT_EQ(FadeInTime, 4200);
    EXPECT_EQ(CheckUpdates, 0);
    EXPECT_FALSE(window.tmrPlay[1]->isActive());
    EXPECT_EQ(DefaultMusicFolder, app::MyMediaFolder());
    ASSERT_EQ(CueOffsets.size(), 1u);
    EXPECT_EQ(CueOffsets[0].Title, QStringLiteral("Song, one"));
    window.close();
    // The environment belongs to the whole test process, so later tests need the old value back.
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST_F(PlayerWindow, TheWindowStateAtCloseComesBackAtEachStart)
{
    for (const bool maximised : {true, false}) {
        SCOPED_TRACE(maximised);
        // Wiped for each round, so that the second one does not begin with the maximised state
        // saved by the first.
        wipeProgramFolder();
        {
            frmPlayerMain first;
            BoxAnswerer answers({});
            // On a screen 900 pixels high a first run does not maximise by itself, so the state
            // saved here is the one set just below.
            ASSERT_TRUE(startUp(first, QSize(1024, 900)));
            if (maximised)
                first.showMaximized();
            else
                first.showNormal();
            first.close();
        }
        // Two more starts: the state neither flips nor drifts.
        for (int start = 0; start < 2; ++start) {
            frmPlayerMain window;
            BoxAnswerer answers({});
            ASSERT_TRUE(startUp(window, QSize(1024, 900)));
            EXPECT_EQ(window.isMaximized(), maximised) << start;
            // A further resize pass must leave the state alone, as it could otherwise undo a
            // maximised window just restored.
            window.Form_Resize();
            EXPECT_EQ(window.isMaximized(), maximised) << start;
            window.close();
            // The state is saved as 2 for maximised and 0 for normal.
            EXPECT_EQ(window.SavedWindowState, maximised ? 2 : 0) << start;
        }
    }
}

// The platform draws a frame around the window (a title bar under a window manager, two pixels offscreen):
// the place saved at close is the place the next start shows, start after start, frame and all.
TEST_F(PlayerWindow, TheWindowComesBackWhereItWasAtEachStart)
{
    {
        frmPlayerMain first;
        BoxAnswerer answers({});
        ASSERT_TRUE(startUp(first, QSize(1280, 1024)));
        // setGeometry() places the area inside the frame, and the later starts compare that same
        // corner. Saving the outer position and restoring it as the inner one, or the reverse,
        // would shift the window by the frame's width at each start.
        first.setGeometry(QRect(QPoint(130, 170), first.size()));
        first.close();
    }
    QRect saved;
    for (int start = 0; start < 3; ++start) {
        frmPlayerMain window;
        BoxAnswerer answers({});
        ASSERT_TRUE(startUp(window, QSize(1280, 1024)));
        EXPECT_EQ(window.geometry().topLeft(), QPoint(130, 170)) << start;
        // The first round has no earlier frame to compare with.
        if (start > 0) {
            EXPECT_EQ(window.frameGeometry(), saved) << start;
        }
        saved = window.frameGeometry();
        window.close();
    }
}

// At 768 pixels the window is maximised. At 900 it gets 1024 x 768 pixels, which is 15360 x 11520
// twips at 15 to the pixel, and is centred at y = (900 - 768) / 2 = 66. At 600 it keeps its
// designed 990 x 639.
TEST_F(PlayerWindow, FirstRunSizesTheWindowByTheScreenHeight)
{
    const struct {
        int screenHeight;
        bool maximised;
        QSize outerPixels; // empty: the designed size
    } cases[] = {{768, true, {}}, {900, false, {1024, 768}}, {600, false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenHeight);
        wipeProgramFolder();
        frmPlayerMain window;
        BoxAnswerer answers({});
        ASSERT_TRUE(startUp(window, QSize(1024, c.screenHeight)));
        EXPECT_EQ(window.isMaximized(), c.maximised);
        EXPECT_EQ(window.SavedWindowState, c.maximised ? 2 : 0);
        // A QSize made from empty braces is -1 x -1 and so not valid, which marks the rows without
        // an expected outer size.
        if (c.outerPixels.isValid()) {
            EXPECT_EQ(window.outerSizeTwips(), QSize(15360, 11520));
            EXPECT_EQ(window.pos(), QPoint(0, (900 - 768) / 2));
        } else if (!c.maximised) {
            EXPECT_EQ(window.size(), QSize(990, 639));
        }
        const QSize firstSize = window.size();
        window.close();
        if (c.maximised)
            continue;
        // The next start keeps the size the window had, not the smaller designed one.
        frmPlayerMain again;
        ASSERT_TRUE(startUp(again, QSize(1024, c.screenHeight)));
        EXPECT_EQ(again.size(), firstSize);
        again.close();
    }
}

TEST_F(PlayerWindow, CommandLineNamesTheFileOnDeckAAndPressesPlayASecondAfterTheListIsDrawn)
{
    // The comma and the space in the name must survive both forms of the command line, quoted and
    // bare.
    const QString song = fixtures::TempPath(QStringLiteral("Tune, one.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(song, 440, 0.5));
    // A default play list that a command-line start must not load.
    ASSERT_TRUE(fixtures::WriteFile(programFile("PlayerConfig.dat"), " 0 \r\n"));
    for (const QString& commandLine : {QStringLiteral("\"%1\"").arg(song), song}) {
        SCOPED_TRACE(commandLine.toStdString());
        const QByteArray list = song.toUtf8() + "\r\n" + song.toUtf8() + "\r\n";
        // Four lines for each song: title, album, artist and tempo. The byte 0x92 is the
        // Windows-1252 apostrophe and is not valid UTF-8, so a side file read and written again in
        // another encoding would not match at the end.
        const QByteArray side = "Don\x92t\r\nAlbum\r\nArtist\r\n120\r\nTwo\r\n\r\n\r\n000\r\n";
        ASSERT_TRUE(fixtures::WriteFile(programFile("plst.m3u"), list));
        ASSERT_TRUE(fixtures::WriteFile(programFile("plst.VLB"), side));
        app::CommandLine = commandLine;
        frmPlayerMain window;
        BoxAnswerer answers({});
        // The play timer works by sending the play button's own release signal, so the spy sees
        // the press without any mouse event.
        QSignalSpy play(window.btnPlay, &SkinImage::MouseUp);
        // The play timer is armed inside the start, so the second counts from before it.
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(startUp(window));
        EXPECT_EQ(CommandLineFile, song);
        EXPECT_EQ(window.Thetxt[3]->text(), QStringLiteral("Tune, one"));
        EXPECT_EQ(DeckAListIndex, 0);
        // The stored list has two songs, so a single row shows that only the song from the command
        // line was added.
        EXPECT_EQ(window.ListRowCount(), 1) << "the default list is not loaded";
        EXPECT_FALSE(window.tmrPlay[1]->isActive()) << "no update request with a command line";
        EXPECT_TRUE(window.tmrPlay[0]->isActive());
        EXPECT_EQ(play.count(), 0);
        ASSERT_TRUE(play.wait(3000));
        EXPECT_GE(clock.elapsed(), 950) << "Qt may fire a coarse timer up to 5 % early";
        EXPECT_EQ(play.takeFirst(), (QList<QVariant>{0, 0, 0, 0}));
        window.close();
        // A window closed with a single row leaves both files as they are, so opening one song
        // from outside does not cost the user the saved list.
        EXPECT_EQ(fixtures::ReadFile(programFile("plst.m3u")), list) << "the saved list outlives the start";
        EXPECT_EQ(fixtures::ReadFile(programFile("plst.VLB")), side);
    }
}

TEST_F(PlayerWindow, ShortCommandLineNamesNothingArmsNoUpdateCheckAndLoadsTheDefaultList)
{
    ASSERT_TRUE(fixtures::WriteFile(programFile("PlayerConfig.dat"), " 0 \r\n"));
    const QString song = fixtures::TempPath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(song, 440, 0.3));
    ASSERT_TRUE(fixtures::WriteFile(programFile("plst.m3u"), song.toUtf8() + "\r\n" + song.toUtf8() + "\r\n"));
    // The side file describes one song while the list holds two, so the second row has to find its
    // title elsewhere.
    ASSERT_TRUE(fixtures::WriteFile(programFile("plst.VLB"), "First\r\nAlbum\r\nArtist\r\n120\r\n"));
    // Two characters are too short to name a file: no song is put on deck A and the play timer
    // stays off, while the default list is loaded as in a plain start.
    app::CommandLine = QStringLiteral("ab");
    frmPlayerMain window;
    BoxAnswerer answers({});
    ASSERT_TRUE(startUp(window));
    EXPECT_TRUE(CommandLineFile.isEmpty());
    EXPECT_TRUE(window.Thetxt[3]->text().isEmpty());
    EXPECT_FALSE(window.tmrPlay[1]->isActive());
    EXPECT_FALSE(window.tmrPlay[0]->isActive());
    EXPECT_EQ(window.ListRowCount(), 2);
    EXPECT_EQ(window.ListSubItem(1, 2), QStringLiteral("First"));
    EXPECT_EQ(window.ListSubItem(2, 2), QStringLiteral("tone")) << "rows past the side file take the file's name";
    EXPECT_EQ(window.Thetxt[2]->text(), QStringLiteral("2 Songs"));
    window.close();
}

// With no rows the list file is deleted and the side file kept, with one row both stay untouched,
// and with three both are written anew from the rows.
TEST_F(PlayerWindow, ShutdownWritesTheDefaultListByItsRows)
{
    // The accent checks that the path is written as UTF-8, and the comma and quotes that they pass
    // through unchanged.
    const QString song = fixtures::TempPath(QStringLiteral("S\u00e9, \"q\".wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(song, 440, 0.3));
    const struct {
        int rows;
        bool listKept; // plst.m3u exists afterwards
        bool rewritten;
    } cases[] = {{0, false, false}, {1, true, false}, {3, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        ASSERT_TRUE(fixtures::WriteFile(programFile("plst.m3u"), "old\r\n"));
        ASSERT_TRUE(fixtures::WriteFile(programFile("plst.VLB"), "old\r\n"));
        frmPlayerMain window;
        window.SideFileLoaded = -1;
        // There is no start here, so the rows are built by hand. The four side lists run parallel
        // to the engine's play list and need one entry each per song, or titles and tempos would
        // slip to the wrong rows.
        for (int i = 0; i < c.rows; ++i) {
            window.Amp3dj1->PlayListAdd(0, song, i);
            window.SideTitles << QStringLiteral("Title %1").arg(i);
            window.SideAlbums << QStringLiteral("Album");
            window.SideArtists << QStringLiteral("Artist");
            window.SideTempos << QStringLiteral("128");
        }
        BPMMode = 1;
        window.FillListView(0, window.ListView1);
        // BPMMode is a global, so it is on only while the rows are filled.
        BPMMode = 0;
        window.close();
        EXPECT_EQ(QFileInfo::exists(programFile("plst.m3u")), c.listKept);
        EXPECT_TRUE(QFileInfo::exists(programFile("plst.VLB"))) << "the side file is never deleted";
        if (c.rewritten) {
            // Each row gives one line, even when the same song comes up several times: three rows,
            // three equal lines.
            EXPECT_EQ(fixtures::ReadFile(programFile("plst.m3u")), (song.toUtf8() + "\r\n").repeated(c.rows));
            QByteArray side;
            for (int i = 0; i < c.rows; ++i)
                side += "Title " + QByteArray::number(i) + "\r\nAlbum\r\nArtist\r\n128\r\n";
            EXPECT_EQ(fixtures::ReadFile(programFile("plst.VLB")), side);
        } else {
            EXPECT_EQ(fixtures::ReadFile(programFile("plst.VLB")), QByteArray("old\r\n"));
            if (c.listKept) {
                EXPECT_EQ(fixtures::ReadFile(programFile("plst.m3u")), QByteArray("old\r\n")) << "one song keeps both";
            }
        }
    }
}

// Heights are in twips. What is left after 3520 is shared among panels of at least 1620 each,
// seven at most, and VisiblePanels is the index of the last one shown. For 10135, 6615 / 1620
// allows four panels, so the index is 3; for 3520 + 1619 one twip is missing and it is -1. The
// tall clip area begins at 11400, and 11399 still gets the low one.
TEST_F(PlayerWindow, ResizeLaysOutAsManySongPanelsAsFit)
{
    frmPlayerMain window;
    const struct {
        double height;
        int visiblePanels;
        std::vector<double> tops;
        bool tallClips;
    } cases[] = {
        {10135, 3, {1230, 2895, 4560, 6225}, false},
        {11400, 3, {1230, 3317, 5404, 7491}, true},
        {11399, 3, {1230, 3316, 5402, 7488}, false},
        {3520 + 7 * 1620, 6, {1230, 2850, 4470, 6090, 7710, 9330, 10950}, true},
        {20000, 6, {}, true},
        {3520 + 1619, -1, {}, false},
        {3520 + 1620, 0, {1230}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        window.ArrangeControls(14865, c.height);
        EXPECT_EQ(window.VisiblePanels, c.visiblePanels);
        for (size_t i = 0; i < c.tops.size(); ++i)
            EXPECT_EQ(window.SongPanels[i]->y(), app::Px(c.tops[i])) << i;
        // All seven panels are checked, not just the fitting ones, because the window is reused
        // and a panel shown for a taller height must be hidden again for a lower one.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(!window.SongPanels[i]->isHidden(), i <= c.visiblePanels) << i << ": empty panels too";
        EXPECT_EQ(!window.cboClipList->isHidden(), c.tallClips);
        EXPECT_EQ(window.PanelClips->height(), app::Px(c.tallClips ? 3000 : 1455));
        EXPECT_EQ(window.PanelBottom->y(), app::Px(c.height - 2270));
        EXPECT_EQ(window.ListView1->height(), app::Px(c.height - 3520));
        // The list is given its new height while it stays hidden; laying out must not bring it up
        // over the song panels.
        EXPECT_TRUE(window.ListView1->isHidden());
    }
    // The right-hand controls keep their distance from the right edge: the tools at 20000 - 5325 =
    // 14675 twips, the scroll bar 240 left of them and the panel's button another 460.
    // PanelControls[1] is centred instead, less 60.
    window.ArrangeControls(20000, 10135);
    EXPECT_EQ(window.PanelTools->x(), app::Px(20000 - 5325));
    EXPECT_EQ(window.Image17->x(), app::Px(20000 - 2670));
    EXPECT_EQ(window.VScroll1->x(), app::Px(20000 - 5325 - 240));
    EXPECT_EQ(window.SongPanels[0]->btnGetBPM->x(), app::Px(20000 - 5325 - 240 - 460));
    EXPECT_EQ(window.PanelControls[1]->x(), app::Px((20000 - 14805) / 2.0 - 60));

    // With the now-playing panel shown, the panels are laid out but stay hidden.
    window.PanelPlaying->show();
    window.ArrangeControls(14865, 10135);
    EXPECT_EQ(window.VisiblePanels, 3);
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(window.SongPanels[i]->isHidden());
    // 6615 is the height 10135 less the fixed 3520. Half of the 75 left over is 37.5, rounded up
    // to 38, so the top is at 728 twips before it becomes pixels.
    EXPECT_EQ(window.PanelImg->y(), app::Px(std::round((6615 - 6540) / 2.0) + 690));
}

// A top edge above the screen would put the title bar out of reach, so a resize pass moves the
// window back. The 400 x 300 size is small enough to be centred, and the centring goes by the
// outer size.
TEST_F(PlayerWindow, WindowAboveTheScreenComesBackCentredWhenItFits)
{
    frmPlayerMain window;
    window.resize(400, 300);
    window.move(10, -50);
    window.Form_Resize();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QSize outer = window.outerSizeTwips();
    EXPECT_EQ(window.y(), (screen.height() - app::Px(outer.height())) / 2);
    EXPECT_EQ(window.x(), (screen.width() - app::Px(outer.width())) / 2);
}

TEST_F(PlayerWindow, LogoAnimationRunsSevenTicksAndEndsOnTheStillLogo)
{
    frmPlayerMain window;
    QList<int> pictures;
    window.tmrPlay[2]->start();
    for (int tick = 0; tick < 7; ++tick) {
        // The handler is called directly, so the seven ticks do not depend on the timer's
        // interval. The seventh shows the still picture 99, sets the frame count back to 0 and
        // stops the timer.
        window.tmrPlay_Timer(2);
        pictures << window.Image17->Picture();
    }
    EXPECT_EQ(pictures, (QList<int>{100, 101, 102, 103, 104, 105, 99}));
    EXPECT_EQ(window.LogoFrame, 0);
    EXPECT_FALSE(window.tmrPlay[2]->isActive());
    // Timer 3 only starts the animation timer again; the picture changes at the next tick of timer
    // 2.
    window.tmrPlay_Timer(3);
    EXPECT_TRUE(window.tmrPlay[2]->isActive());
    window.tmrPlay_Timer(2);
    EXPECT_EQ(window.Image17->Picture(), 100) << "the next run starts again at 100";
}
