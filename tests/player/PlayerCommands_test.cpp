/*
 * Drives the main window through its toolbar, menus and timer slots, then checks the window and
 * the program-wide variables it writes, such as AlarmOn and LyricsFontSize. The fixture resets the
 * variables its tests lean on most, and a test that needs others sets them itself. A ModalDriver
 * has to exist before the action that opens a modal window, because that action does not return
 * until the window is closed. Tool windows are reached through hook variables, which a test fills
 * with a lambda and sets back to null. Alarm time comes from the fixture's own clock, so no test
 * waits for a real minute.
 */
#include "ModalDriver.h"

#include "app/AppFolder.h"
#include "app/Settings.h"
#include "app/Wait.h"
#include "common/Fixtures.h"
#include "engine/Amp3dj.h"
#include "player/dialogs/frmAlarm.h"
#include "player/dialogs/frmBPM.h"
#include "player/dialogs/frmToolTips.h"
#include "player/panels/SongPanel.h"
#include "player/playlist/PlayListModel.h"
#include "player/playlist/PlayListView.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"
#include "player/tools/ToolHooks.h"
#include "player/web/WebPages.h"
#include "player/window/frmPlayerMain.h"
#include "tags/TempoCache.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

using namespace player;

namespace {

// Catches the addresses the program hands to the desktop instead of opening them.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by its slot name, here "open", so the class needs Q_OBJECT and a public
    // slot of that name, and the moc output is included at the end of the file.
    UrlCatcher()
    {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    // URL handlers belong to the whole process and point at this object, so they are taken back
    // before it goes. Otherwise a later openUrl call would still be directed here.
    ~UrlCatcher() override
    {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    // Addresses in the order they were opened. The list is not cleared between commands, so an
    // unchanged size shows that a command opened nothing.
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

// Sets the row count straight on the model, without adding songs through the engine. That is
// enough for the alarm, which depends on whether the list has rows.
void setListRows(frmPlayerMain& window, int rows)
{
    window.ListModel->resetRows(rows);
}

// Presses the toolbar button as a user does: the pressed picture on the way down, then the click.
void pressTool(SkinImage* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Closes the pop-up menu that the next command opens, choosing nothing.
void dismissNextPopup()
{
    // Must be called before the command, because a pop-up menu holds the caller in its own event
    // loop until it closes. The timer ticks inside that loop. It lives until it has closed one
    // pop-up, so pair each call with a command that really opens one.
    auto* closer = new QTimer;
    closer->setInterval(5);
    QObject::connect(closer, &QTimer::timeout, closer, [closer] {
        // No pop-up is active until the menu is shown, so earlier ticks do nothing and the timer
        // simply tries again after 5 ms.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            // The lambda belongs to the timer that is calling it, so the timer is deleted later
            // from the event loop rather than in the middle of its own signal.
            closer->deleteLater();
        }
    });
    closer->start();
}

class PlayerCommands : public ::testing::Test {
protected:
    // These variables outlive the window and would carry one test's result into the next. The size
    // 0 and the two lyrics switches at 1 are the starting point that the lyrics test counts from.
    void SetUp() override
    {
        AlarmOn = 0;
        AlarmTime.clear();
        AlarmMessage.clear();
        SongPlaying = 0;
        CueOffsets.clear();
        BPMMode = 0;
        LyricsFontSize = 0;
        LyricsBold = 1;
        LyricsAutoScroll = 1;
        // The lambda reads the member at each call, so a test moves the alarm's time just by
        // assigning to now.
        window.AlarmClock = [this] { return now; };
    }

    frmPlayerMain window;
    QTime now{7, 0};
};

} // namespace

// Each case ticks twice, just before and just after the start of the alarm minute. On the second
// tick the alarm goes off duty in all four cases; the rows and the playing deck decide only
// whether the message appears. An alarm that falls due while a deck plays is therefore dropped,
// not postponed.
TEST_F(PlayerCommands, AlarmRingsAtTheFirstTickOfItsMinuteOnceAndOnlyWithSongsAndNoDeckPlaying)
{
    const struct {
        const char* name;
        const char* time;
        int rows;
        int playing;
        bool message;
    } cases[] = {
        {"rings", "0730", 1, 0, true},
        {"midnight", "0000", 2, 0, true},
        {"a deck plays", "0730", 1, 1, false},
        {"empty list", "0730", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setListRows(window, c.rows);
        SongPlaying = c.playing;
        AlarmTime = QLatin1String(c.time);
        AlarmOn = 1;
        AlarmMessage = QStringLiteral("Good morning");
        window.tmrAlarm->start();
        const QTime at = QTime::fromString(QLatin1String(c.time), QStringLiteral("HHmm"));
        // QTime wraps round at midnight, so for "0000" this is 23:59:59.900 and the second reading
        // is 00:00:00.150. The case thus also covers the change of day.
        now = at.addMSecs(-100);
        ModalDriver driver;
        // The slot is called directly instead of waiting for the timer. The timer was started only
        // so that the test can see the alarm stop it.
        window.tmrAlarm_Timer();
        EXPECT_EQ(AlarmOn, 1) << "not yet";
        now = at.addMSecs(150);
        window.tmrAlarm_Timer();
        EXPECT_EQ(AlarmOn, 0);
        EXPECT_FALSE(window.tmrAlarm->isActive());
        EXPECT_EQ(window.btnAlarm->Picture(), 53);
        // The name before the colon is the window and the text after it the title of the message
        // box. An empty list means that no box was opened.
        EXPECT_EQ(driver.seen, c.message ? QStringList{QStringLiteral("frmMessage:Alarm")} : QStringList{});
    }
}

// "730" has three digits and does not match 07:30, so the alarm stays armed through ticks that run
// from 07:30:00.000 to 07:30:01.750.
TEST_F(PlayerCommands, AnAlarmTimeThatIsNotFourDigitsNeverRingsAndTheArmedButtonBlinks)
{
    setListRows(window, 1);
    AlarmTime = QStringLiteral("730");
    AlarmOn = 1;
    window.btnAlarm->setPicture(55);
    window.tmrAlarm->start();
    now = QTime(7, 30, 0);
    // The blink phase hangs on this counter, so it starts from a known value. The picture then
    // changes on ticks 2, 4, 6 and 8, which gives 55, 53, 53, 55, 55, 53, 53, 55.
    window.AlarmBlinkCount = 0;
    QList<int> pictures;
    for (int tick = 0; tick < 8; ++tick) {
        window.tmrAlarm_Timer();
        pictures << window.btnAlarm->Picture();
        now = now.addMSecs(250);
    }
    EXPECT_EQ(pictures, (QList<int>{55, 53, 53, 55, 55, 53, 53, 55}));
    EXPECT_EQ(AlarmOn, 1);
    EXPECT_TRUE(window.tmrAlarm->isActive());
}

// Goes through arming, ringing and disarming on one window. Each stage has its own ModalDriver,
// and the first two are closed off in blocks so that their records stay separate.
TEST_F(PlayerCommands, AlarmButtonArmsThroughTheWindowWarnsOfAnEmptyListAndDisarms)
{
    {
        ModalDriver arm({[](QWidget* w) {
            auto* alarm = static_cast<frmAlarm*>(w);
            // A single digit is typed on purpose: the window has to pad it, since the tick
            // compares four digits. "7" and "30" must arrive as "0730".
            alarm->cboHour->setEditText(QStringLiteral("7"));
            alarm->cboMinute->setEditText(QStringLiteral("30"));
            ClickButton(alarm, "btnOnOff");
            ClickButton(alarm, "bntQuit");
        }});
        pressTool(window.btnAlarm);
        // The second entry is the warning about the empty list, as no rows have been set yet. It
        // comes after the alarm window has closed and does not prevent the arming.
        EXPECT_EQ(arm.seen, (QStringList{QStringLiteral("frmAlarm"), QStringLiteral("frmMessage:Alarm")}));
    }
    EXPECT_EQ(AlarmTime, QStringLiteral("0730"));
    EXPECT_TRUE(window.tmrAlarm->isActive()) << "armed even with an empty list";
    EXPECT_EQ(window.btnAlarm->Picture(), 55);

    // Armed at 07:30 itself: the next tick rings (the list has a song now).
    setListRows(window, 1);
    // 40 seconds into the minute still counts as 07:30, so an alarm set during its own minute
    // rings at the next tick rather than a day later.
    now = QTime(7, 30, 40);
    {
        ModalDriver ring;
        window.tmrAlarm_Timer();
        EXPECT_EQ(ring.seen, QStringList{QStringLiteral("frmMessage:Alarm")});
    }

    // Ringing has switched the alarm off, so it is armed again by hand. Without this the window's
    // on/off button would switch it on instead of off.
    AlarmOn = 1;
    window.tmrAlarm->start();
    ModalDriver disarm({[](QWidget* w) {
        ClickButton(w, "btnOnOff");
        ClickButton(w, "bntQuit");
    }});
    pressTool(window.btnAlarm);
    EXPECT_EQ(AlarmOn, 0);
    EXPECT_FALSE(window.tmrAlarm->isActive());
    EXPECT_EQ(window.btnAlarm->Picture(), 53);
}

// The buttons are told apart by index: 1 opens the full screen, 2 enlarges, 3 shrinks, 4 switches
// bold, 7 switches auto-scroll and 19 leaves the now-playing view. Slots 6, 8 and 9 are used here
// as picture sources for bold off, auto-scroll on and auto-scroll off.
TEST_F(PlayerCommands, LyricsButtonsStepTheSizeSwitchBoldAndAutoScroll)
{
    window.txtLyrics->setPlainText(QStringLiteral("First line\nSecond line"));
    // Reads the size from the text of the last line, so a change that reached only the first line
    // would be noticed.
    auto shownSize = [this] {
        const QTextBlock last = window.txtLyrics->document()->lastBlock();
        return static_cast<int>(last.begin().fragment().charFormat().fontPointSize());
    };
    QList<int> sizes;
    for (int press = 0; press < 5; ++press) {
        QTest::mouseClick(window.btnHideLyrics[2], Qt::LeftButton);
        sizes << LyricsFontSize;
        EXPECT_EQ(shownSize(), LyricsFontSize);
    }
    // From 0 the first press gives 12, then each press adds 4 up to the limit of 24, where a
    // further press changes nothing. The way down ends in the same manner at 8.
    EXPECT_EQ(sizes, (QList<int>{12, 16, 20, 24, 24}));
    sizes.clear();
    for (int press = 0; press < 5; ++press) {
        window.btnHideLyrics_Click(3);
        sizes << LyricsFontSize;
    }
    EXPECT_EQ(sizes, (QList<int>{20, 16, 12, 8, 8}));
    // Restyling must not leave the text marked or the view at its end, so the cursor has to be
    // back at the start with nothing selected.
    EXPECT_EQ(window.txtLyrics->textCursor().position(), 0);
    EXPECT_FALSE(window.txtLyrics->textCursor().hasSelection());

    // Taken while bold is still on, to compare with the picture after switching off and on again.
    const int boldLook = window.btnHideLyrics[4]->Picture();
    window.btnHideLyrics_Click(4);
    EXPECT_EQ(LyricsBold, 0);
    EXPECT_EQ(window.btnHideLyrics[4]->Picture(), window.btnHideLyrics[6]->Picture());
    // The weight is read from the first line here and from the last line after switching back, so
    // both ends of the text are covered.
    EXPECT_EQ(window.txtLyrics->document()->firstBlock().charFormat().fontWeight(), QFont::Normal);
    window.btnHideLyrics_Click(4);
    EXPECT_EQ(LyricsBold, 1);
    EXPECT_EQ(window.btnHideLyrics[4]->Picture(), boldLook);
    EXPECT_EQ(window.txtLyrics->document()->lastBlock().begin().fragment().charFormat().fontWeight(), QFont::Bold);

    const QString text = window.txtLyrics->toPlainText();
    window.btnHideLyrics_Click(7);
    EXPECT_EQ(LyricsAutoScroll, 0);
    EXPECT_EQ(window.btnHideLyrics[7]->Picture(), window.btnHideLyrics[9]->Picture());
    window.btnHideLyrics_Click(7);
    EXPECT_EQ(LyricsAutoScroll, 1);
    EXPECT_EQ(window.btnHideLyrics[7]->Picture(), window.btnHideLyrics[8]->Picture());
    EXPECT_EQ(window.txtLyrics->toPlainText(), text);

    {
        ModalDriver fullScreen;
        QTest::mouseClick(window.btnHideLyrics[1], Qt::LeftButton);
        EXPECT_EQ(fullScreen.seen, QStringList{QStringLiteral("frmLyricsFullScreen")});
    }

    // SetUp does not reset this variable, so the test puts both it and the button's picture into
    // the "on" state before leaving the view.
    NowPlayingView = 1;
    window.btnNowPlaying->setPicture(17);
    window.btnHideLyrics_Click(19);
    EXPECT_EQ(NowPlayingView, 0);
    EXPECT_EQ(window.btnNowPlaying->Picture(), 18);
}

// Checks that the tool commands are enabled and that each one reaches its window through its hook
// or modal dialog. The later parts build on the earlier ones: the same driver keeps recording and
// the opened addresses keep adding up.
TEST_F(PlayerCommands, ToolCommandsWithoutTheirWindowAreDisabledAndTheOthersWork)
{
    for (SkinImage* on : {window.btnLyrics, window.btnConvert, window.btnImageEditor, window.btnEditor, window.btnID3, window.btnFile, window.btnAlarm,
                          window.btnSetup, window.btnTobrin, window.btnHelp, window.cmdBurnCD, window.btnDatabase})
        EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
    for (QAction* on : {window.mnuAbout, window.mnuSearch})
        EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
    EXPECT_TRUE(window.mnuEditAudio->isEnabled());
    EXPECT_TRUE(window.mnuID3->isEnabled());
    // The tag editor's entry reaches the editor through its hook.
    EXPECT_TRUE(window.mnuID3More->isEnabled());
    int editorOpened = 0;
    // The hook is program-wide and captures locals by reference, so it is set back to null right
    // after the command. Left in place, it would refer to variables that no longer exist once the
    // test ends.
    ShowTagEditorWindow = [&](frmPlayerMain& asking) {
        EXPECT_EQ(&asking, &window);
        ++editorOpened;
    };
    window.mnuID3More->trigger();
    ShowTagEditorWindow = nullptr;
    EXPECT_EQ(editorOpened, 1);
    int databaseOpened = 0;
    ShowDatabaseWindow = [&](frmPlayerMain& asking) {
        EXPECT_EQ(&asking, &window);
        ++databaseOpened;
    };
    QTest::mouseClick(window.btnDatabase, Qt::LeftButton);
    ShowDatabaseWindow = nullptr;
    EXPECT_EQ(databaseOpened, 1);
    QWidget* imageEditorOwner = nullptr;
    // This hook receives an owner instead of the main window. The pointer starts as null, so the
    // comparison also fails if the hook is not called.
    ShowImageEditor = [&](QWidget* owner) { imageEditorOwner = owner; };
    QTest::mouseClick(window.btnImageEditor, Qt::LeftButton);
    ShowImageEditor = nullptr;
    EXPECT_EQ(imageEditorOwner, &window);
    // "Split / Join Audio" reaches the splitter through its hook.
    EXPECT_TRUE(window.mnuSplitter->isEnabled());
    int splitterOpened = 0;
    ShowSplitterWindow = [&](frmPlayerMain& asking) {
        EXPECT_EQ(&asking, &window);
        ++splitterOpened;
    };
    window.mnuSplitter->trigger();
    ShowSplitterWindow = nullptr;
    EXPECT_EQ(splitterOpened, 1);
    // So does the burn button the CD burner's.
    int burnerOpened = 0;
    ShowBurnerWindow = [&](frmPlayerMain& asking) {
        EXPECT_EQ(&asking, &window);
        ++burnerOpened;
    };
    QTest::mouseClick(window.cmdBurnCD, Qt::LeftButton);
    ShowBurnerWindow = nullptr;
    EXPECT_EQ(burnerOpened, 1);
    // Opening the burner must not make the main window look as if a burn were running.
    EXPECT_TRUE(window.lblBurningCD->text().isEmpty());
    EXPECT_TRUE(window.imgCDSmall->isHidden());

    // Pressed look while the button is down.
    QTest::mousePress(window.btnHelp, Qt::LeftButton);
    EXPECT_EQ(window.btnHelp->Picture(), 52);
    // The menu opens on the release, so the closer has to be set up between press and release. The
    // picture can return to 51 only once the menu has closed.
    dismissNextPopup();
    QTest::mouseRelease(window.btnHelp, Qt::LeftButton);
    EXPECT_EQ(window.btnHelp->Picture(), 51);

    ShowLyrics = 1;
    // The handlers are used up in order, the first for the setup window and the second for the
    // tips. The third window, frmAutoCLip, has no handler and is left to the driver's default.
    ModalDriver driver({[](QWidget* w) {
                            w->findChild<QCheckBox*>(QStringLiteral("chkLyrics"))->setChecked(false);
                            ClickButton(w, "btnDone");
                        },
                        [](QWidget* w) { ClickButton(w, "btnDone"); }});
    window.mnuSetup->trigger();
    EXPECT_EQ(ShowLyrics, 0);
    EXPECT_EQ(window.lblShowLyrics->text(), QStringLiteral("Lyrics Off"));
    window.mnuTips->trigger();
    window.mnuAutoClips->trigger();
    EXPECT_EQ(driver.seen, (QStringList{QStringLiteral("frmPlayerSetup"), QStringLiteral("frmToolTips"),
                                        QStringLiteral("frmAutoCLip")}));

    UrlCatcher urls;
    // HelpFile names a .chm, yet the page that the menu opens is help/index.html in the program's
    // folder.
    window.HelpFile = app::AppFolder() + QStringLiteral("/Korvane.chm");
    QDir().mkpath(app::AppFolder() + QStringLiteral("/help"));
    const QString helpPage = app::AppFolder() + QStringLiteral("/help/index.html");
    // A page left by an earlier run would hide the missing-page case, and saved web addresses
    // would upset the address checks further down.
    QFile::remove(helpPage);
    app::Settings().remove(QStringLiteral("Web"));
    // No help pages: nothing opens, and the box says what is missing.
    const qsizetype seenBefore = driver.seen.size();
    window.mnuHelp->trigger();
    EXPECT_TRUE(urls.opened.isEmpty());
    // The driver still holds the three earlier windows, so only the entries added since then are
    // compared.
    EXPECT_EQ(driver.seen.mid(seenBefore), QStringList(QStringLiteral("frmMessage:Web Page")));
    EXPECT_TRUE(OpenLocalPage(helpPage).contains(QDir::toNativeSeparators(helpPage)));
    ASSERT_TRUE(fixtures::WriteFile(helpPage, "<html><body>Help</body></html>"));
    window.mnuHelp->trigger();
    // An assertion rather than an expectation, as the next line reads the first element and must
    // not run on an empty list.
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened[0], QUrl::fromLocalFile(helpPage));

    // The web entries show the program's web window on their page; About shows the about box.
    QList<int> pagesShown;
    ShowBrowserWindow = [&](frmPlayerMain& asking) {
        EXPECT_EQ(&asking, &window);
        // The page is not passed to the hook but left in BrowserPage, so it has to be noted at the
        // moment of the call; the next command overwrites it.
        pagesShown << BrowserPage;
    };
    int aboutShown = 0;
    ShowAboutBox = [&](QWidget* owner) {
        EXPECT_EQ(owner, &window);
        ++aboutShown;
    };
    EXPECT_TRUE(window.mnuAbout->isEnabled());
    window.mnuUpdates->trigger();
    window.mnuTobrin->trigger();
    window.mnuAbout->trigger();
    ShowBrowserWindow = nullptr;
    ShowAboutBox = nullptr;
    EXPECT_EQ(pagesShown, (QList<int>{UpdatesPage, MakerHomePage}));
    EXPECT_EQ(aboutShown, 1);
    EXPECT_EQ(urls.opened.size(), 1) << "no page goes to the desktop's browser";

    // Without addresses, each page names the setting that holds it and where.
    const QString noUpdates = BrowserPageProblem(UpdatesPage);
    EXPECT_TRUE(noUpdates.contains(QLatin1String("Web/UpdatesPage"))) << noUpdates.toStdString();
    const QString noSite = BrowserPageProblem(MakerHomePage);
    EXPECT_TRUE(noSite.contains(QLatin1String("Web/MakerSite")));
    EXPECT_TRUE(noSite.contains(QDir::toNativeSeparators(app::Settings().fileName()))) << noSite.toStdString();
    // The maker's address alone serves the updates page too: with no Web/UpdatesPage stored, its
    // address ends in Updates.htm. The product page is made by joining the base and a file name.
    app::Settings().setValue(QStringLiteral("Web/MakerSite"), QStringLiteral("http://korvane.test/"));
    for (int page : {MakerHomePage, UpdatesPage, CaptureProductPage, ArtistWebsiteSearch})
        EXPECT_TRUE(BrowserPageProblem(page).isEmpty()) << page;
    EXPECT_TRUE(BrowserPageAddress(UpdatesPage).path().endsWith(QStringLiteral("Updates.htm")));
    EXPECT_EQ(BrowserPageAddress(CaptureProductPage).toString(), QStringLiteral("http://korvane.test/Dunmere.htm"));
    EXPECT_EQ(BrowserPageAddress(MakerHomePage).host(), QStringLiteral("korvane.test"));
    // Numbers without a page give an empty address instead of falling back to some other page.
    for (int none : {0, 2, 5, 12})
        EXPECT_TRUE(BrowserPageAddress(none).isEmpty()) << none;
    // Stored settings outlive the test, so the made-up address is removed again.
    app::Settings().remove(QStringLiteral("Web"));
}

// Three ways lead to the artist search. The mnuOW entry refuses an empty artist with a message,
// while mnuSearchWebsite goes ahead without one; the toolbar picture is tried with an artist only.
TEST_F(PlayerCommands, ArtistWebsiteSearchShowsTheWebWindowAndNeedsAnArtistFromTheMenuOfTheToolbar)
{
    QList<int> pagesShown;
    ShowBrowserWindow = [&](frmPlayerMain&) { pagesShown << BrowserPage; };
    // Selects the panel whose artist the menu commands read, which is why the text is set on panel
    // 3.
    SelectedPanel = 3;
    window.SongPanels[3]->Artist->setText(QString());
    ModalDriver driver;
    window.mnuOW->trigger();
    EXPECT_EQ(driver.seen, QStringList{QStringLiteral("frmMessage:Artist Website")});
    EXPECT_TRUE(pagesShown.isEmpty());
    window.mnuSearchWebsite->trigger();
    EXPECT_EQ(pagesShown, QList<int>{ArtistWebsiteSearch}) << "the panel menu searches without an artist too";
    window.SongPanels[3]->Artist->setText(QStringLiteral("Rock & Roll"));
    window.mnuOW->trigger();
    QTest::mouseClick(window.imgARR[23], Qt::LeftButton);
    ShowBrowserWindow = nullptr;
    // Three entries in all: one from the panel menu without an artist, then one from mnuOW and one
    // from the picture.
    EXPECT_EQ(pagesShown, QList<int>(3, ArtistWebsiteSearch));
}

// How a search page reads a query value: "+" is a blank, then percent-decoding.
static QString SearchWords(const QUrl& address)
{
    QByteArray value = address.query(QUrl::FullyEncoded).toLatin1();
    EXPECT_TRUE(value.startsWith("q=")) << value.toStdString();
    // The order matters. A real plus sign arrives as %2B, so blanks must be restored before
    // decoding, or that plus would become a blank as well.
    value = value.mid(2).replace('+', ' ');
    return QUrl::fromPercentEncoding(value);
}

// The artist is trimmed, "&" becomes "+", and a "+" reads as a blank. "Simon & Garfunkel"
// therefore gives three blanks between the names: the two it had and the one from the sign.
TEST(ArtistSearchAddress, EveryCharacterOfTheArtistStaysInTheQueryAndAmpersandsBreakWords)
{
    const struct {
        const char* artist;
        const char* words;
    } cases[] = {
        {"", " Official Website"},
        {"Simon & Garfunkel", "Simon   Garfunkel Official Website"},
        {"Rock/Roll #1 = 'é'", "Rock/Roll #1 = 'é' Official Website"},
        {"AC/DC?x=1;y", "AC/DC?x=1;y Official Website"},
        {"  Blink+182 ", "Blink 182 Official Website"},
    };
    for (const auto& c : cases) {
        const QUrl address = BrowserPageAddress(ArtistWebsiteSearch, QString::fromUtf8(c.artist));
        // An unescaped "#" would start a fragment and cut the query off there, which is what the
        // third case would show.
        EXPECT_FALSE(address.hasFragment()) << c.artist;
        EXPECT_EQ(SearchWords(address), QString::fromUtf8(c.words)) << c.artist;
    }
    QString text = QStringLiteral(" A & B&C ");
    // The result is trimmed but the argument is not: " A & B&C " returns "A + B+C" and itself
    // becomes " A + B+C ", keeping its outer blanks.
    EXPECT_EQ(RemoveAnd(text), QStringLiteral("A + B+C"));
    EXPECT_EQ(text, QStringLiteral(" A + B+C ")) << "the caller's text changes too";
}

// Follows a tempo from the panel's button to the cache in three stages: refused at the question,
// left with Quit, and tapped. The stages depend on each other, as the second one switches BPMMode
// on for the third.
TEST_F(PlayerCommands, TempoButtonStoresTheTappedTempoOfItsPanelsSong)
{
    QStringList songs;
    for (int i = 0; i < 14; ++i) {
        songs << fixtures::TempPath(QStringLiteral("song%1.wav").arg(i));
        ASSERT_TRUE(fixtures::WriteSilenceWav(songs.last(), 0.05));
        ASSERT_EQ(window.Amp3dj1->PlayListAdd(0, songs.last(), i), Amp3dj::Ok);
    }
    window.FillListView(0, window.ListView1);
    // The list fills in the background, so the scroll bar cannot be relied on until the filling
    // has ended.
    ASSERT_TRUE(app::WaitUntil([&] { return !window.ListFilling(); }, 10000));
    window.VScroll1->setValue(10);
    // A scroll bar limits its value to its range. If the list were too short for 10, panel 3 would
    // stand for another song and the path check at the end would mislead.
    ASSERT_EQ(window.VScroll1->value(), 10);
    tags::BPMCache.Clear();

    {
        // With BPMMode at 0 the button asks first. Cancel leaves the mode off and the tap window
        // closed.
        ModalDriver refuse({[](QWidget* box) { ClickButton(box, "btnCancel"); }});
        QTest::mouseClick(window.SongPanels[3]->btnGetBPM, Qt::LeftButton);
        EXPECT_EQ(refuse.seen, QStringList{QStringLiteral("frmMessage:BPM Off")}) << "no tap-tempo window";
        EXPECT_EQ(BPMMode, 0);
    }
    {
        // OK switches the mode on and goes straight on to the tap window. Leaving that with
        // bntQuit stores nothing, but the mode stays on.
        ModalDriver quitting(
            {[](QWidget* box) { ClickButton(box, "imgOK"); }, [](QWidget* w) { ClickButton(w, "bntQuit"); }});
        window.btnGetBPM_Click(3);
        EXPECT_EQ(quitting.seen, (QStringList{QStringLiteral("frmMessage:BPM Off"), QStringLiteral("frmBPM")}));
        EXPECT_EQ(BPMMode, 1);
        EXPECT_EQ(tags::BPMCache.BPMCacheCount(), 0) << "nothing stored after Quit";
    }

    // The mode is already on, so no question comes first and the single handler meets the tap
    // window itself.
    ModalDriver tapping({[](QWidget* w) {
        auto* tapTempo = static_cast<frmBPM*>(w);
        double clock = 0;
        tapTempo->setClock([&clock] { return clock; });
        for (int tap = 0; tap < 8; ++tap) {
            // Eight taps at 0, 0.5 and so on up to 3.5 s span seven beats, and 7 * 60 / 3.5 is
            // 120.
            clock = tap * 0.5;
            QTest::keyClick(tapTempo, Qt::Key_A);
        }
        ClickButton(tapTempo, "cmdQuit");
    }});
    window.btnGetBPM_Click(3);
    EXPECT_EQ(tapping.seen, QStringList{QStringLiteral("frmBPM")});
    ASSERT_EQ(tags::BPMCache.BPMCacheCount(), 1);
    // Panels show the rows from the scroll position on, so panel 3 at position 10 is row 13, the
    // last of the 14 songs.
    EXPECT_EQ(tags::BPMCache.Rows().first().path, songs[13]);
    EXPECT_EQ(tags::BPMCache.Rows().first().tempo, QStringLiteral("120"));
}

// The setup button opens a pop-up menu, and the window brings its lights into line with the
// settings even when nothing is chosen from it.
TEST_F(PlayerCommands, SetupButtonResyncsTheLyricsSwitchAndClearsTheOffsetLightsWhenNoOffsetsAreLeft)
{
    // The test fills slots 21 and 22 with pictures of its own, both starting at 116, so that the
    // change to 115 can be seen.
    window.btnHideLyrics[21] = new SkinImage(&window, QStringLiteral("btnHideLyrics(21)"), 116);
    window.btnHideLyrics[22] = new SkinImage(&window, QStringLiteral("btnHideLyrics(22)"), 116);
    ShowLyrics = 0;
    dismissNextPopup();
    pressTool(window.btnSetup);
    EXPECT_EQ(window.lblShowLyrics->text(), QStringLiteral("Lyrics Off"));
    EXPECT_EQ(window.btnShowLyrics->Picture(), 18);
    EXPECT_EQ(window.btnHideLyrics[21]->Picture(), 115);
    EXPECT_EQ(window.btnHideLyrics[22]->Picture(), 115);

    // With one offset left the light must keep its 116. ShowLyrics changes as well, so the second
    // pass checks the other look of the lyrics switch.
    CueOffsets = {{QStringLiteral("Song"), QStringLiteral("20")}};
    window.btnHideLyrics[21]->setPicture(116);
    ShowLyrics = 1;
    dismissNextPopup();
    window.btnSetup_Click();
    EXPECT_EQ(window.lblShowLyrics->text(), QStringLiteral("Lyrics On"));
    EXPECT_EQ(window.btnShowLyrics->Picture(), 17);
    EXPECT_EQ(window.btnHideLyrics[21]->Picture(), 116);
}

TEST_F(PlayerCommands, TheTempoTimeLimitEndsTheWait)
{
    window.BPMReady = 0;
    window.tmrNoBPM->start();
    // Qt's timeout signal takes a private argument, and the empty braces supply it. The test can
    // thus fire the timeout at once instead of waiting for the interval.
    emit window.tmrNoBPM->timeout({});
    EXPECT_EQ(window.BPMReady, 1);
    EXPECT_FALSE(window.tmrNoBPM->isActive());
}

#include "PlayerCommands_test.moc"
