/*
 * Builds the setup window in code and carries values between its controls, the stored settings and
 * the conversion server. The constructor creates the controls first and selects start values
 * afterwards, because those selections run handlers that need the finished lists and text boxes. A
 * choice for one of the other formats is stored, then passed through pushOthers, which applies it
 * and rereads the descriptions. The filter, cover and AAC controls have no handlers; FillDeferred
 * loads them and cmdQuit_Click stores them. FormatStrings ties the builders to the refresh, so a
 * format key must be spelled alike in both.
 */
#include "converter/frmSetup.h"

#include "converter/ConverterSettings.h"
#include "converter/frmDialog.h"
#include "converter/frmMP3.h"
#include "converter/frmOgg.h"
#include "converter/frmSetDir.h"

#include "app/AppFolder.h"
#include "app/CentredWindow.h"
#include "app/RuntimeText.h"
#include "app/Twips.h"
#include "audioconvert/NCTAudioConvert3.h"
#include "commondialog/CommonDialog.h"
#include "player/state/PlayerState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include <cmath>

namespace converter {

namespace {

// Names and positions a new widget and hands it back with its own type, so a caller can create and
// store it in one expression. The widget must already have its parent, which its position is
// relative to and which deletes it; nothing here frees a control.
template <class W> W* Place(W* widget, const QString& name, double left, double top, double width, double height)
{
    widget->setObjectName(name);
    app::SetTwips(widget, left, top, width, height);
    return widget;
}

QGroupBox* Frame(QWidget* parent, const QString& name, const QString& caption, double left, double top, double width,
                 double height)
{
    return Place(new QGroupBox(caption, parent), name, left, top, width, height);
}

QCheckBox* Check(QWidget* parent, const QString& name, const QString& caption, double left, double top, double width)
{
    return Place(new QCheckBox(caption, parent), name, left, top, width, 285);
}

QComboBox* List(QWidget* parent, const QString& name, const QStringList& entries, double left, double top, double width,
                bool editable = false)
{
    auto* box = Place(new QComboBox(parent), name, left, top, width, 315);
    box->addItems(entries);
    box->setEditable(editable);
    // addItems makes a list select its first entry, so the selection is cleared again. The list
    // then starts blank, and a later setCurrentIndex(0) is a real change that raises
    // currentIndexChanged.
    box->setCurrentIndex(-1);
    return box;
}

// These labels get no object name. The label is returned so that a caller can adjust it, as the
// note beside the AAC quality does.
QLabel* Caption(QWidget* parent, const QString& text, double left, double top, double width)
{
    auto* label = new QLabel(text, parent);
    app::SetTwips(label, left, top, width, 255);
    return label;
}

// Selects the entry whose text is `text`; a text that is no entry leaves the selection.
void SelectText(QComboBox* list, const QString& text)
{
    // findText compares the whole text, so "128" does not find "128 bit"; callers add the suffix
    // where the entries carry one.
    const int index = list->findText(text);
    if (index >= 0)
        list->setCurrentIndex(index);
}

// The whole number of a text as the runtime reads it, rounded; nothing when it holds no number.
std::optional<qint64> WholeOf(const QString& text, double scale = 1)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return app::RoundHalfEven(value / scale);
}

// Counts up or down by the sign of the step and includes `to` when a step lands on it:
// Numbers(100, 60, -2) gives 100, 98 and so on down to 60. The step must not be 0, as n would then
// never move and the loop could run without end.
QStringList Numbers(int from, int to, int step)
{
    QStringList list;
    for (int n = from; step > 0 ? n <= to : n >= to; n += step)
        list << QString::number(n);
    return list;
}

// Indexed by the number of the opFreq button, so the order must match the captions in
// buildOtherFormats.
const int Frequencies[8] = {8000, 11025, 16000, 22050, 24000, 32000, 44100, 48000};

} // namespace

