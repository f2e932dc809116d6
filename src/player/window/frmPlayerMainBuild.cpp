// Construction of the player window's controls: timers, top bar, list area and tool column, each at its
// design place in twips within the design client area of 14850 x 9585.
#include "player/window/frmPlayerMain.h"

#include "app/Twips.h"
#include "pictureviewer/PictureViewer.h"
#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QTextEdit>
#include <QTimer>

namespace player {

namespace {

// The timer gets its name, interval and mode but is not started, so building the window sets
// nothing running. The parent owns it, and it repeats unless singleShot is passed.
QTimer* makeTimer(QObject* parent, const QString& name, int interval, bool singleShot = false)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(name);
    timer->setInterval(interval);
    timer->setSingleShot(singleShot);
    return timer;
}

// A new QPixmap holds undefined pixels, so it is cleared to transparent before PaintNoCover draws
// over its whole area. Size is in pixels, not twips.
QPixmap noCoverPixmap(const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    PaintNoCover(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

} // namespace

// Creates the timers that the rest of the window connects to and starts. It has to run before
// setupBeatMatch, because connecting to tmrOveride while that pointer is not yet set would leave
// the forced fade without its trigger.
void frmPlayerMain::buildTimers()
{
    tmrInitDelay = makeTimer(this, QStringLiteral("tmrInitDelay"), 3000, true);
    // Intervals are in milliseconds, by index. Timers 0 and 1 are single-shot through the test i <
    // 2 below (once after 1 s and once after 10 s), while 2 and 3 repeat every 50 ms and every 10
    // s until stopped.
    const int playIntervals[4] = {1000, 10000, 50, 10000};
    for (int i = 0; i < 4; ++i)
        tmrPlay[i] = makeTimer(this, Element("tmrPlay", i), playIntervals[i], i < 2);
    tmrDuration = makeTimer(this, QStringLiteral("tmrDuration"), 100);
    for (int i = 0; i < 2; ++i) {
        tmrFadeIn[i] = makeTimer(this, Element("tmrFadeIn", i), 50);
        tmrFadeOut[i] = makeTimer(this, Element("tmrFadeOut", i), 50);
    }
    // This one repeats, but tmrOveride_Timer stops it before it forces the fade, so each start
    // gives one override after 14 s.
    tmrOveride = makeTimer(this, QStringLiteral("tmrOveride"), 14000);
    tmrMem = makeTimer(this, QStringLiteral("tmrMem"), 1000);
    tmrNoBPM = makeTimer(this, QStringLiteral("tmrNoBPM"), 3000);
    tmrAlarm = makeTimer(this, QStringLiteral("tmrAlarm"), 250);
}

// Builds the raised strip across the top. PanelTop comes first because the keys and labels below
// are its children and are placed relative to it.
void frmPlayerMain::buildTopBar()
{
    QWidget* c = centralWidget();
    PanelTop = MakePanel(c, QStringLiteral("PanelTop"), PanelLook::Raised, 0, 0, 14850, 1230);
    struct ToolButton {
        SkinImage** slot;
        const char* name;
        int picture;
        double left, top, width, height;
        const char* tip;
    };
    // Each row carries the address of the window's own pointer, which the loop fills, so a new key
    // needs a member and a row here but no further code. The positions are the raw cells; the loop
    // derives the final place from them.
    const ToolButton tools[] = {
        {&btnFile, "btnFile", 35, 90, -30, 870, 870, " Select Files or Play Lists to the Player "},
        {&btnConvert, "btnConvert", 39, 1215, 0, 840, 840, " Convert Audio Files or CD's to MP3 or WAV "},
        {&btnID3, "btnID3", 41, 2235, 0, 840, 855, " Edit information held in the MP3 file "},
        {&btnLyrics, "btnLyrics", 43, 3105, -15, 840, 855, " Add Lyrics to MP3,MP4,M4A,WMA files "},
        {&btnEditor, "btnEditor", 45, 3975, 0, 735, 840, " Edit all Audio files to MP3 or WAV "},
        {&btnImageEditor, "btnImageEditor", 71, 4755, -15, 735, 870, " Edit album cover images "},
        {&btnDatabase, "btnDatabase", 77, 5565, -15, 825, 840, ""},
        {&btnAlarm, "btnAlarm", 53, 6435, -15, 810, 840, " Set a wake up alarm "},
        {&cmdBurnCD, "cmdBurnCD", 82, 7305, -15, 870, 870, ""},
        {&btnSetup, "btnSetup", 49, 8340, 0, 780, 840, " Setup parameters "},
        {&btnTobrin, "btnTobrin", 75, 9285, 0, 795, 840, " Tobrin On-Line "},
        {&btnHelp, "btnHelp", 51, 10200, 0, 630, 840, " Open the Help file "},
    };
    // Cells that start above the strip are clamped to 0 before the margin is added. For btnFile,
    // left 90 becomes 135, top -30 becomes 0 + 60 = 60, and 870 x 870 shrinks to 780 x 780. As no
    // top in the table is above 0, the whole row lines up at 60.
    for (const ToolButton& t : tools) {
        // The pictures stand inside a small margin so that the row's keys do not touch.
        *t.slot = MakeImage(PanelTop, QLatin1String(t.name), t.picture, t.left + 45, std::max(0.0, t.top) + 60,
                            t.width - 90, t.height - 90, QLatin1String(t.tip));
    }
    Image17 = MakeImage(PanelTop, QStringLiteral("Image17"), 99, 12000, 285, 2385, 330);
    // In the list-tools row, clear of the toolbar's neighbours, which cover the space to its right.
    imgCDSmall = MakeLabel(PanelTop, QStringLiteral("imgCDSmall"), QString(), LabelRole::Value, 10470, 900, 300, 300);
    // A pixmap of another size is stretched to the 300 x 300 label instead of being cut off.
    imgCDSmall->setScaledContents(true);
    imgCDSmall->hide();
    lblBurningCD = MakeLabel(PanelTop, QStringLiteral("lblBurningCD"), QString(), LabelRole::Value, 10800, 930, 690, 240);
    lblBurningCD->setAlignment(Qt::AlignCenter);

    // The file menu pops up from its picture button; the main window has no menu bar.
    mnuFile = new QMenu(this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    // The play-list commands go before "Quit" (frmPlayerMainAddSongs.cpp).
    mnuQuit = mnuFile->addAction(QStringLiteral("Quit"));
    mnuQuit->setObjectName(QStringLiteral("mnuQuit"));
}

// Builds the now-playing view over the list area: it starts at 1230, where the top bar ends, and
// is 9540 wide, where the tool column begins. The cover, its shadow and the stars share the centre
// line at 4770, half the panel's width.
void frmPlayerMain::buildNowPlaying()
{
    PanelPlaying = MakePanel(centralWidget(), QStringLiteral("PanelPlaying"), PanelLook::Sunken, 0, 1230, 9540, 6540);
    // The backdrop fills the panel, and Qt stacks later siblings above earlier ones, so it has to
    // be created before everything else in the panel or it would cover it.
    Image20 = MakePanel(PanelPlaying, QStringLiteral("Image20"), PanelLook::Screen, 0, 0, 9540, 6540);
    imgStarsY = MakeLabel(PanelPlaying, QStringLiteral("imgStarsY"), QString(), LabelRole::Value, 4192, 360, 1155, 270);
    PanelImg = MakePanel(PanelPlaying, QStringLiteral("PanelImg"), PanelLook::Sunken, 3495, 690, 2550, 2550);
    PicNow = new pictureviewer::PictureViewer(PanelImg, QStringLiteral("PicNow"));
    // The size must be set before the next line, which draws the placeholder picture at PicNow's
    // current size.
    app::SetTwips(PicNow, 0, 0, 2550, 2550);
    PicNow->setPicture(noCoverPixmap(PicNow->size()).toImage());
    btnFadeNext = MakeImage(PanelPlaying, QStringLiteral("btnFadeNext"), 69, 6195, 1710, 720, 480,
                            QStringLiteral(" Fade to next song "));
    // Mirrors btnFadeNext about the cover: this key ends at 2625 + 720 = 3345, 150 short of the
    // cover's left edge at 3495, and the other starts 150 past its right edge at 6045.
    btnFadePrev = MakeImage(PanelPlaying, QStringLiteral("btnFadePrev"), 69, 2625, 1710, 720, 480);
    // Same left and width as the cover, and 45 below its lower edge (690 + 2550 = 3240), so the
    // two pictures line up.
    PanelShadow = MakePanel(PanelPlaying, QStringLiteral("PanelShadow"), PanelLook::Screen, 3495, 3285, 2550, 495);
    PicNowShadow = new pictureviewer::PictureViewer(PanelShadow, QStringLiteral("PicNowShadow"));
    app::SetTwips(PicNowShadow, 0, 0, 2550, 495);
    const struct {
        QLabel** slot;
        const char* name;
        double top;
        LabelRole role;
    } labels[] = {
        {&lblCurTitle, "lblCurTitle", 3795, LabelRole::Title},
        {&lblCurAlbum, "lblCurAlbum", 4320, LabelRole::Value},
        {&lblCurArtist, "lblCurArtist", 4680, LabelRole::Value},
        {&lblCurYear, "lblCurYear", 5205, LabelRole::Caption},
        {&lblCurGenre, "lblCurGenre", 5475, LabelRole::Caption},
        {&lblCurComment, "lblCurComment", 5760, LabelRole::Caption},
    };
    // The labels span the full 9540 of the panel and centre their text, which keeps titles of
    // different lengths on the cover's axis without any measuring.
    for (const auto& l : labels) {
        *l.slot = MakeLabel(PanelPlaying, QLatin1String(l.name), QString(), l.role, 0, l.top, 9540, 300);
        (*l.slot)->setAlignment(Qt::AlignCenter);
    }
    // Entry 19 shares the array with the lyrics panel's buttons, for which buildLyricsPanel fills
    // 0 to 9, so a new button in either place needs an index free in both.
    btnHideLyrics[19] = MakeImage(PanelPlaying, Element("btnHideLyrics", 19), 18, 9235, 90, 225, 225,
                                  QStringLiteral(" Now Playing Off "));
    // Hiding the panel hides its children with it, so they need no state of their own and appear
    // together when the panel is shown.
    PanelPlaying->hide();
}

// Builds the right-hand column. PanelTools must exist first, as the sections take it for their
// parent, and the order of the calls also sets the stacking where sections overlap.
void frmPlayerMain::buildToolColumn()
{
    PanelTools = MakePanel(centralWidget(), QStringLiteral("PanelTools"), PanelLook::Raised, 9540, 1230, 5325, 6555);
    buildEqualizer();

    // The clip panel comes before the manual-beat panel, which has the same top left corner and
    // must lie above it when shown.
    buildClips();
    buildManualBeat();

    buildCDPanel();

    // The speed panel starts at 4050, while the clip panel reaches from 2595 down to 5865. Being
    // created later, the speed panel lies on top and covers the clip panel from 1455 of its height
    // on, which includes the Quick Load row at 1515.
    buildSpeedPitch();
    buildLyricsPanel();
}

void frmPlayerMain::buildEqualizer()
{
    Image11 =
        MakeImage(PanelTools, QStringLiteral("Image11"), 74, 90, 75, 570, 270, QStringLiteral(" Equalizer On/Off "));
    lblEQState = MakeLabel(PanelTools, QStringLiteral("lblEQState"), QStringLiteral("Equalizer [OFF]"),
                           LabelRole::Title, 720, 60, 2000, 300);
    btnEQSelect = MakeImage(PanelTools, QStringLiteral("btnEQSelect"), 129, 2760, 45, 840, 330,
                            QStringLiteral(" Select a preset "));
    btnEQSelect->setCaption(QStringLiteral("EQ"));
    lblCurrentEQ =
        MakeLabel(PanelTools, QStringLiteral("lblCurrentEQ"), QString(), LabelRole::Display, 3690, 60, 1560, 300);
    PanelEQBack = MakePanel(PanelTools, QStringLiteral("PanelEQBack"), PanelLook::Screen, 90, 420, 3825, 1170);
    // Bands stand 210 apart: band 0 at 45, band 17 at 45 + 210 * 17 = 3615, ending at 3750 inside
    // the 3825 wide panel. One more band would run past its edge.
    for (int band = 0; band < 18; ++band) {
        // Each band's track is a groove under its knob; the knob rests at the centre (0).
        MakePanel(PanelEQBack, QString(), PanelLook::VGroove, 45 + 210 * band, 75, 135, 1020)->lower();
        // The groove runs from 75 to 1095, so its middle is 585; a knob 255 high has to start at
        // about 457 for its own middle to fall there.
        EQSlider[band] = MakeImage(PanelEQBack, Element("EQSlider", band), 31, 45 + 210 * band, 457, 135, 255);
    }
    lblAny[0] =
        MakeLabel(PanelTools, Element("lblAny", 0), QStringLiteral("Boost"), LabelRole::Caption, 4080, 450, 1100, 270);
    btnBoostDec = MakeImage(PanelTools, QStringLiteral("btnBoostDec"), 129, 4050, 780, 360, 330);
    btnBoostDec->setCaption(QStringLiteral("-"));
    lblBoost =
        MakeLabel(PanelTools, QStringLiteral("lblBoost"), QStringLiteral("0"), LabelRole::Display, 4440, 780, 420, 330);
    lblBoost->setAlignment(Qt::AlignCenter);
    btnBoostInc = MakeImage(PanelTools, QStringLiteral("btnBoostInc"), 129, 4890, 780, 360, 330);
    btnBoostInc->setCaption(QStringLiteral("+"));
}

// Builds two rows of the same layout, the pitch row 690 below the speed row. The names do not run
// parallel: btnSpeed is the speed knob, but the pitch knob is btnBposn, and btnPitch is the key
// that stands for normal pitch.
void frmPlayerMain::buildSpeedPitch()
{
    // Top 4050 plus height 2505 gives 6555, the height of PanelTools, so this section closes the
    // column.
    PanleSpeedPitch = MakePanel(PanelTools, QStringLiteral("PanleSpeedPitch"), PanelLook::Sunken, 15, 4050, 5295, 2505);
    MakeLabel(PanleSpeedPitch, QString(), QStringLiteral("Speed"), LabelRole::Caption, 120, 90, 1200, 270);
    PanelSpeed = MakePanel(PanleSpeedPitch, QStringLiteral("PanelSpeed"), PanelLook::Groove, 120, 390, 3285, 225);
    // The knob rests in the middle of its groove, (3285 - 285) / 2 = 1500, which agrees with the
    // "0" shown beside it. The pitch knob follows the same sum.
    btnSpeed = MakeImage(PanelSpeed, QStringLiteral("btnSpeed"), 84, 1500, 45, 285, 135);
    lblSPeed = MakeLabel(PanleSpeedPitch, QStringLiteral("lblSPeed"), QStringLiteral("0"), LabelRole::Display, 3540,
                         330, 800, 330);
    ClearSpeedA = MakeImage(PanleSpeedPitch, QStringLiteral("ClearSpeedA"), 129, 4380, 330, 780, 330,
                            QStringLiteral(" Normal speed "));
    ClearSpeedA->setCaption(QStringLiteral("0"));
    MakeLabel(PanleSpeedPitch, QString(), QStringLiteral("Pitch"), LabelRole::Caption, 120, 780, 1200, 270);
    PanelPitch = MakePanel(PanleSpeedPitch, QStringLiteral("PanelPitch"), PanelLook::Groove, 120, 1080, 3285, 225);
    btnBposn = MakeImage(PanelPitch, QStringLiteral("btnBposn"), 84, 1500, 45, 285, 135);
    lblPitch = MakeLabel(PanleSpeedPitch, QStringLiteral("lblPitch"), QStringLiteral("0"), LabelRole::Display, 3540,
                         1020, 800, 330);
    btnPitch = MakeImage(PanleSpeedPitch, QStringLiteral("btnPitch"), 129, 4380, 1020, 780, 330,
                         QStringLiteral(" Normal pitch "));
    btnPitch->setCaption(QStringLiteral("0"));
    cmdMemorise = MakeImage(PanleSpeedPitch, QStringLiteral("cmdMemorise"), 129, 120, 1650, 1800, 480,
                            QStringLiteral(" Memorise speed and pitch "));
    cmdMemorise->setCaption(QStringLiteral("Memorise"));
    lblMem = MakeLabel(PanleSpeedPitch, QStringLiteral("lblMem"), QStringLiteral("Memorised"), LabelRole::Value, 2040,
                       1740, 1400, 300);
    lblMem->hide();
    cmdReset = MakeImage(PanleSpeedPitch, QStringLiteral("cmdReset"), 129, 3480, 1650, 1680, 480,
                         QStringLiteral(" Forget all speeds and pitches "));
    cmdReset->setCaption(QStringLiteral("Reset"));
}

// Builds the lyrics view as a child of the central widget, not of PanelTools. It is created after
// the tool column and so lies over it when shown, leaving the column's sections as they were.
void frmPlayerMain::buildLyricsPanel()
{
    PanelLyrics = MakePanel(centralWidget(), QStringLiteral("PanelLyrics"), PanelLook::Raised, 9660, 1215, 5205, 6615);
    Thetxt[0] = MakeTextLabel(PanelLyrics, Element("Thetxt", 0), QStringLiteral("Lyrics"), QColor(0x5A, 0x78, 0x8F), 11,
                              true, 30, 60, 735, 210);
    // The hidden elements only hold the switches' pictures for bold and auto-scroll, on and off.
    const struct {
        int index;
        int picture;
        const char* tip;
        double left, top, width, height;
        const char* caption;
    } buttons[] = {
        {0, 129, " Hide Lyrics ", 4395, 60, 210, 210, "x"},
        {1, 129, " Full Screen ", 4725, 60, 210, 210, "[ ]"},
        {2, 129, " Back ", 795, 30, 270, 270, "A+"},
        {3, 129, " Forward ", 1770, 30, 270, 270, "A-"},
        {4, 17, " Text Bold  ", 2160, 15, 300, 300, nullptr},
        {5, 17, nullptr, 0, 0, 0, 0, nullptr},
        {6, 18, nullptr, 0, 0, 0, 0, nullptr},
        {7, 17, " Auto Scroll ", 2580, 30, 270, 285, nullptr},
        {8, 17, nullptr, 0, 0, 0, 0, nullptr},
        {9, 18, nullptr, 0, 0, 0, 0, nullptr},
    };
    // A null tip marks an element that is never meant to be seen, and a null caption one that
    // shows its picture alone. The two switches, 4 and 7, start with picture 17.
    for (const auto& b : buttons) {
        SkinImage* image = MakeImage(PanelLyrics, Element("btnHideLyrics", b.index), b.picture, b.left, b.top, b.width,
                                     b.height, b.tip ? QLatin1String(b.tip) : QString());
        if (b.caption)
            image->setCaption(QLatin1String(b.caption));
        // An empty tip would still count as visible here; only a null one hides the element.
        image->setVisible(b.tip != nullptr);
        btnHideLyrics[b.index] = image;
    }
    txtLyrics = new QTextEdit(PanelLyrics);
    txtLyrics->setObjectName(QStringLiteral("txtLyrics"));
    txtLyrics->setReadOnly(true);
    // The text starts at 330, just below the header buttons, the lowest of which ends at 30 + 285
    // = 315, and fills the rest: 330 + 6285 = 6615, the panel's height.
    app::SetTwips(txtLyrics, 0, 330, 5205, 6285);
    PanelLyrics->hide();
}

} // namespace player
