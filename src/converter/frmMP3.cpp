/*
 * Edits the MP3 settings held inside the converter's server through four tabs: general, VBR,
 * expert and preset. The constructor builds the controls and ShowSettings fills them from the
 * settings object. Ok, Apply and Default all pass through ApplySettings, which writes the controls
 * back, or applies the chosen preset and reads the result back when the Preset tab is in front.
 * Bitrates are slider positions on screen and kbit/s in the object. The tab, preset and ABR target
 * are also kept in StoredMP3, from which the next dialog opens.
 */
#include "converter/frmMP3.h"

#include "converter/ConverterServer.h"
#include "converter/ConverterSettings.h"
#include "converter/frmDialog.h"
#include "converter/frmSetup.h"

#include "app/CentredWindow.h"
#include "app/Twips.h"
#include "audioconvert/NCTAudioConvert3.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <array>

namespace converter {

namespace {

// Bitrates in kbit/s by slider position: position 0 is 8, position 9 is 128 and position 14 is
// 320. Both bitrate sliders are built with 14 as their maximum, so a change in length must be made
// there too.
constexpr std::array<int, 15> Steps = {8, 16, 24, 32, 48, 56, 64, 96, 112, 128, 160, 192, 224, 256, 320};
// Sampling rates in Hz, in the same order as the captions in buildGeneral. ShowSettings falls back
// to the last one for a rate that is not listed.
constexpr std::array<int, 9> Frequencies = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

// Names and places a widget, with measures in twips, and returns it under its own type so that
// creation and placing fit in one expression. The widget must already have its parent, which owns
// it and gives the position its origin.
template <class W> W* Place(W* widget, const QString& name, double left, double top, double width, double height)
{
    widget->setObjectName(name);
    app::SetTwips(widget, left, top, width, height);
    return widget;
}

// Shared by the titles and labels of both bitrate sliders, so that a move by the user and a load
// from the object read alike.
QString BitrateText(int kbps)
{
    return QStringLiteral("Current bitrate: ") + QString::number(kbps) + QStringLiteral(" kbit");
}

// Puts the slider at the position of kbit/s; a rate that is no step leaves it where it is.
void ShowStep(QSlider* slider, int kbps)
{
    for (int position = 0; position < static_cast<int>(Steps.size()); ++position)
        if (Steps[static_cast<std::size_t>(position)] == kbps) {
            // With signals blocked the valueChanged handler does not run, so the caller writes the
            // caption itself. That lets ShowSettings show the true rate, say 40 kbit, even though
            // the slider has no position for it.
            const QSignalBlocker quiet(slider);
            slider->setValue(position);
        }
}

// Makes a slider whose positions run from 0 to maximum inclusive. Callers pass the last valid
// index, not the number of positions.
QSlider* Slider(QWidget* parent, const QString& name, int maximum, double left, double top, double width)
{
    auto* slider = Place(new QSlider(Qt::Horizontal, parent), name, left, top, width, 330);
    slider->setRange(0, maximum);
    // A click beside the handle moves one position; Qt's default page step of 10 would jump across
    // most of the table.
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    return slider;
}

QLabel* ValueBox(QWidget* parent, const QString& name, double left, double top)
{
    auto* box = Place(new QLabel(parent), name, left, top, 600, 285);
    box->setFrameShape(QFrame::Box);
    box->setAlignment(Qt::AlignCenter);
    // A label does not fill its own background by default, so the colour set below would not show
    // without this.
    box->setAutoFillBackground(true);
    QPalette colours = box->palette();
    colours.setColor(QPalette::Window, QColor(255, 255, 192));
    box->setPalette(colours);
    return box;
}

} // namespace

// Turns a slider position into kbit/s: 9 gives 128. A position outside the table gives -1, which
// the sliders' range of 0 to 14 keeps from happening here.
int frmMP3::BitrateStep(int position)
{
    return position >= 0 && position < static_cast<int>(Steps.size()) ? Steps[static_cast<std::size_t>(position)] : -1;
}

// The converter is kept by reference and must outlive the dialog. The owner matters beyond
// stacking: ApplySettings checks whether it is the setup window.
frmMP3::frmMP3(frmDialog& converter, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_Converter(converter)
{
    setObjectName(QStringLiteral("frmMP3"));
    setWindowTitle(QStringLiteral("MP3 Encoder Options"));
    setFixedSize(app::Px(5730), app::Px(3645));
    app::CentreWhenShown(this);
    TabMP3 = Place(new QTabWidget(this), QStringLiteral("TabMP3"), 60, 60, 5610, 2940);
    // The order is fixed by the code that uses it: index 3 is tested as the Preset tab here and in
    // ApplySettings, and the build calls below go by index.
    const char* const names[] = {"General", "VBR", "Expert", "Preset"};
    QList<QWidget*> tabs;
    for (const char* name : names) {
        tabs << new QWidget;
        TabMP3->addTab(tabs.last(), QString::fromLatin1(name));
    }
    buildGeneral(tabs[0]);
    buildVbr(tabs[1]);
    buildExpert(tabs[2]);
    buildPreset(tabs[3]);

    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"cmdOK", "Ok"}, {"cmdCancel", "Cancel"}, {"cmdApply", "Apply"}, {"cmdDefault", "Default"}};
    QList<QPushButton*> pushes;
    // Four buttons 1410 twips apart, from 60 to 4290; the last ends at 5580, inside the width of
    // 5730. The connections below rely on the table's order.
    for (int i = 0; i < 4; ++i)
        pushes << Place(new QPushButton(QString::fromLatin1(buttons[i].caption), this),
                        QString::fromLatin1(buttons[i].name), 60 + i * 1410, 3090, 1290, 420);
    connect(pushes[0], &QPushButton::clicked, this, &frmMP3::cmdOK_Click);
    connect(pushes[1], &QPushButton::clicked, this, &QDialog::hide);
    connect(pushes[2], &QPushButton::clicked, this, &frmMP3::ApplySettings);
    connect(pushes[3], &QPushButton::clicked, this, &frmMP3::cmdDefault_Click);