// The converter is the Qt parent and is also held by reference, so it must outlive this window;
// the parent deleting its children keeps to that.
frmSetup::frmSetup(frmDialog& converter) : QDialog(&converter), m_Converter(converter)
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("Setup"));
    // These hints ask for a title bar without a close button. The Close button is the way out that
    // stores the deferred settings; Escape hides the dialog without storing them.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(app::Px(10830), app::Px(5595));
    app::CentreWhenShown(this);
    build();
    // The load's defaults: "4 bit" for G.726 and "PCM" for AIFC, each with its click.
    cmbG726Bits->setCurrentIndex(2);
    cmbAIFCType->setCurrentIndex(0);
    // The stored MP2 rate and G.723 width, as the converter's load selects them.
    SelectText(cbomp2bits, QString::number(MP2Bitrate) + QStringLiteral(" bit"));
    // This selection raises cmbG723Bits_Click, which writes the same width back and pushes the
    // formats. The MP2 list listens to activated instead, which a selection made by code does not
    // raise.
    SelectText(cmbG723Bits, QString::number(G723Bits) + QStringLiteral(" bit"));
    ShowFormatTexts();
}

void frmSetup::build()
{
    buildLeft();
    buildRight();
    buildOtherFormats();
}

void frmSetup::buildLeft()
{
    QGroupBox* positions =
        Frame(this, QStringLiteral("frmPositions"), QStringLiteral("Select File Position"), 120, 60, 5190, 1110);
    Caption(positions, QStringLiteral("Start Position:"), 120, 300, 1260);
    Caption(positions, QStringLiteral("End Position:"), 120, 720, 1260);
    // Each tuple carries the address of a slider member, so one loop creates and stores both. The
    // start slider begins at 0 and the end slider at 100, which together select the whole file.
    for (auto [slider, name, top, start] :
         {std::tuple{&sldrStartPos, "sldrStartPos", 240, 0}, std::tuple{&sldrEndPos, "sldrEndPos", 660, 100}}) {
        *slider = Place(new QSlider(Qt::Horizontal, positions), QString::fromLatin1(name), 1440, top, 3600, 360);
        (*slider)->setRange(0, 100);
        (*slider)->setTickInterval(5);
        (*slider)->setTickPosition(QSlider::TicksBelow);
        (*slider)->setPageStep(5);
        (*slider)->setSingleStep(1);
        (*slider)->setValue(start);
    }
    // Connected only after setValue, so building the sliders changes neither the server's
    // percentages nor the stored positions.
    connect(sldrStartPos, &QSlider::valueChanged, this, &frmSetup::sldrStartPos_Scroll);
    connect(sldrEndPos, &QSlider::valueChanged, this, &frmSetup::sldrEndPos_Scroll);

    QGroupBox* filters =
        Frame(this, QStringLiteral("Frame2"), QStringLiteral("CD Ripper Filters"), 120, 1230, 5190, 2070);
    // The filter arrays in FillDeferred and cmdQuit_Click use this same order. Moving a caption
    // here alone would tie its box to another filter's setting.
    const QStringList captions = {QStringLiteral("Normalise"),
                                  QStringLiteral("Amplify"),
                                  QStringLiteral("Fade In"),
                                  QStringLiteral("Fade Out"),
                                  QStringLiteral("Crop End  ( Remove silence from end of audio )"),
                                  QStringLiteral("Crop Start  ( Remove silence from start of audio )")};
    // Boxes 0 to 3 lie at 270, 570, 870 and 1170 and end at 1620, which leaves room for their
    // amount lists at 1740. The two crop boxes have no amount, so they take the wide form at 1470
    // and 1740.
    for (int i = 0; i < 6; ++i)
        chkFilters[i] = Check(filters, QStringLiteral("chkFilters(%1)").arg(i), captions[i], 120,
                              i < 4 ? 270 + i * 300 : 1470 + (i - 4) * 270, i < 4 ? 1500 : 4900);
    lstNormValue = List(filters, QStringLiteral("lstNormValue"), Numbers(100, 60, -2), 1740, 240, 900);
    // The 5 does not fit the steps of 2, so it is put in front of 10, 12 and so on to 30.
    lstAmpValue = List(filters, QStringLiteral("lstAmpValue"), QStringList{QStringLiteral("5")} + Numbers(10, 30, 2),
                       1740, 540, 900);
    lstFadeIn = List(filters, QStringLiteral("lstFadeIn"), Numbers(1, 10, 1), 1740, 840, 900);
    lstFadeOut = List(filters, QStringLiteral("lstFadeOut"), Numbers(1, 10, 1), 1740, 1140, 900);

    QGroupBox* cd = Frame(this, QStringLiteral("Frame3"), QStringLiteral("CD Ripper Options"), 120, 3360, 5190, 1020);
    chkAddPhotoMP3WMA =
        Check(cd, QStringLiteral("chkAddPhotoMP3WMA"), QStringLiteral("Add album cover"), 120, 270, 1800);
    Caption(cd, QStringLiteral("Reduce album photo size"), 120, 630, 2700);
    // "Off" stands for a CoverSize of 0; the numbers are stored as they read.
    cboResize = List(cd, QStringLiteral("cboResize"),
                     {QStringLiteral("75"), QStringLiteral("100"), QStringLiteral("125"), QStringLiteral("150"),
                      QStringLiteral("175"), QStringLiteral("200"), QStringLiteral("250"), QStringLiteral("300"),
                      QStringLiteral("Off")},
                     2880, 585, 1080);

    chkSound = Check(this, QStringLiteral("chkSound"), QStringLiteral("Conversion done sound"), 240, 4440, 2400);
    chkStopOnError = Check(this, QStringLiteral("chkStopOnError"), QStringLiteral("Stop on Error"), 240, 4740, 2400);
    cmdQuit = Place(new QPushButton(QStringLiteral("Close"), this), QStringLiteral("cmdQuit"), 240, 5100, 1500, 435);
    cmdFolder = Place(new QPushButton(QStringLiteral("Set Default Folder"), this), QStringLiteral("cmdFolder"), 1920,
                      5100, 2100, 435);
    connect(cmdQuit, &QPushButton::clicked, this, &frmSetup::cmdQuit_Click);
    connect(cmdFolder, &QPushButton::clicked, this, &frmSetup::cmdFolder_Click);
}

