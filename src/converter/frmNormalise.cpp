/*
 * Lays out one column per filter step and runs a TrackFilter over the wave control it was handed.
 * The first show event queues the chain, the filter's callbacks write the step name and reveal
 * ticks while it works, and the dialog accepts once Run returns. CropEnds uses the same callbacks
 * but runs at once and leaves the window's state alone.
 */
#include "converter/frmNormalise.h"

#include "converter/ConverterPictures.h"
#include "converter/ConverterState.h"
#include "converter/TrackFilter.h"

#include "app/CentredWindow.h"
#include "app/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

namespace converter {

namespace {

// The last slot starts at 120 + 5 * 930 = 4770 and ends at 5700, inside the window's 5775.
constexpr int SlotWidth = 930; // twips: six slots across the window
constexpr int SlotLeft = 120;
// The order must match the FilterStep values: one index picks the caption, the indicator, the tick
// and the FilterChosen query.
const char* const StepNames[FilterStepCount] = {"Normalise", "Amplify",    "Fade In",
                                                "Fade Out",  "Crop Start", "Crop End"};

// The callbacks keep a reference to the window, so the filter must not outlive it; both callers
// use it as a temporary within one call.
TrackFilter Filter(wavplayer::NCTWavPlayer& wave, frmNormalise& window)
{
    TrackFilter filter(wave);
    filter.StepStarted = [&window](const QString& name) {
        // repaint() draws at once; a queued update would wait until events are next processed.
        window.lblFilter->setText(name);
        window.repaint();
    };
    filter.StepDone = [&window](FilterStep step) {
        if (QLabel* tick = window.imgDone.value(static_cast<int>(step)))
            tick->show();
    };
    // Painting and timers go on during the work, while mouse and key input stays queued until
    // later.
    filter.Yield = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    return filter;
}

} // namespace

frmNormalise::frmNormalise(wavplayer::NCTWavPlayer& wave, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), m_Wave(wave)
{
    setObjectName(QStringLiteral("frmNormalise"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(app::Px(5775), app::Px(1440));
    app::CentreWhenShown(this);
    lblFilter = new QLabel(this);
    lblFilter->setObjectName(QStringLiteral("lblFilter"));
    lblFilter->setAlignment(Qt::AlignCenter);
    QFont bold = lblFilter->font();
    bold.setBold(true);
    lblFilter->setFont(bold);
    app::SetTwips(lblFilter, 120, 90, 5535, 300);
    for (int i = 0; i < FilterStepCount; ++i) {
        // Step 2 starts at 120 + 2 * 930 = 1980, so its indicator sits at 2040 and its tick at
        // 2430.
        const int left = SlotLeft + i * SlotWidth;
        auto* selected = new QLabel(this);
        selected->setObjectName(QStringLiteral("imgSelected(%1)").arg(i));
        app::SetTwips(selected, left + 60, 870, 240, 240);
        selected->setPixmap(IndicatorPicture(selected->size()));
        selected->hide();
        imgSelected[i] = selected;
        auto* done = new QLabel(this);
        done->setObjectName(QStringLiteral("imgDone(%1)").arg(i));
        app::SetTwips(done, left + 450, 840, 300, 300);
        done->setPixmap(TickPicture(done->size()));
        done->hide();
        imgDone[i] = done;
        // the load shows the indicator of each chosen step
        if (FilterChosen(static_cast<FilterStep>(i)))
            selected->show();
    }
}

void frmNormalise::CropEnds()
{
    Filter(m_Wave, *this).CropEnds();
}

void frmNormalise::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show event comes again whenever a hidden window is shown, and the track must be filtered
    // once per window.
    if (m_Started)
        return;
    m_Started = true;
    // The zero timer lets showEvent return first; otherwise accept() could come before exec() has
    // entered its loop.
    QTimer::singleShot(0, this, &frmNormalise::runChain);
}

void frmNormalise::runChain()
{
    Filter(m_Wave, *this).Run(FilterTargetFile);
    accept();
}

void frmNormalise::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient ground(0, 0, 0, height());
    ground.setColorAt(0, QColor(70, 104, 160));
    ground.setColorAt(1, QColor(24, 44, 86));
    painter.fillRect(rect(), ground);
    painter.setPen(QColor(150, 180, 220));
    // A one-pixel outline is drawn one pixel past the rectangle's width and height, hence the
    // shrink to keep it visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont small = font();
    small.setPixelSize(11);
    painter.setFont(small);
    painter.setPen(QColor(230, 240, 255));
    for (int i = 0; i < FilterStepCount; ++i)
        painter.drawText(app::TwipsRect(SlotLeft + i * SlotWidth, 480, SlotWidth, 300), Qt::AlignCenter,
                         QString::fromLatin1(StepNames[i]));
}

} // namespace converter
