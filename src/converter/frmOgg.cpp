/*
 * Turns four sliders and two check boxes into one SetOggFormat call. Signals copy each change into
 * plain fields, and ApplyOggFormat reads those fields rather than the widgets. Quality takes
 * precedence over VBR, and VBR over the nominal rate alone; the click handlers enable and disable
 * controls by the same precedence. Cancel just hides the dialog, so edits not applied stay in the
 * fields and show again if the same object is reopened.
 */
#include "converter/frmOgg.h"

#include "converter/frmDialog.h"
#include "converter/frmSetup.h"

#include "app/CentredWindow.h"
#include "app/Twips.h"
#include "audioconvert/NCTAudioConvert3.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <array>

namespace converter {

namespace {

// Slider position 1 to 6 to kbit/s.
constexpr std::array<int, 6> Steps = {112, 128, 160, 192, 256, 320};

// Gives 0 outside 1 to 6; position 4 reads index 3, which is 192.
int StepOf(int position)
{
    return position >= 1 && position <= 6 ? Steps[static_cast<std::size_t>(position - 1)] : 0;
}

// Puts the slider at the step of kbit/s; a rate that is no step leaves it where it is.
void ShowStep(QSlider* slider, int kbps)
{
    for (int position = 1; position <= 6; ++position)
        if (StepOf(position) == kbps) {
            // With signals blocked moveBitrate does not run, so the caller must set the field and
            // the label itself, as loadDefaults does. For 128 the slider goes to position 2.
            const QSignalBlocker quiet(slider);
            slider->setValue(position);
        }
}

QString RateText(const char* caption, int kbps)
{
    return QString::fromLatin1(caption) + QString::number(kbps) + QStringLiteral(" kbit");
}

// Coordinates are twips relative to the widget's parent, so the parent must be given at
// construction. Returning the same pointer type lets a control be created, named and placed in one
// expression.
template <class W> W* Place(W* widget, const QString& name, double left, double top, double width, double height)
{
    widget->setObjectName(name);
    app::SetTwips(widget, left, top, width, height);
    return widget;
}

QSlider* RateSlider(QWidget* parent, const QString& name, double left, double top)
{
    auto* slider = Place(new QSlider(Qt::Horizontal, parent), name, left, top, 2000, 330);
    // A new slider stands at 0, so this range moves it to 1 and emits valueChanged; that is
    // harmless because the constructor connects the slots later.
    slider->setRange(1, 6);
    // The default page step of 10 would jump from one end of the six positions to the other.
    slider->setPageStep(1);
    return slider;
}

} // namespace

frmOgg::frmOgg(frmDialog& converter, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_Converter(converter)
{
    setObjectName(QStringLiteral("frmOgg"));
    setWindowTitle(QStringLiteral("Ogg Vorbis Option"));
    setFixedSize(app::Px(4920), app::Px(3165));
    app::CentreWhenShown(this);

    auto* option = Place(new QGroupBox(QStringLiteral("Option"), this), QStringLiteral("Frame1"), 90, 60, 2280, 2400);
    chQuality = Place(new QCheckBox(QStringLiteral("Quality Enabled"), option), QStringLiteral("chQuality"), 120, 300,
                      2000, 285);
    chVbr = Place(new QCheckBox(QStringLiteral("VBR Enabled"), option), QStringLiteral("chVbr"), 120, 630, 2000, 285);
    lblBitrate =
        Place(new QLabel(QStringLiteral("Bitrate"), option), QStringLiteral("lblBitrate"), 120, 1080, 2100, 480);
    lblBitrate->setWordWrap(true);
    sldrBitrate = RateSlider(option, QStringLiteral("sldrBitrate"), 120, 1650);

    frmVbr = Place(new QGroupBox(QStringLiteral("VBR"), this), QStringLiteral("frmVbr"), 2460, 60, 2370, 1800);
    lblMinBitrate =
        Place(new QLabel(QStringLiteral("MinBitrate"), frmVbr), QStringLiteral("lblMinBitrate"), 120, 240, 2200, 420);
    lblMinBitrate->setWordWrap(true);
    sldrMinBitrate = RateSlider(frmVbr, QStringLiteral("sldrMinBitrate"), 120, 690);
    lblMaxBitrate =
        Place(new QLabel(QStringLiteral("MaxBitrate"), frmVbr), QStringLiteral("lblMaxBitrate"), 120, 990, 2200, 420);
    lblMaxBitrate->setWordWrap(true);
    sldrMaxBitrate = RateSlider(frmVbr, QStringLiteral("sldrMaxBitrate"), 120, 1410);

    frmQuality = Place(new QGroupBox(QStringLiteral("Quality (Compression)"), this), QStringLiteral("frmQuality"), 2460,
                       1920, 2370, 600);
    sldrQuality = Place(new QSlider(Qt::Horizontal, frmQuality), QStringLiteral("sldrQuality"), 120, 240, 2100, 330);
    sldrQuality->setRange(0, 1000);
    sldrQuality->setTickInterval(100);
    sldrQuality->setTickPosition(QSlider::TicksBelow);

    // The order matters: the connections below pick the buttons by index, 0 for Ok to 3 for
    // Default.
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"cmdOk", "Ok"}, {"cmdCancel", "Cancel"}, {"cmdApply", "Apply"}, {"cmdDefault", "Default"}};
    QList<QPushButton*> pushes;
    // The fourth button starts at 90 + 3 * 1200 = 3690 and ends at 4800, within the 4920 of the
    // window.
    for (int i = 0; i < 4; ++i)
        pushes << Place(new QPushButton(QString::fromLatin1(buttons[i].caption), this),
                        QString::fromLatin1(buttons[i].name), 90 + i * 1200, 2580, 1110, 400);
    connect(pushes[0], &QPushButton::clicked, this, [this] {
        ApplyOggFormat();
        hide();
    });
    connect(pushes[1], &QPushButton::clicked, this, &QDialog::hide);
    connect(pushes[2], &QPushButton::clicked, this, &frmOgg::ApplyOggFormat);
    connect(pushes[3], &QPushButton::clicked, this, &frmOgg::cmdDefault_Click);