void frmSetup::buildRight()
{
    // Makes a read-only description box and enters it in FormatStrings under its format key, where
    // ShowFormatTexts and the single-format handlers look it up.
    const auto formatBox = [this](QWidget* parent, const QString& format, const QString& name, double left, double top,
                                  double width) {
        auto* box = Place(new QLineEdit(parent), name, left, top, width, 315);
        box->setReadOnly(true);
        FormatStrings[format] = box;
        return box;
    };
    QGroupBox* mp3 = Frame(this, QStringLiteral("frmMP3Format"), QStringLiteral("MP3 Format"), 5520, 60, 5190, 690);
    formatBox(mp3, QStringLiteral("MP3"), QStringLiteral("txtMP3FormatString"), 120, 270, 3900);
    cmdMP3 = Place(new QPushButton(QStringLiteral("Set.."), mp3), QStringLiteral("cmdMP3"), 4140, 255, 900, 345);
    connect(cmdMP3, &QPushButton::clicked, this, &frmSetup::cmdMP3_Click);

    QGroupBox* wav = Frame(this, QStringLiteral("frmACMFormat"), QStringLiteral("WAV Format "), 5520, 810, 5190, 690);
    formatBox(wav, QStringLiteral("ACM"), QStringLiteral("txtACMFormatString"), 120, 270, 3900);
    cmdACM = Place(new QPushButton(QStringLiteral("Set.."), wav), QStringLiteral("cmdACM"), 4140, 255, 900, 345);
    connect(cmdACM, &QPushButton::clicked, this, &frmSetup::cmdACM_Click);

    QGroupBox* aac =
        Frame(this, QStringLiteral("Frame1"), QStringLiteral("MP4 / M4A Encoding"), 5520, 1560, 5190, 2490);
    Caption(aac, QStringLiteral("Quality"), 120, 300, 1100);
    // Created without entries because FillDeferred clears and refills it. It is editable so that a
    // quality that is no entry can be typed and shown.
    cboAAC = List(aac, QStringLiteral("cboAAC"), {}, 1260, 255, 1000, true);
    auto* note =
        Caption(aac, QStringLiteral("Encodes using variable bit rate - default value of 100 gives around 128Kbps"),
                2400, 240, 2700);
    note->setWordWrap(true);
    // Replaces the one-line geometry that Caption gave: the wrapped text needs a height of 900
    // instead of 255, and starts further right of the quality list.
    app::SetTwips(note, 2760, 180, 2340, 900);
    Caption(aac, QStringLiteral("Frequency"), 120, 720, 1100);
    cboAACFreq = List(aac, QStringLiteral("cboAACFreq"),
                      {QStringLiteral("16000"), QStringLiteral("22000"), QStringLiteral("24000"),
                       QStringLiteral("32000"), QStringLiteral("44100"), QStringLiteral("48000")},
                      1260, 675, 1300, true);
    Caption(aac, QStringLiteral("Average Bit Rate"), 120, 1140, 1560);
    cboAACBitRate =
        List(aac, QStringLiteral("cboAACBitRate"),
             {QStringLiteral("16000"), QStringLiteral("24000"), QStringLiteral("32000"), QStringLiteral("48000"),
              QStringLiteral("56000"), QStringLiteral("64000"), QStringLiteral("96000"), QStringLiteral("112000"),
              QStringLiteral("128000"), QStringLiteral("160000"), QStringLiteral("192000"), QStringLiteral("224000"),
              QStringLiteral("252000")},
             1740, 1095, 1300, true);
    chkPhoto = Check(aac, QStringLiteral("chkPhoto"), QStringLiteral("Add album photo if available."), 120, 1560, 4900);
    chkIDForm = Check(aac, QStringLiteral("chkIDForm"),
                      QStringLiteral("If ID info not found show ID form before encoding."), 120, 1890, 4900);

    QGroupBox* wma = Frame(this, QStringLiteral("frmWMAFormat"), QStringLiteral("WMA Format"), 5520, 4110, 5190, 690);
    udWMAProfile = Place(new QSpinBox(wma), QStringLiteral("udWMAProfile"), 120, 255, 750, 345);
    // Range and value are set before the signal is connected, so no profile is sent to the server
    // while the window is being built.
    udWMAProfile->setRange(1, 33);
    udWMAProfile->setValue(24);
    formatBox(wma, QStringLiteral("WMA"), QStringLiteral("txtWMAFormatString"), 1000, 270, 4050);
    connect(udWMAProfile, &QSpinBox::valueChanged, this, &frmSetup::udWMAProfile_Change);

    // Beyond the opening size: seen only when the window is enlarged.
    QGroupBox* ogg =
        Frame(this, QStringLiteral("frmOGGFormat"), QStringLiteral("Ogg Vorbis Format"), 12210, 3300, 5190, 690);
    formatBox(ogg, QStringLiteral("OGG"), QStringLiteral("txtOGGFormatString"), 120, 270, 3900);
    cmdOGG = Place(new QPushButton(QStringLiteral("Set.."), ogg), QStringLiteral("cmdOGG"), 4140, 255, 900, 345);
    connect(cmdOGG, &QPushButton::clicked, this, &frmSetup::cmdOGG_Click);
    chkDate = Check(this, QStringLiteral("chkDate"), QStringLiteral("Date"), 12120, 4470, 1200);
    chkTime = Check(this, QStringLiteral("chkTime"), QStringLiteral("Time"), 12225, 4995, 1200);
}