    // The load: the stored tab and preset, the preset applied when its tab is the stored one.
    fetch();
    // A stored index without a tab is ignored and the first tab stays in front.
    if (StoredMP3.MP3DialogTab >= 0 && StoredMP3.MP3DialogTab < TabMP3->count())
        TabMP3->setCurrentIndex(StoredMP3.MP3DialogTab);
    Preset = StoredMP3.MP3DialogPreset;
    // Only a preset chosen before shows as chosen: none is in force until one is applied.
    if (QRadioButton* option = opPreset.value(Preset))
        option->setChecked(true);
    // This looks at the tab set just above, so the order matters. The preset changes the object
    // before ShowSettings reads it, and the controls then show the preset's values.
    if (TabMP3->currentIndex() == 3) {
        if (MP3Lame)
            MP3Lame->ApplyPreset(Preset);
    }
    ShowSettings();
}

// The object belongs to the server, which a reload or a stall recovery replaces: looked up at each use.
void frmMP3::fetch()
{
    // The pointer leads into the server object itself and is good only while that server lives.
    // Without a server it is null, which the code using it checks first.
    MP3Lame = m_Converter.AudioConvert1 ? &m_Converter.AudioConvert1->Mp3Settings : nullptr;
}

void frmMP3::buildGeneral(QWidget* tab)
{
    auto* frequency =
        Place(new QGroupBox(QStringLiteral("Sampling Frequency"), tab), QStringLiteral("Frame1"), 60, 60, 2580, 660);
    cmbFrequency = Place(new QComboBox(frequency), QStringLiteral("cmbFrequency"), 120, 255, 2340, 315);
    const char* const rates[] = {"  8 000 Hz", "11 025 Hz", "12 000 Hz ", "16 000 Hz", "22 050 Hz",
                                 "24 000 Hz",  "32 000 Hz", "44 100 Hz",  "48 000 Hz"};
    // Each item carries its rate in Hz as data, so loading and saving go by number and the
    // captions can be worded freely.
    for (std::size_t i = 0; i < Frequencies.size(); ++i)
        cmbFrequency->addItem(QString::fromLatin1(rates[i]), Frequencies[i]);
    auto* mode =
        Place(new QGroupBox(QStringLiteral("Channels Mode"), tab), QStringLiteral("Frame2"), 2760, 60, 2700, 660);
    // Items 1 to 4 are stored by their index as ChannelMode; item 0, Mono, is stored as a channel
    // count of 1. Reordering them would change what is saved.
    cmbChMode = Place(new QComboBox(mode), QStringLiteral("cmbChMode"), 120, 255, 2460, 315);
    cmbChMode->addItems({QStringLiteral("Mono"), QStringLiteral("Stereo"), QStringLiteral("Joint Stereo"),
                         QStringLiteral("Forced Joint Stereo"), QStringLiteral("Dual Channels")});
    frmBitrate = Place(new QGroupBox(QStringLiteral("Bitrate"), tab), QStringLiteral("frmBitrate"), 60, 780, 5400, 900);
    Place(new QLabel(QStringLiteral("poor quality "), frmBitrate), QStringLiteral("Label1"), 90, 300, 1170, 255);
    // 14 is the last index of Steps.
    sldrBitrate = Slider(frmBitrate, QStringLiteral("sldrBitrate"), 14, 1290, 270, 2820);
    Place(new QLabel(QStringLiteral("good quality "), frmBitrate), QStringLiteral("Label2"), 4140, 300, 1200, 255);
    auto* quality =
        Place(new QGroupBox(QStringLiteral("Encoder Quality"), tab), QStringLiteral("Frame3"), 60, 1740, 5400, 780);
    Place(new QLabel(QStringLiteral("better"), quality), QStringLiteral("Label3"), 120, 300, 700, 255);
    // Positions 0 to 9 are the Quality value itself, with the better end at 0.
    sldrQuality = Slider(quality, QStringLiteral("sldrQuality"), 9, 900, 270, 3600);
    Place(new QLabel(QStringLiteral("faster"), quality), QStringLiteral("Label4"), 4620, 300, 700, 255);

    // Runs for moves by the user; ShowStep blocks the signal when it loads a value.
    connect(sldrBitrate, &QSlider::valueChanged, this, [this](int position) {
        frmBitrate->setTitle(BitrateText(BitrateStep(position)));
        sldrBitrate->setToolTip(QString::number(BitrateStep(position)));
    });
    // Quality goes into the object as the slider moves, unlike the other controls, which wait for
    // ApplySettings. The object is fetched again here because the server may have been replaced
    // since the dialog opened.
    connect(sldrQuality, &QSlider::valueChanged, this, [this](int position) {
        fetch();
        if (MP3Lame)
            MP3Lame->Quality = position;
    });
}

