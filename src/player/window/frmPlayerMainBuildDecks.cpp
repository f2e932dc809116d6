// Construction of the bottom strip: the list tools row, the position grooves and the deck control block
// (deck A on the left, the mixer in the middle, deck B mirrored on the right).
#include "player/window/frmPlayerMain.h"

#include "app/Twips.h"
#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"

#include <QLabel>

namespace player {

namespace {

// Positions and sizes here are in twips, 15 to the pixel. This width also sets where deck B
// starts, 14805 - 6300 = 8505, and how much is left for the mixer, so a change moves both.
constexpr double BlockWidth = 14805; // PanelControls(1)
constexpr double DeckWidth = 6300;   // each deck's share of the block

} // namespace

// Panels are made from the outside in, because each one is the parent of what follows:
// PanelBottom, then PanelControls[0], then PanelControls[1]. buildDeck and buildMixer take
// PanelControls[1] as their parent, so they must run after it exists.
void frmPlayerMain::buildBottomStrip()
{
    PanelBottom = MakePanel(centralWidget(), QStringLiteral("PanelBottom"), PanelLook::Raised, 0, 7860, 14925, 1785);

    // List tools row.
    btnRound[3] =
        MakeImage(PanelBottom, Element("btnRound", 3), 129, 90, 15, 420, 225, QStringLiteral(" Move song down "));
    // btnRound is shared between two rows of controls: slots 3 and 4 are these list arrows, while
    // buildMixer fills 0, 1, 2 and 5.
    btnRound[3]->setCaption(QStringLiteral("v"));
    btnRound[4] =
        MakeImage(PanelBottom, Element("btnRound", 4), 129, 570, 15, 420, 225, QStringLiteral(" Move song up "));
    btnRound[4]->setCaption(QStringLiteral("^"));
    btnHideLyrics[10] = MakeImage(PanelBottom, Element("btnHideLyrics", 10), 129, 1080, 15, 1500, 225,
                                  QStringLiteral(" Go To Now Playing "));
    btnHideLyrics[10]->setCaption(QStringLiteral("Now Playing"));
    btnHideLyrics[10]->hide();
    Thetxt[2] =
        MakeLabel(PanelBottom, Element("Thetxt", 2), QStringLiteral("0 Songs"), LabelRole::Value, 2700, 0, 1500, 255);
    lblNextSong =
        MakeLabel(PanelBottom, QStringLiteral("lblNextSong"), QString(), LabelRole::Value, 4260, 0, 2340, 255);
    lblCurrent = MakeLabel(PanelBottom, QStringLiteral("lblCurrent"), QString(), LabelRole::Value, 6675, 15, 8130, 210);

    // The sunken frame reaches the strip's lower edge, 495 + 1290 = 1785. The raised block inside
    // it is 120 narrower and 105 lower in height, which leaves the frame visible on the right and
    // below.
    PanelControls[0] = MakePanel(PanelBottom, Element("PanelControls", 0), PanelLook::Sunken, 0, 495, 14925, 1290);
    PanelControls[1] =
        MakePanel(PanelControls[0], Element("PanelControls", 1), PanelLook::Raised, 0, 0, BlockWidth, 1185);
    for (int deck = 0; deck < 2; ++deck) {
        // Deck A's groove starts at -15, so its first pixel column falls outside PanelBottom and
        // is clipped. It ends at 7305, and deck B's runs from 7540 to 14860.
        PanelPosition[deck] = MakePanel(PanelBottom, Element("PanelPosition", deck), PanelLook::Groove,
                                        deck == 0 ? -15 : 7540, 255, 7320, 255);
        btnSliderPos[deck] = MakeImage(PanelPosition[deck], Element("btnSliderPos", deck), 68, 0, 45, 225, 150);
        btnSliderPos[deck]->setGrabsMouse(true);
        LineBuffer[deck] = new SkinLine(PanelPosition[deck], Element("LineBuffer", deck), skin::Amber);
        // 135 and 7185 lie equally far from the two ends of the 7320 wide groove.
        LineBuffer[deck]->setLine(135, 105, 7185);
        LineBuffer[deck]->hide();
    }
    // The three parts sit side by side: deck A from 0, the mixer from 6300, deck B from 8505.
    buildDeck(0, 0);
    buildMixer(DeckWidth);
    buildDeck(1, BlockWidth - DeckWidth);
}

// Builds one deck from offsets written for deck A. The deck number must be 0 or 1: it indexes the
// per-deck arrays, and anything but 0 is mirrored and stored in deck B's members.
void frmPlayerMain::buildDeck(int deck, double left)
{
    QWidget* block = PanelControls[1];
    // Deck B mirrors deck A: x runs from the block's right edge inwards.
    auto x = [deck, left](double offset, double width) {
        // The width is needed because a mirrored control is still placed by its left edge. The
        // play button, offset 90 and width 690, lands at 90 on deck A and at 8505 + 6300 - 90 -
        // 690 = 14025 on deck B, again 90 from the outer edge. Pass the same width here as to the
        // control itself, or the mirror image shifts.
        return deck == 0 ? left + offset : left + DeckWidth - offset - width;
    };
    const bool a = deck == 0;
    SkinImage* play = MakeImage(block, a ? QStringLiteral("btnPlay") : QStringLiteral("btnPlay2"), 1, x(90, 690), 90,
                                690, 690, QStringLiteral(" Play Sound "));
    SkinImage* pause = MakeImage(block, a ? QStringLiteral("btnPause") : QStringLiteral("btnPauseB"), 9, x(855, 465),
                                 75, 465, 465, QStringLiteral(" Pause "));
    SkinImage* offset = MakeImage(block, a ? QStringLiteral("BtnOffsetPlay") : QStringLiteral("BtnOffsetPlay2"), 5,
                                  x(855, 465), 600, 465, 465, QStringLiteral("  Fade Offset Play "));
    // Slot and picture both follow the deck: slot 1 with picture 107 for deck A, slot 2 with
    // picture 111 for deck B.
    imgArr2[deck + 1] = MakeImage(block, Element("imgArr2", deck + 1), 107 + deck * 4, x(90, 690), 840, 690, 285,
                                  a ? QStringLiteral(" Put song on deck A ") : QStringLiteral(" Put song on deck B "));
    // These buttons are separate members with irregular names, not arrays, so the local pointers
    // are handed over by hand.
    if (a) {
        btnPlay = play;
        btnPause = pause;
        BtnOffsetPlay = offset;
    } else {
        btnPlay2 = play;
        btnPauseB = pause;
        BtnOffsetPlay2 = offset;
    }

    // LEDs: two beat LEDs and the cue-offset LED.
    ManualBeat[1 + deck * 2] = MakeImage(block, Element("ManualBeat", 1 + deck * 2), 95, x(1410, 180), 105, 180, 180);
    ManualBeat[2 + deck * 2] = MakeImage(block, Element("ManualBeat", 2 + deck * 2), 95, x(1410, 180), 345, 180, 180);
    btnHideLyrics[21 + deck] = MakeImage(block, Element("btnHideLyrics", 21 + deck), 115, x(1410, 180), 645, 180, 180,
                                         QStringLiteral(" Set mix / fade offset to current position "));

    // The deck display: title, time, spectrum and VU meter on one screen.
    SkinPanel* screen = MakePanel(block, QString(), PanelLook::Screen, x(1680, 2940), 60, 2940, 1065);
    // The labels and meters below are children of the block, not of the screen, so the screen has
    // to lie beneath its siblings or it would cover them.
    screen->lower();
    // The screen is mirrored as a whole, but its contents are not: they are placed at plain
    // offsets from sx, so the time stands left of the spectrum on both decks. For deck B sx is
    // 10185, the time starts at 10275 and the spectrum at 11625.
    const double sx = x(1680, 2940);
    Thetxt[a ? 3 : 6] =
        MakeLabel(block, Element("Thetxt", a ? 3 : 6), QString(), LabelRole::Value, sx + 90, 90, 2760, 270);
    // The time ends at sx + 1380 and the spectrum starts at sx + 1440. The spectrum's right end,
    // sx + 2850, lines up with the title and the VU meter.
    lblTime[deck] = MakeLabel(block, Element("lblTime", deck), QStringLiteral("00:00"), LabelRole::Display, sx + 90,
                              360, 1290, 420);
    BtnSpectrum[deck] = MakePanel(block, Element("BtnSpectrum", deck), PanelLook::Screen, sx + 1440, 390, 1410, 420);
    SkinPanel* vu = MakePanel(block, a ? QStringLiteral("PictureVU0") : QStringLiteral("PictureVU1"), PanelLook::Screen,
                              sx + 90, 840, 2760, 225);
    (a ? PictureVU0 : PictureVU1) = vu;

    // Volume: groove with knob and auto-fade level mark, and the "take current volume" buttons.
    MakeLabel(block, QString(), QStringLiteral("Volume"), LabelRole::Caption, x(4710, 1500), 90, 1500, 255);
    PanelVolume[deck] =
        MakePanel(block, Element("PanelVolume", deck), PanelLook::Groove, x(4680, 1770), 360, 1770, 225);
    // The mark starts at level 50: 50 * 15 + 105 = 855. The 105 centres the 75 wide mark on the
    // 285 wide knob, (285 - 75) / 2. SetVolumeCurrent moves the mark by the same formula, so the
    // two must agree.
    btnHideLyrics[15 + deck] =
        MakeImage(PanelVolume[deck], Element("btnHideLyrics", 15 + deck), 116, 50 * 15 + 105, 0, 75, 45);
    // A knob's left edge is its volume times 15, so 750 stands for volume 50, level with the mark.
    btnVolume[deck] = MakeImage(PanelVolume[deck], Element("btnVolume", deck), 66, 750, 45, 285, 135);
    btnVolume[deck]->setGrabsMouse(true);
    btnHideLyrics[13 + deck] = MakeImage(block, Element("btnHideLyrics", 13 + deck), 129, x(4680, 840), 690, 840, 345,
                                         QStringLiteral(" Set Current Volume for Auto Fade "));
    btnHideLyrics[13 + deck]->setCaption(QStringLiteral("Set"));
    // This light sits on the far side of the Set button as seen from the deck's outer edge: right
    // of it on deck A, left of it on deck B.
    btnHideLyrics[17 + deck] = MakeImage(block, Element("btnHideLyrics", 17 + deck), 95, x(5610, 180), 765, 180, 180,
                                         QStringLiteral(" Set Current Volume for Auto Fade "));
}

// Fills the gap between the decks, 2205 wide, starting at left. Controls are placed from both
// edges inwards, so a change of BlockWidth or DeckWidth keeps the layout symmetrical.
void frmPlayerMain::buildMixer(double left)
{
    QWidget* block = PanelControls[1];
    const double width = BlockWidth - 2 * DeckWidth; // 2205
    // The row is symmetrical: the LED covers 90 to 270, the button 345 to 1860, the second LED
    // 1935 to 2115, with gaps of 75 between them and 90 at the ends.
    LEDBeatGot = MakeImage(block, QStringLiteral("LEDBeatGot"), 95, left + 90, 195, 180, 180, QStringLiteral(" Beat "));
    btnEffetcPlay = MakeImage(block, QStringLiteral("btnEffetcPlay"), 69, left + 345, 75, width - 690, 450,
                              QStringLiteral(" Cross Fade "));
    LEDLatched = MakeImage(block, QStringLiteral("LEDLatched"), 95, left + width - 270, 195, 180, 180,
                           QStringLiteral(" Beat latched "));

    // The slot is stored with each switch because the numbers are not consecutive: 3 and 4 belong
    // to the list arrows.
    const struct {
        int index;
        const char* tip;
        const char* caption;
    } switches[] = {
        {0, " Auto Play On/Off ", "PLAY"},
        {1, " Auto Fade On/Off ", "FADE"},
        {2, " Auto Clip Play On/Off ", "CLIP"},
        {5, " Auto Beat Match ", "BEAT"},
    };
    // Four equal cells with a margin of 60 at each side: (2205 - 120) / 4 = 521.25. The 4 here and
    // in the loop must match the number of rows in the table.
    const double cell = (width - 120) / 4;
    for (int i = 0; i < 4; ++i) {
        const double cx = left + 60 + i * cell;
        // The button is centred in its cell: the first one lies (521.25 - 450) / 2 = 35.625 into a
        // cell that starts at 6360.
        btnRound[switches[i].index] = MakeImage(block, Element("btnRound", switches[i].index), 18,
                                                cx + (cell - 450) / 2, 600, 450, 195, QLatin1String(switches[i].tip));
        QLabel* caption =
            MakeLabel(block, QString(), QLatin1String(switches[i].caption), LabelRole::Caption, cx, 795, cell, 195);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        QFont small = caption->font();
        // The label is 195 twips high, 13 pixels, so the size is given in pixels and does not grow
        // with the screen's resolution. The font is a copy and takes effect through setFont.
        small.setPixelSize(8);
        caption->setFont(small);
    }
    btnHideLyrics[11] =
        MakeImage(block, Element("btnHideLyrics", 11), 97, left + 90, 960, 420, 195, QStringLiteral(" Link volumes "));
    btnHideLyrics[12] = MakeImage(block, Element("btnHideLyrics", 12), 97, left + width - 510, 960, 420, 195,
                                  QStringLiteral(" Link volumes "));
    // Centred between the two link buttons: it starts 840 into the mixer and ends at 1365, leaving
    // 330 on either side.
    btnSwapSpectrum = MakeImage(block, QStringLiteral("btnSwapSpectrum"), 79, left + (width - 525) / 2, 900, 525, 285,
                                QStringLiteral(" Swap displays "));
}

} // namespace player