void frmSetup::buildOtherFormats()
{
    // The frame starts at 6990, below the opening height of 5595, so it too appears only in an
    // enlarged window.
    QGroupBox* other =
        Frame(this, QStringLiteral("frmOtherFormat"), QStringLiteral("Other Formats"), 8130, 6990, 5280, 6030);
    QGroupBox* frequency =
        Frame(other, QStringLiteral("frmFrequency"), QStringLiteral("Frequency (kHz)"), 120, 240, 3000, 1290);
    // The captions are for display only. opFreq_Click takes the rate from Frequencies by index, so
    // the trailing space in "11025 " does no harm.
    const QStringList rates = {QStringLiteral("8000"),  QStringLiteral("11025 "), QStringLiteral("16000"),
                               QStringLiteral("22050"), QStringLiteral("24000"),  QStringLiteral("32000"),
                               QStringLiteral("44100"), QStringLiteral("48000")};
    for (int i = 0; i < 8; ++i) {
        // Three buttons to a row: button 7 falls in column 1 of row 2, at left 120 + 950 = 1070
        // and top 240 + 660 = 900.
        opFreq[i] = Place(new QRadioButton(rates[i], frequency), QStringLiteral("opFreq(%1)").arg(i),
                          120 + (i % 3) * 950, 240 + (i / 3) * 330, 930, 285);
        connect(opFreq[i], &QRadioButton::clicked, this, [this, i] { opFreq_Click(i); });
    }
    // setChecked does not raise clicked, so this marks 44100 without writing
    // m_Converter.Frequency. The Stereo mark below works the same way.
    opFreq[6]->setChecked(true);
    QGroupBox* channels =
        Frame(other, QStringLiteral("frmChannels"), QStringLiteral("nChannels"), 3240, 240, 1920, 1290);
    // The keys are the channel counts themselves, so opChannels_Click can store its index
    // unchanged.
    for (int i : {1, 2}) {
        opChannels[i] = Place(new QRadioButton(i == 1 ? QStringLiteral("Mono") : QStringLiteral("Stereo"), channels),
                              QStringLiteral("opChannels(%1)").arg(i), 120, 240 + (i - 1) * 330, 1500, 285);
        connect(opChannels[i], &QRadioButton::clicked, this, [this, i] { opChannels_Click(i); });
    }
    opChannels[2]->setChecked(true);

    cbomp2bits = List(other, QStringLiteral("cbomp2bits"),
                      {QStringLiteral("112 bit"), QStringLiteral("128 bit"), QStringLiteral("160 bit"),
                       QStringLiteral("192 bit"), QStringLiteral("256 bit"), QStringLiteral("320 bit")},
                      4080, 1650, 1080);
    cbomp2bits->setToolTip(QStringLiteral(" Set Bit Rate"));
    cmbG723Bits = List(other, QStringLiteral("cmbG723Bits"), {QStringLiteral("3 bit"), QStringLiteral("5 bit")}, 4080,
                       3990, 1080);
    cmbG726Bits =
        List(other, QStringLiteral("cmbG726Bits"),
             {QStringLiteral("2 bit"), QStringLiteral("3 bit"), QStringLiteral("4 bit"), QStringLiteral("5 bit")}, 4080,
             4380, 1080);
    cmbAIFCType = List(other, QStringLiteral("cmbAIFCType"),
                       {QStringLiteral("PCM"), QStringLiteral("ALAW"), QStringLiteral("ULAW"), QStringLiteral("GSM"),
                        QStringLiteral("IMA_ADPCM"), QStringLiteral("MS_ADPCM")},
                       4080, 3600, 1080);
    // activated reports only a choice by the user, even of the entry already selected. The other
    // three lists use currentIndexChanged, so selections made in the constructor take effect as
    // well.
    connect(cbomp2bits, &QComboBox::activated, this, &frmSetup::cbomp2bits_Click);
    connect(cmbG723Bits, &QComboBox::currentIndexChanged, this, &frmSetup::cmbG723Bits_Click);
    connect(cmbG726Bits, &QComboBox::currentIndexChanged, this, &frmSetup::cmbG726Bits_Click);
    connect(cmbAIFCType, &QComboBox::currentIndexChanged, this, &frmSetup::cmbAIFCType_Click);

    // The format is the key that ShowFormatTexts looks up, while the label is what the user reads;
    // "G723" and "G.723" are therefore kept apart.
    const struct {
        const char* format;
        const char* name;
        const char* label;
    } boxes[] = {{"MP2", "txtMP2FormatString", "MP2"},     {"ADPCM", "txtADPCMFormatString", "ADPCM"},
                 {"GSM", "txtGSMFormatString", "GSM"},     {"VOX", "txtVOXFormatString", "VOX"},
                 {"DSP", "txtDSPFormatString", "DSP"},     {"ULAW", "txtULAWFormatString", "U-LAW"},
                 {"ALAW", "txtALAWFormatString", "A-LAW"}, {"RAW", "txtRAWFormatString", "RAW"},
                 {"AIFC", "txtAIFCFormatString", "AIFC"},  {"G721", "txtG721FormatString", "G.721"},
                 {"G723", "txtG723FormatString", "G.723"}, {"G726", "txtG726FormatString", "G.726"}};
    int row = 0;
    for (const auto& b : boxes) {
        // Rows are 330 apart, so the twelfth starts at 1650 + 11 * 330 = 5280 and still ends
        // inside the frame's height of 6030.
        const double top = 1650 + row * 330;
        Caption(other, QString::fromLatin1(b.label), 120, top + 30, 700);
        auto* box = Place(new QLineEdit(other), QString::fromLatin1(b.name), 840, top, 3120, 300);
        box->setReadOnly(true);
        FormatStrings[QString::fromLatin1(b.format)] = box;
        ++row;
    }
}