void frmMP3::buildVbr(QWidget* tab)
{
    Place(new QLabel(QStringLiteral("Coding Method:"), tab), QStringLiteral("Label5"), 120, 150, 1560, 255);
    cmbVBRCodingMethod = Place(new QComboBox(tab), QStringLiteral("cmbVBRCodingMethod"), 1740, 105, 1500, 315);
    // An item's index is VbrMethod plus one: None is index 0 for -1 and ABR is index 5 for 4.
    // methodChanged tests those two indexes, so the order must stay.
    cmbVBRCodingMethod->addItems({QStringLiteral("None"), QStringLiteral("Default"), QStringLiteral("Old"),
                                  QStringLiteral("New"), QStringLiteral("MTRH"), QStringLiteral("ABR")});
    frameMaxVbr =
        Place(new QGroupBox(QStringLiteral("Maximum VBR Bitrate"), tab), QStringLiteral("Frame4"), 60, 540, 5400, 900);
    lblVbrBitrate = Place(new QLabel(frameMaxVbr), QStringLiteral("lblVbrBitrate"), 120, 270, 2400, 255);
    sldrVbrBitrate = Slider(frameMaxVbr, QStringLiteral("sldrVbrBitrate"), 14, 2580, 240, 2700);
    frameAdvanced =
        Place(new QGroupBox(QStringLiteral("Advanced"), tab), QStringLiteral("Frame5"), 60, 1500, 3000, 960);
    chWriteVBRHeader = Place(new QCheckBox(QStringLiteral("Write VBR Header"), frameAdvanced),
                             QStringLiteral("chWriteVBRHeader"), 120, 270, 2500, 285);
    chStrictlyEnforceMinBitrate =
        Place(new QCheckBox(QStringLiteral("Strictly enforce minimum bitrate"), frameAdvanced),
              QStringLiteral("chStrictlyEnforceMinBitrate"), 120, 600, 2850, 285);
    Place(new QLabel(QStringLiteral("VBR Quality:"), tab), QStringLiteral("Label6"), 3180, 1560, 1100, 255);
    lblVbrQuality = ValueBox(tab, QStringLiteral("lblVbrQuality"), 4260, 1545);
    udVbrQuality = Place(new QSpinBox(tab), QStringLiteral("udVbrQuality"), 4800, 1530, 660, 315);
    // The same limits are tested in ShowSettings before a value is set, since a spin box would
    // pull an outside value to its nearest end.
    udVbrQuality->setRange(0, 8);
    lblAbrBitrate = Place(new QLabel(QStringLiteral("Targed bitrate for ABR:"), tab), QStringLiteral("lblAbrBitrate"),
                          3180, 1920, 2280, 255);
    lblTargetBitRate = ValueBox(tab, QStringLiteral("lblTargetBitRate"), 4260, 2205);
    udAbrBitrate = Place(new QSpinBox(tab), QStringLiteral("udAbrBitrate"), 4800, 2190, 660, 315);
    // The range for the ABR target in kbit/s. Any whole number in it is allowed, not just the
    // slider steps.
    udAbrBitrate->setRange(4, 320);

    connect(cmbVBRCodingMethod, &QComboBox::currentIndexChanged, this, &frmMP3::methodChanged);
    connect(sldrVbrBitrate, &QSlider::valueChanged, this, [this](int position) {
        lblVbrBitrate->setText(BitrateText(BitrateStep(position)));
        sldrVbrBitrate->setToolTip(QString::number(BitrateStep(position)));
    });
    connect(udAbrBitrate, &QSpinBox::valueChanged, this,
            [this](int value) { lblTargetBitRate->setText(QString::number(value)); });
    connect(udVbrQuality, &QSpinBox::valueChanged, this,
            [this](int value) { lblVbrQuality->setText(QString::number(value)); });
}

