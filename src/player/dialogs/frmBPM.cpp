/*
 * Measures a tempo from eight key presses. keyPressEvent passes each real press to Tap, which
 * lights one square per tap and takes the time at the first and the last. The result stays in
 * MeasuredBPM until the window closes: Update copies it to the shared TappedBPM, while Quit and
 * the close box write -1 there. Reset makes the window ready for another series.
 */
#include "player/dialogs/frmBPM.h"

#include "app/Twips.h"
#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"

#include <QKeyEvent>
#include <QLabel>

#include <chrono>
#include <cmath>

namespace player {

namespace {

// Colours of a square before and after its tap.
const QColor Untapped(128, 0, 0);
const QColor Tapped(128, 255, 128);

double steadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Cuts the fraction off instead of rounding, as cmdQuit_Click does, so the number shown is the
// number handed back: 127.9 reads 127 in both places.
QString bpmText(float bpm)
{
    return QStringLiteral("BPM = ") + QString::number(static_cast<qint64>(std::trunc(bpm)));
}

} // namespace

frmBPM::frmBPM(QWidget* parent)
    : PlayerDialog(parent, QStringLiteral("frmBPM"), QStringLiteral("Beats Per Minute"), Frame::Titled, 5400, 3450),
      m_clock(steadySeconds)
{
    MakeLabel(this, QString(), QStringLiteral("Tap the space bar to the beat of the music"), LabelRole::Title, 240, 180,
              4920, 300)
        ->setAlignment(Qt::AlignCenter);
    for (int i = 0; i < 8; ++i) {
        auto* square = new QLabel(this);
        square->setObjectName(Element("Rec", i));
        square->setAutoFillBackground(true);
        app::SetTwips(square, 390 + i * 600, 660, 420, 420);
        Rec[i] = square;
        setTapped(i, false);
    }
    lblBPM =
        MakeLabel(this, QStringLiteral("lblBPM"), QStringLiteral("BPM = 00"), LabelRole::Display, 240, 1230, 4920, 600);
    lblBPM->setAlignment(Qt::AlignCenter);
    QLabel* note = MakeLabel(this, QString(),
                             QStringLiteral("Note: Songs change speed as they progress so this BPM may vary from the "
                                            "analysed average speed"),
                             LabelRole::Caption, 240, 1950, 4920, 480);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    cmdQuit = wordButton(QStringLiteral("cmdQuit"), QStringLiteral("Update"), 300, 2700, 1500, 480,
                         QStringLiteral(" Update "));
    cmdReset = wordButton(QStringLiteral("cmdReset"), QStringLiteral("Reset"), 1950, 2700, 1500, 480,
                          QStringLiteral(" Reset "));
    bntQuit = wordButton(QStringLiteral("bntQuit"), QStringLiteral("Quit"), 3600, 2700, 1500, 480);
    connect(cmdQuit, &SkinImage::Click, this, &frmBPM::cmdQuit_Click);
    connect(cmdReset, &SkinImage::Click, this, &frmBPM::cmdReset_Click);
    connect(bntQuit, &SkinImage::Click, this, &frmBPM::bntQuit_Click);
}

void frmBPM::setTapped(int index, bool tapped)
{
    // Tap derives the index from the public TapCount and TapIndex, so an index outside the eight
    // squares is ignored.
    if (index < 0 || index >= static_cast<int>(Rec.size()))
        return;
    QPalette palette = Rec[index]->palette();
    palette.setColor(QPalette::Window, tapped ? Tapped : Untapped);
    Rec[index]->setPalette(palette);
}

void frmBPM::keyPressEvent(QKeyEvent* event)
{
    // A key held down repeats; only the press itself is a tap.
    if (!event->isAutoRepeat())
        Tap();
    // The base class is not called, so Esc and Enter count as taps too and do not close the window
    // or press a button.
    event->accept();
}

void frmBPM::Tap()
{
    if (!TapsStarted) {
        FirstTapTime = m_clock();
        TapsStarted = true;
        TapsComplete = false;
        // TapIndex counts taps from 1 while the squares count from 0, hence the - 1 below. Setting
        // it here is why Reset need not clear it.
        TapIndex = 1;
        setTapped(0, true);
        return;
    }
    // After the last tap further presses change nothing until Reset clears both flags.
    if (TapsComplete)
        return;
    ++TapIndex;
    setTapped(TapIndex - 1, true);
    if (TapIndex < TapCount)
        return;
    LastTapTime = m_clock();
    TapsComplete = true;
    // Taps within no measurable time give no tempo rather than a division by zero.
    const double span = LastTapTime - FirstTapTime;
    // Eight taps enclose seven beats. Taps spread over 3.5 seconds give 7 / 3.5 * 60 = 120.
    MeasuredBPM = span > 0 ? static_cast<float>((TapCount - 1) / span * 60.0) : 0.0f;
    lblBPM->setText(bpmText(MeasuredBPM));
}

void frmBPM::cmdReset_Click()
{
    lblBPM->setText(QStringLiteral("BPM = 00"));
    MeasuredBPM = 0;
    for (int i = 0; i < static_cast<int>(Rec.size()); ++i)
        setTapped(i, false);
    TapsStarted = false;
    TapsComplete = false;
}

void frmBPM::cmdQuit_Click()
{
    // Without a finished series MeasuredBPM is 0, and 0 is handed back; -1 is kept for quitting.
    TappedBPM = std::trunc(MeasuredBPM);
    accept();
}

void frmBPM::bntQuit_Click()
{
    TappedBPM = -1;
    // Uses done() and not reject(), because reject() is overridden to call this method and would
    // recurse without end.
    done(QDialog::Rejected);
}

void frmBPM::reject()
{
    bntQuit_Click();
}

} // namespace player