void frmSetup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FillDeferred();
}

// Runs at each showing and again after a child dialog returns, so it has to bear repetition. The
// controls it fills have no handlers connected, so filling them stores nothing and leaves the
// server alone.
void frmSetup::FillDeferred()
{
    // A server that cannot write WMA has no WMA profile to choose.
    udWMAProfile->setEnabled(m_Converter.WmaAvailable);
    // Emptied before the entries are added again; without this each showing would add another set
    // of six.
    cboAAC->clear();
    if (CoverSize != 0) {
        SelectText(cboResize, QString::number(CoverSize));
        // SelectText leaves an older selection in place when the size is no entry, so the text is
        // compared as well. A CoverSize of 120 is not in the list and shows as 150.
        if (cboResize->currentIndex() < 0 || cboResize->currentText() != QString::number(CoverSize))
            SelectText(cboResize, QStringLiteral("150"));
    } else {
        SelectText(cboResize, QStringLiteral("Off"));
    }
    if (ContinueOnError == 0)
        chkStopOnError->setChecked(true);
    chkAddPhotoMP3WMA->setChecked(AddCoverToTags == 1);
    SelectText(lstNormValue, QString::number(FilterNormaliseLevel));
    SelectText(lstAmpValue, QString::number(FilterAmplifyLevel));
    SelectText(lstFadeIn, QString::number(FilterFadeInSecs));
    SelectText(lstFadeOut, QString::number(FilterFadeOutSecs));
    const int filters[6] = {FilterNormalise, FilterAmplify, FilterFadeIn,
                            FilterFadeOut,   FilterCropEnd, FilterCropStart};
    for (int i = 0; i < 6; ++i)
        chkFilters[i]->setChecked(filters[i] != 0);
    chkPhoto->setChecked(AACAddCover == 1);
    // The stored flag is the reverse of the caption: 0 means the form is shown, so the box is
    // ticked.
    chkIDForm->setChecked(NoAACTagForm == 0);
    cboAAC->addItems({QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("300"),
                      QStringLiteral("400"), QStringLiteral("500")});
    // In an editable list setCurrentText shows a text even when no entry matches, so a stored
    // quality of 120 appears as it is.
    cboAAC->setCurrentText(QString::number(AACQuality));
    cboAACFreq->setCurrentText(QString::number(AACFrequency));
    // The rate is stored in thousands and shown in full, so 128 becomes 128000. Widening before
    // the multiplication keeps a large value from overflowing int.
    cboAACBitRate->setCurrentText(QString::number(static_cast<qint64>(AACBitRate) * 1000));
    chkSound->setChecked(PlayDoneSound != 0);
    chkDate->setChecked(ShowDate != 0);
    chkTime->setChecked(ShowTime != 0);
}