void frmMP3::buildExpert(QWidget* tab)
{
    // Each row holds the address of a member pointer, so that one loop can create the box and
    // store it in its member. The row order is the order on screen.
    const struct {
        QCheckBox** box;
        const char* name;
        const char* caption;
    } checks[] = {{&chErrorProtection, "chErrorProtection", "include CRC -Checksums"},
                  {&chStrictlyISOCompliance, "chStrictlyISOCompliance", "comply as much as possible to ISO MPEG spec"},
                  {&chBlockType, "chBlockType", "allow block types to differ between channels"},
                  {&chShortBlocks, "chShortBlocks", "short blocks"},
                  {&chBitReservoir, "chBitReservoir", "bit reservoir"}};
    int row = 0;
    // Boxes are 300 twips apart: the first is at 120 and the fifth at 1320, which leaves room for
    // the ATH row at 1695.
    for (const auto& c : checks)
        *c.box = Place(new QCheckBox(QString::fromLatin1(c.caption), tab), QString::fromLatin1(c.name), 120,
                       120 + 300 * row++, 5200, 285);
    Place(new QLabel(QStringLiteral("ATH Control:"), tab), QStringLiteral("Label7"), 120, 1740, 1200, 255);
    cmbATHControl = Place(new QComboBox(tab), QStringLiteral("cmbATHControl"), 1380, 1695, 2400, 315);
    // The index is stored unchanged as AthControl, and that of the list below as Emphasis, so new
    // items belong at the end.
    cmbATHControl->addItems({QStringLiteral("default"), QStringLiteral("only"), QStringLiteral("disabled"),
                             QStringLiteral("only for short blocks")});
    Place(new QLabel(QStringLiteral("De-emphasis :"), tab), QStringLiteral("Label8"), 120, 2160, 1200, 255);
    cmbEmphasis = Place(new QComboBox(tab), QStringLiteral("cmbEmphasis"), 1380, 2115, 2400, 315);
    cmbEmphasis->addItems(
        {QStringLiteral("default"), QStringLiteral("0/15 microseconds"), QStringLiteral("citt j.17")});
}

void frmMP3::buildPreset(QWidget* tab)
{
    const char* const names[] = {"Phone", "SW", "AM", "FM", "Voice", "Radio", "Tape", "HiFi", "CD", "Studio", "R3Mix"};
    // Presets are numbered from 1, so the caption is at i - 1. The buttons fill columns of four:
    // number 9, CD, goes to the third column's top, at 3840 by 180.
    for (int i = 1; i <= 11; ++i) {
        auto* option =
            Place(new QRadioButton(QString::fromLatin1(names[i - 1]), tab), QStringLiteral("opPreset(%1)").arg(i),
                  240 + ((i - 1) / 4) * 1800, 180 + ((i - 1) % 4) * 480, 1500, 330);
        // A click just notes the number; the encoder settings change when ApplySettings applies
        // it. The signal is clicked, which setChecked does not raise, so code that checks a button
        // must set Preset itself.
        connect(option, &QRadioButton::clicked, this, [this, i] { Preset = i; });
        opPreset[i] = option;
    }
}

