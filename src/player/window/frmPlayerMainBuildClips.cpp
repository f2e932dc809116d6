// Construction of the clip panel (clip buttons, bank buttons, the clip player's button and knobs, Quick Load
// and the clip list) and of the manual-beat panel that lies over it, in twips.
#include "player/window/frmPlayerMain.h"

#include "app/Twips.h"
#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerState.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>

namespace player {

namespace {

// Row positions are relative to PanelClips. Each row has to end before the next begins: the clip
// buttons, for instance, end at 75 + 420 = 495, ahead of the bank row at 540.
constexpr double ClipRowTop = 75;
constexpr double BankRowTop = 540;
constexpr double PlayerRowTop = 825;
constexpr double KnobRowTop = 1170;
constexpr double QuickLoadTop = 1515;

// The label is unnamed and owned by its parent, so callers may drop the result; buildManualBeat
// keeps it just long enough to centre the text.
QLabel* smallCaption(QWidget* parent, const char* text, double left, double top, double width)
{
    return MakeLabel(parent, QString(), QLatin1String(text), LabelRole::Caption, left, top, width, 255);
}

// A knob's groove panel with its knob image at `knobLeft`.
SkinPanel* knobPanel(QWidget* parent, const char* panel, const char* knob, double left, double width, double knobLeft,
                     SkinImage** image)
{
    // The groove always stands in the knob row. The knob is 135 high in a groove of 225, so an
    // offset of 45 centres it vertically; it goes back through `image`, the groove as the result.
    SkinPanel* groove = MakePanel(parent, QLatin1String(panel), PanelLook::Groove, left, KnobRowTop, width, 225);
    *image = MakeImage(groove, QLatin1String(knob), 66, knobLeft, 45, 285, 135);
    return groove;
}

} // namespace

// Fills the part of ManualBeat from index 11 up: clip buttons from 11, the bank strip at 18, bank
// buttons from 19. buildManualBeat uses indices up to 10 of the same container.
void frmPlayerMain::buildClips()
{
    PanelClips = MakePanel(PanelTools, QStringLiteral("PanelClips"), PanelLook::Sunken, 15, 2595, 5250, 3270);

    // Six buttons fit: the sixth starts at 90 + 5 * 840 = 4290 and ends at 5070 of 5250. A seventh
    // would overrun the panel, and an eighth would also take index 18, which belongs to the bank
    // strip.
    for (int k = 1; k <= ClipButtonCount; ++k) {
        SkinImage* clip =
            MakeImage(PanelClips, Element("ManualBeat", 10 + k), 129, 90 + (k - 1) * 840, ClipRowTop, 780, 420);
        clip->setCaption(QString::number(k));
        ManualBeat[10 + k] = clip;
    }

    MakePanel(PanelClips, QString(), PanelLook::Screen, 90, BankRowTop, 5070, 240);
    ManualBeat[18] = MakeImage(PanelClips, Element("ManualBeat", 18), 0, 90, BankRowTop, 5070, 240,
                               QStringLiteral(" Clip Button Bank "));
    // Bank 1 starts with picture 131, the others with 138 + b, so bank 2 has 140. They are created
    // after the strip image at 18 to lie above it. Eight fit, the last ending at 5100 inside the
    // strip's right edge of 5160.
    for (int b = 1; b <= ClipBankCount; ++b) {
        SkinImage* bank =
            MakeImage(PanelClips, Element("ManualBeat", 18 + b), b == 1 ? 131 : 138 + b, 120 + (b - 1) * 630,
                      BankRowTop + 15, 570, 210, QStringLiteral(" Clip Button Bank "));
        bank->setCaption(QString::number(b));
        ManualBeat[18 + b] = bank;
    }

    btnClipPlay = MakeImage(PanelClips, QStringLiteral("btnClipPlay"), 21, 90, PlayerRowTop, 300, 300,
                            QStringLiteral(" Play Clip "));
    lblClip = MakeLabel(PanelClips, QStringLiteral("lblClip"), QString(), LabelRole::Value, 450, PlayerRowTop + 15,
                        2500, 270);
    smallCaption(PanelClips, "Clip Vol", 3060, PlayerRowTop + 15, 900);
    PanelClipVolume =
        MakePanel(PanelClips, QStringLiteral("PanelClipVolume"), PanelLook::Groove, 3975, PlayerRowTop + 30, 1185, 225);
    btnVolumeClip = MakeImage(PanelClipVolume, QStringLiteral("btnVolumeClip"), 66, 0, 45, 285, 135);

    smallCaption(PanelClips, "Speed", 90, KnobRowTop - 15, 690);
    // Both knobs start centred, (1785 - 285) / 2 = 750, unlike the clip volume knob, which starts
    // at the left end.
    PanelClipSpeed = knobPanel(PanelClips, "PanelClipSpeed", "btnSpeedClip", 780, 1785, 750, &btnSpeedClip);
    smallCaption(PanelClips, "Pitch", 2655, KnobRowTop - 15, 690);
    PanelClipPitch = knobPanel(PanelClips, "PanelClipPitch", "btnPitchClip", 3375, 1785, 750, &btnPitchClip);

    lblAny[1] = MakeLabel(PanelClips, Element("lblAny", 1), QStringLiteral("Quick Load"), LabelRole::Caption, 90,
                          QuickLoadTop + 30, 1200, 270);
    btnSelectClip = MakeImage(PanelClips, QStringLiteral("btnSelectClip"), 129, 1290, QuickLoadTop, 900, 330,
                              QStringLiteral(" Quick Load a clip "));
    btnSelectClip->setCaption(QStringLiteral("..."));
    cboClipList = new QComboBox(PanelClips);
    cboClipList->setObjectName(QStringLiteral("cboClipList"));
    app::SetTwips(cboClipList, 90, QuickLoadTop + 420, 5070, 330);
    // The list is hidden at once and therefore given no place in the panel.
    lstAutoClip = new QListWidget(PanelClips);
    lstAutoClip->setObjectName(QStringLiteral("lstAutoClip"));
    lstAutoClip->hide();
}

// Builds the panel over the clip rows, 1455 high so that it ends at 4050, where the speed panel
// begins.
void frmPlayerMain::buildManualBeat()
{
    PanelManualBeat = MakePanel(PanelTools, QStringLiteral("PanelManualBeat"), PanelLook::Sunken, 15, 2595, 5250, 1455);
    // Created first, so that this full-size image stays behind the keys.
    ManualBeat[0] = MakeImage(PanelManualBeat, Element("ManualBeat", 0), 0, 0, 0, 5250, 1455);
    const struct {
        int index;
        const char* caption;
        const char* tip;
        double left, top, width, height;
    } buttons[] = {
        {8, "Nudge A", " Nudge ", 90, 420, 1200, 480},
        {10, "-", "", 1500, 420, 450, 420},
        {9, "+", "", 3300, 420, 450, 420},
        {5, "Hide", "", 2025, 960, 1200, 360},
        {7, "Nudge B", " Nudge ", 3960, 420, 1200, 480},
    };
    for (const auto& b : buttons) {
        SkinImage* image = MakeImage(PanelManualBeat, Element("ManualBeat", b.index), 129, b.left, b.top, b.width,
                                     b.height, QLatin1String(b.tip));
        image->setCaption(QLatin1String(b.caption));
        ManualBeat[b.index] = image;
    }
    QLabel* caption = smallCaption(PanelManualBeat, "Beat window", 1500, 120, 2250);
    caption->setAlignment(Qt::AlignCenter);
    // The value stands between "-" and "+" with 75 on either side, centred on 2625, half the
    // panel's width.
    Thetxt[7] = MakeLabel(PanelManualBeat, Element("Thetxt", 7), QString(), LabelRole::Display, 2025, 420, 1200, 420);
    Thetxt[7]->setAlignment(Qt::AlignCenter);
    // While the panel is hidden, Amp3dj1_PeakLevels does not call GetBeat, so the beat LEDs stay
    // idle until it is shown.
    PanelManualBeat->hide();
}

} // namespace player