void frmSetup::cmdQuit_Click()
{
    // Stored in reverse: a ticked "Stop on Error" gives 0.
    ContinueOnError = chkStopOnError->isChecked() ? 0 : 1;
    if (cboResize->currentText() == QLatin1String("Off"))
        CoverSize = 0;
    else if (const auto size = WholeOf(cboResize->currentText()))
        CoverSize = static_cast<int>(*size);
    AddCoverToTags = chkAddPhotoMP3WMA->isChecked() ? 1 : 0;
    // Pointers in the order of chkFilters, so one loop writes all six flags.
    int* filters[6] = {&FilterNormalise, &FilterAmplify, &FilterFadeIn,
                       &FilterFadeOut,   &FilterCropEnd, &FilterCropStart};
    for (int i = 0; i < 6; ++i)
        *filters[i] = chkFilters[i]->isChecked() ? 1 : 0;
    // An empty list gives 0, as the runtime's number of an empty text.
    const auto level = [](QComboBox* list) { return static_cast<int>(WholeOf(list->currentText()).value_or(0)); };
    FilterNormaliseLevel = level(lstNormValue);
    FilterAmplifyLevel = level(lstAmpValue);
    FilterFadeInSecs = level(lstFadeIn);
    FilterFadeOutSecs = level(lstFadeOut);
    // Quality, bit rate and frequency can be typed freely. A text that is no number leaves the
    // stored value as it was, and the next fill shows that value again.
    if (const auto quality = WholeOf(cboAAC->currentText()))
        AACQuality = static_cast<int>(*quality);
    // Divides by the 1000 that FillDeferred multiplied by: "128000" is stored as 128.
    if (const auto rate = WholeOf(cboAACBitRate->currentText(), 1000))
        AACBitRate = static_cast<int>(*rate);
    if (const auto frequency = WholeOf(cboAACFreq->currentText()))
        AACFrequency = static_cast<int>(*frequency);
    // Channels and sample width have no control in this window, so Close sets them to fixed
    // values.
    AACChannels = 2;
    AACBits = 16;
    AACAddCover = chkPhoto->isChecked() ? 1 : 0;
    NoAACTagForm = chkIDForm->isChecked() ? 0 : 1;
    PlayDoneSound = chkSound->isChecked() ? 1 : 0;
    ShowDate = chkDate->isChecked() ? 1 : 0;
    ShowTime = chkTime->isChecked() ? 1 : 0;
    // Only hidden, not destroyed, so the sliders, radio buttons and format lists keep their state
    // for the next showing.
    hide();
}