// Enables the controls that the chosen coding method uses. None disables all three groups, ABR
// enables the VBR group and the target but not the quality, and the other methods enable the VBR
// group and the quality but not the target.
void frmMP3::methodChanged()
{
    const int method = cmbVBRCodingMethod->currentIndex();
    const QList<QWidget*> vbr = {frameMaxVbr,    frameAdvanced,    lblVbrBitrate,
                                 sldrVbrBitrate, chWriteVBRHeader, chStrictlyEnforceMinBitrate};
    const QList<QWidget*> quality = {lblVbrQuality, udVbrQuality};
    const QList<QWidget*> abr = {udAbrBitrate, lblAbrBitrate};
    const bool none = method == 0;
    const bool isAbr = method == 5;
    for (QWidget* w : vbr)
        w->setEnabled(!none);
    for (QWidget* w : quality)
        w->setEnabled(!none && !isAbr);
    for (QWidget* w : abr)
        w->setEnabled(isAbr);
}

// Copies the object's values into the controls. For most of them a value outside the control's
// range is skipped and the control keeps what it showed.
void frmMP3::ShowSettings()
{
    fetch();
    if (!MP3Lame)
        return;
    const audioconvert::Mp3SettingsObject& s = *MP3Lame;
    const int frequency = cmbFrequency->findData(s.SampleRate);
    // An unlisted rate makes findData return -1, and the last item, 48 000 Hz, is chosen instead
    // of an empty box.
    cmbFrequency->setCurrentIndex(frequency >= 0 ? frequency : cmbFrequency->count() - 1);
    {
        // Unblocked, the slider's handler would write the value straight back into the object
        // being read.
        const QSignalBlocker quiet(sldrQuality);
        if (s.Quality >= 0 && s.Quality <= 9)
            sldrQuality->setValue(s.Quality);
    }
    ShowStep(sldrBitrate, s.Bitrate);
    // Set from the object rather than from the slider, which stays put for a rate that is no step.
    frmBitrate->setTitle(BitrateText(s.Bitrate));
    ShowStep(sldrVbrBitrate, s.MaxVbrBitrate);
    lblVbrBitrate->setText(BitrateText(s.MaxVbrBitrate));
    if (s.VbrQuality >= 0 && s.VbrQuality <= 8)
        udVbrQuality->setValue(s.VbrQuality);
    // -1 to 4 becomes index 0 to 5.
    if (s.VbrMethod >= -1 && s.VbrMethod <= 4)
        cmbVBRCodingMethod->setCurrentIndex(s.VbrMethod + 1);
    // Called directly because a combo box raises no signal when its index stays the same. A first
    // load with VbrMethod -1 keeps index 0 and would otherwise leave the unused controls enabled.
    methodChanged();
    // The stored ABR target wins over the object's; one below the up-down's range leaves it. The box
    // beside shows the target in force.
    if (s.AbrBitrate >= 4 && s.AbrBitrate <= 320)
        udAbrBitrate->setValue(s.AbrBitrate);
    if (StoredMP3.MP3DialogAbrTarget >= 4 && StoredMP3.MP3DialogAbrTarget <= 320)
        udAbrBitrate->setValue(StoredMP3.MP3DialogAbrTarget);
    // Written directly, since a spin box that already held this value raises no signal to fill the
    // label.
    lblTargetBitRate->setText(QString::number(udAbrBitrate->value()));
    if (s.Channels == 1)
        cmbChMode->setCurrentIndex(0);
    else if (s.ChannelMode >= 0 && s.ChannelMode < cmbChMode->count())
        cmbChMode->setCurrentIndex(s.ChannelMode);
    chWriteVBRHeader->setChecked(s.WriteVbrHeader);
    chStrictlyEnforceMinBitrate->setChecked(s.EnforceMinBitrate);
    if (s.AthControl >= 0 && s.AthControl < cmbATHControl->count())
        cmbATHControl->setCurrentIndex(s.AthControl);
    if (s.Emphasis >= 0 && s.Emphasis < cmbEmphasis->count())
        cmbEmphasis->setCurrentIndex(s.Emphasis);
    chErrorProtection->setChecked(s.CrcProtection);
    chBlockType->setChecked(s.AllowDifferentBlockTypes);
    chBitReservoir->setChecked(s.BitReservoir);
    chShortBlocks->setChecked(s.ShortBlocks);
    chStrictlyISOCompliance->setChecked(s.StrictIso);
}