    // clicked fires for the user's clicks but not for setChecked, which is why loadDefaults calls
    // both handlers itself after setting the boxes.
    connect(chQuality, &QCheckBox::clicked, this, &frmOgg::chQuality_Click);
    connect(chVbr, &QCheckBox::clicked, this, &frmOgg::chVbr_Click);
    connect(sldrBitrate, &QSlider::valueChanged, this,
            [this] { moveBitrate(sldrBitrate, BitRate, lblBitrate, "Current nominal bitrate: "); });
    connect(sldrMinBitrate, &QSlider::valueChanged, this,
            [this] { moveBitrate(sldrMinBitrate, MinBitrate, lblMinBitrate, "Current min bitrate: "); });
    connect(sldrMaxBitrate, &QSlider::valueChanged, this,
            [this] { moveBitrate(sldrMaxBitrate, MaxBitrate, lblMaxBitrate, "Current max bitrate: "); });
    connect(sldrQuality, &QSlider::valueChanged, this, [this](int position) {
        Quality = position;
        sldrQuality->setToolTip(QualityTip(position));
    });
    // Must come last, since it dereferences the controls created above.
    loadDefaults();
}

// The 'g' format drops trailing zeros: 300 gives " 3", 275 gives " 2.75" and 1000 gives " 10".
QString frmOgg::QualityTip(int position)
{
    // Written with a point whatever the user's locale.
    return QLatin1Char(' ') + QString::number(position / 100.0, 'g', 6);
}