// Rereads every description at once, because one push may alter several formats. Without a server
// the boxes stay as they are.
void frmSetup::ShowFormatTexts()
{
    const audioconvert::NCTAudioConvert3* server = m_Converter.AudioConvert1;
    if (!server)
        return;
    using Server = audioconvert::NCTAudioConvert3;
    // Pairs each format key with the server method that describes it. A new format needs an entry
    // here and a box under the same key in FormatStrings.
    const QMap<QString, QString (Server::*)() const> getters = {
        {QStringLiteral("MP3"), &Server::Mp3FormatText},   {QStringLiteral("OGG"), &Server::OggFormatText},
        {QStringLiteral("WMA"), &Server::WmaFormatText},   {QStringLiteral("ACM"), &Server::AcmFormatText},
        {QStringLiteral("MP2"), &Server::Mp2FormatText},   {QStringLiteral("ADPCM"), &Server::AdpcmFormatText},
        {QStringLiteral("GSM"), &Server::GsmFormatText},   {QStringLiteral("VOX"), &Server::VoxFormatText},
        {QStringLiteral("DSP"), &Server::DspFormatText},   {QStringLiteral("ULAW"), &Server::UlawFormatText},
        {QStringLiteral("ALAW"), &Server::AlawFormatText}, {QStringLiteral("RAW"), &Server::RawFormatText},
        {QStringLiteral("AIFC"), &Server::AifcFormatText}, {QStringLiteral("G721"), &Server::G721FormatText},
        {QStringLiteral("G723"), &Server::G723FormatText}, {QStringLiteral("G726"), &Server::G726FormatText}};
    // value gives null for a key without a box, and ShowText ignores a null box, so such an entry
    // is passed over.
    for (auto it = getters.begin(); it != getters.end(); ++it)
        ShowText(FormatStrings.value(it.key()), (server->*it.value())());
}

void ShowText(QLineEdit* box, const QString& text)
{
    if (!box)
        return;
    box->setText(text);
    box->setCursorPosition(0); // the start of a long description shows
}