// Saves the dialog's state and then the encoder settings. The StoredMP3 fields come before the
// server check, so they are kept even when there is no server to set.
void frmMP3::ApplySettings()
{
    StoredMP3.MP3DialogTab = TabMP3->currentIndex();
    StoredMP3.MP3DialogPreset = Preset;
    StoredMP3.MP3DialogAbrTarget = udAbrBitrate->value();
    fetch();
    if (!MP3Lame)
        return;
    audioconvert::Mp3SettingsObject& s = *MP3Lame;
    s.Quality = sldrQuality->value();
    // Whichever of the first three tabs is in front, the controls of all three are written. On the
    // Preset tab they are passed over, and the preset's values replace what they show.
    if (TabMP3->currentIndex() < 3) {
        s.SampleRate = cmbFrequency->currentData().toInt();
        // Undoes the shift made in ShowSettings: index 0, None, is stored as -1.
        s.VbrMethod = cmbVBRCodingMethod->currentIndex() - 1;
        s.Bitrate = BitrateStep(sldrBitrate->value());
        s.MaxVbrBitrate = BitrateStep(sldrVbrBitrate->value());
        s.AthControl = cmbATHControl->currentIndex();
        // Mono changes the channel count alone and leaves ChannelMode as it was.
        if (cmbChMode->currentIndex() != 0) {
            s.Channels = 2;
            s.ChannelMode = cmbChMode->currentIndex();
        } else {
            s.Channels = 1;
        }
        s.Emphasis = cmbEmphasis->currentIndex();
        s.WriteVbrHeader = chWriteVBRHeader->isChecked();
        s.EnforceMinBitrate = chStrictlyEnforceMinBitrate->isChecked();
        s.CrcProtection = chErrorProtection->isChecked();
        s.AllowDifferentBlockTypes = chBlockType->isChecked();
        s.BitReservoir = chBitReservoir->isChecked();
        s.ShortBlocks = chShortBlocks->isChecked();
        s.StrictIso = chStrictlyISOCompliance->isChecked();
        s.AbrBitrate = udAbrBitrate->value();
        s.VbrQuality = udVbrQuality->value();
    } else {
        s.ApplyPreset(Preset);
        // Brings the other tabs into line, so that a later Apply from one of them writes the
        // preset's values and not the earlier ones.
        ShowSettings();
    }
    // Set by cmdDefault_Click. The preset is applied after the controls were written, so it wins
    // on whichever tab is in front; clearing the flag keeps the next plain Apply from repeating
    // it.
    if (DefaultRequested == 1) {
        s.ApplyPreset(Preset);
        ShowSettings();
        DefaultRequested = 0;
    }
    // The format line is refreshed when the setup window owns this dialog. The server can be used
    // without a check, because MP3Lame would have been null without one.
    if (auto* setup = qobject_cast<frmSetup*>(parentWidget()))
        ShowText(setup->FormatStrings.value(QStringLiteral("MP3")), m_Converter.AudioConvert1->Mp3FormatText());
}

void frmMP3::UpdateFormat()
{
    // Uses the pointer as the last fetch left it; cmdOK_Click runs ApplySettings first, which has
    // just renewed it.
    if (MP3Lame)
        RefreshStoredMp3(*MP3Lame);
}

// The order matters: the stored copy is refreshed from the object after the controls have been
// written to it. Apply alone does not refresh that copy.
void frmMP3::cmdOK_Click()
{
    ApplySettings();
    UpdateFormat();
    hide();
}

// Returns to preset 9, CD. Checking the button does not set Preset, so both are set, and the flag
// must be up before ApplySettings, which acts on it.
void frmMP3::cmdDefault_Click()
{
    opPreset[9]->setChecked(true);
    Preset = 9;
    // Reloads the controls from the object first, so that edits not yet applied are not written by
    // the ApplySettings call below.
    ShowSettings();
    DefaultRequested = 1;
    ApplySettings();
}

} // namespace converter