// Sets the fields first and then brings the controls into line with them, without passing anything
// to the server; cmdDefault_Click adds that step.
void frmOgg::loadDefaults()
{
    BitRate = MinBitrate = MaxBitrate = 128;
    VbrEnabled = false;
    Quality = 300;
    QualityEnabled = false;
    ShowStep(sldrBitrate, BitRate);
    lblBitrate->setText(RateText("Current nominal bitrate: ", BitRate));
    ShowStep(sldrMinBitrate, MinBitrate);
    lblMinBitrate->setText(RateText("Current min bitrate: ", MinBitrate));
    ShowStep(sldrMaxBitrate, MaxBitrate);
    lblMaxBitrate->setText(RateText("Current max bitrate: ", MaxBitrate));
    chVbr->setChecked(VbrEnabled);
    chVbr_Click();
    chQuality->setChecked(QualityEnabled);
    chQuality_Click();
    // Quality already holds 300, so the slider's slot has nothing to store; the blocker lasts to
    // the end of the function.
    const QSignalBlocker quiet(sldrQuality);
    sldrQuality->setValue(Quality);
}

// Writes through the reference to whichever field the connection passed, so one routine serves all
// three rates. Position 5 stores 256 and shows it in both label and tip.
void frmOgg::moveBitrate(QSlider* slider, int& value, QLabel* label, const char* caption)
{
    value = StepOf(slider->value());
    label->setText(RateText(caption, value));
    slider->setToolTip(QString::number(value));
}

void frmOgg::chQuality_Click()
{
    const bool on = chQuality->isChecked();
    if (on) {
        // The VBR box is disabled but keeps its tick, so the earlier choice returns when quality
        // is switched off.
        for (QWidget* off : std::initializer_list<QWidget*>{chVbr, frmVbr, sldrBitrate, sldrMinBitrate, sldrMaxBitrate,
                                                            lblBitrate, lblMinBitrate, lblMaxBitrate})
            off->setEnabled(false);
        frmQuality->setEnabled(true);
        sldrQuality->setEnabled(true);
    } else {
        // The VBR group goes off first and chVbr_Click then turns it on again if its box is
        // ticked; in the reverse order a ticked VBR would end up with a disabled group.
        frmVbr->setEnabled(false);
        sldrQuality->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{chVbr, lblBitrate, sldrBitrate})
            w->setEnabled(true);
        chVbr_Click();
    }
    QualityEnabled = on;
}

void frmOgg::chVbr_Click()
{
    const bool on = chVbr->isChecked();
    if (on) {
        // Enabling the group is not enough: a child that was disabled explicitly stays disabled
        // when its parent is enabled, so the sliders and labels are named too.
        for (QWidget* w :
             std::initializer_list<QWidget*>{frmVbr, sldrMinBitrate, sldrMaxBitrate, lblMinBitrate, lblMaxBitrate})
            w->setEnabled(true);
    } else {
        for (QWidget* w :
             std::initializer_list<QWidget*>{frmQuality, sldrMinBitrate, sldrMaxBitrate, lblMinBitrate, lblMaxBitrate})
            w->setEnabled(false);
    }
    VbrEnabled = on;
}

void frmOgg::ApplyOggFormat()
{
    audioconvert::NCTAudioConvert3* server = m_Converter.AudioConvert1;
    if (!server)
        return;
    // Quality is passed as the last argument with a fixed 128 and no limits, ignoring the sliders;
    // the other two calls put -1 in its place. With the defaults the last branch sends 44100, 2,
    // 128, 0, 0, -1, and ticking quality changes only the final value, to 300.
    if (QualityEnabled)
        server->SetOggFormat(44100, 2, 128, 0, 0, Quality);
    else if (VbrEnabled)
        server->SetOggFormat(44100, 2, BitRate, MinBitrate, MaxBitrate, -1);
    else
        server->SetOggFormat(44100, 2, BitRate, 0, 0, -1);
    // The text is read back from the server after the call, so the label shows the format the
    // server reports. Under any other parent the format is still set, but no label is updated.
    if (auto* setup = qobject_cast<frmSetup*>(parentWidget()))
        ShowText(setup->FormatStrings.value(QStringLiteral("OGG")), server->OggFormatText());
}

void frmOgg::cmdDefault_Click()
{
    // The defaults reach the server at once, so a later Cancel does not bring the previous format
    // back.
    loadDefaults();
    ApplyOggFormat();
}

} // namespace converter