// The common end of the handlers for the other formats. The caller must have stored its new value
// first, and the texts are read last so that they describe the formats after the change.
void frmSetup::pushOthers()
{
    m_Converter.SetOthersFormats();
    ShowFormatTexts();
}

void frmSetup::opFreq_Click(int Index)
{
    // Keeps the index within the eight entries of Frequencies.
    if (Index < 0 || Index > 7)
        return;
    m_Converter.Frequency = Frequencies[Index];
    pushOthers();
}

void frmSetup::opChannels_Click(int Index)
{
    m_Converter.Channels = Index;
    pushOthers();
}

void frmSetup::cbomp2bits_Click()
{
    // The entries read like "128 bit", which WholeOf would refuse because of the suffix; Val takes
    // the leading number, 128.
    MP2Bitrate = static_cast<int>(app::Val(cbomp2bits->currentText()));
    pushOthers();
}

void frmSetup::cmbG723Bits_Click()
{
    G723Bits = static_cast<int>(app::Val(cmbG723Bits->currentText()));
    pushOthers();
}

void frmSetup::cmbG726Bits_Click()
{
    G726Bits = static_cast<int>(app::Val(cmbG726Bits->currentText()));
    pushOthers();
}

void frmSetup::cmbAIFCType_Click()
{
    // The list counts from 0 and the stored type from 1: PCM is 1 and MS_ADPCM is 6.
    m_Converter.AifcType = cmbAIFCType->currentIndex() + 1;
    pushOthers();
}

// The profile goes straight to the server and concerns WMA alone, so only that box is refreshed
// and pushOthers is not used.
void frmSetup::udWMAProfile_Change()
{
    if (!m_Converter.AudioConvert1)
        return;
    m_Converter.AudioConvert1->SetWmaProfile(udWMAProfile->value());
    ShowText(FormatStrings.value(QStringLiteral("WMA")), m_Converter.AudioConvert1->WmaFormatText());
}

void frmSetup::sldrStartPos_Scroll()
{
    // The server gets the position only when there is one, but ConvertStartPos is set in either
    // case. The end slider follows the same rule.
    if (m_Converter.AudioConvert1)
        m_Converter.AudioConvert1->StartPercent = sldrStartPos->value();
    ConvertStartPos = sldrStartPos->value();
}

void frmSetup::sldrEndPos_Scroll()
{
    if (m_Converter.AudioConvert1)
        m_Converter.AudioConvert1->EndPercent = sldrEndPos->value();
    ConvertEndPos = sldrEndPos->value();
}

// Takes the WAV format from a sample file the user picks instead of from a list of formats.
void frmSetup::cmdACM_Click()
{
    m_Converter.CommonDialog1->InitDir = app::AppFolder();
    const QString sample = m_Converter.ShowDialog(QStringLiteral("Open Audio Sample WAV File"));
    // An empty name means no file was picked, and the current format then stays.
    if (sample.isEmpty() || !m_Converter.AudioConvert1)
        return;
    m_Converter.AudioConvert1->SetAcmFormatFromFile(sample);
    ShowText(FormatStrings.value(QStringLiteral("ACM")), m_Converter.AudioConvert1->AcmFormatText());
}

// The MP3 dialog is made at the first press and reused after that. As a child of this window it is
// deleted along with it.
void frmSetup::cmdMP3_Click()
{
    if (!m_Mp3)
        m_Mp3 = new frmMP3(m_Converter, this);
    m_Mp3->exec();
    // The filter boxes and AAC fields are loaded from their variables again, so changes made in
    // them but not yet stored by Close are replaced.
    FillDeferred();
}

void frmSetup::cmdOGG_Click()
{
    if (!m_Ogg)
        m_Ogg = new frmOgg(m_Converter, this);
    m_Ogg->exec();
    FillDeferred();
}

void frmSetup::cmdFolder_Click()
{
    // The mode must be set before the dialog opens. ShowSetDir returns once the modal dialog is
    // closed, and going back to 0 makes later openings choose the output folder only.
    player::SetDirForMusicFolder = 1;
    ShowSetDir(this);
    player::SetDirForMusicFolder = 0;
    FillDeferred();
}

} // namespace converter
