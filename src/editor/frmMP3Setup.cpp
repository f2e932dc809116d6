/*
 * Builds the MP3 encoding dialog and carries its choices to and from the shared EditorMP3
 * settings. Showing the dialog runs Activate, which puts the stored settings into the boxes. While
 * it is open, a preset button changes only the description, and the mode box only the enabled
 * state and the mode label. The settings are written in OkClicked alone, so Cancel leaves them as
 * they were. The input formats are added from outside, by frmDialog2, and are expected to be there
 * before the first showing.
 */
#include "editor/frmMP3Setup.h"

#include "app/CentredWindow.h"

#include "editor/EditorState.h"
#include "editor/EncoderSettings.h"
#include "editor/DialogButtons.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace editor {

namespace {

// The index is the preset number, shared with the button names in the constructor, optPresets and
// EditorMP3Preset. All of them must keep the same order.
const char* const PresetTexts[4] = {
    "This VBR preset should provide near transparency to most people on most music. The resulting bitrate "
    "should be in the 150-180kbps range, according to music complexity.",
    "This VBR preset should generally be transparent to most people on most music and is already quite high in "
    "quality. The resulting bitrate should be in the 170-210kbps range, according to music complexity.",
    "This VBR preset will provide slightly higher quality than the standard mode .The resulting bitrate should be "
    "in the 200-240kbps range, according to music complexity.",
    "This CBR preset (320 kbps) will usually be overkill for most people and most situations, but if you must have "
    "the absolute highest quality with no regard to file size, this is the way to go. This preset is the highest "
    "preset quality available.",
};

} // namespace

frmMP3Setup::frmMP3Setup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMP3Setup"));
    setWindowTitle(QStringLiteral("MP3 Encoding"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    app::CentreWhenShown(this);
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("MP3 Encoding"), this);
    auto* grid = new QGridLayout(frame);
    cboMP3Mode = new QComboBox(frame);
    cboMP3Mode->setObjectName(QStringLiteral("cboMP3Mode"));
    cboMP3Mode->setEditable(true);
    lblMode = new QLabel(frame);
    lblMode->setObjectName(QStringLiteral("lblMode"));
    grid->addWidget(new QLabel(QStringLiteral("Encoding Mode"), frame), 0, 0);
    grid->addWidget(cboMP3Mode, 0, 1);
    grid->addWidget(lblMode, 0, 2);

    auto* presets = new QGroupBox(QStringLiteral("Presets"), frame);
    auto* presetLayout = new QVBoxLayout(presets);
    auto* buttons = new QHBoxLayout;
    const char* names[4] = {"Medium", "Standard", "High", "Extreme"};
    for (int i = 0; i < 4; ++i) {
        optPresets[i] = new QRadioButton(QString::fromLatin1(names[i]), presets);
        optPresets[i]->setObjectName(QStringLiteral("optPresets(%1)").arg(i));
        buttons->addWidget(optPresets[i]);
        // clicked comes from the user's click and not from setChecked, so code that checks a
        // button has to call PresetInfo itself, as Activate does.
        connect(optPresets[i], &QRadioButton::clicked, this, [this, i] { PresetInfo(i); });
    }
    optPresets[1]->setChecked(true);
    lblPreset = new QLabel(presets);
    lblPreset->setObjectName(QStringLiteral("lblPreset"));
    lblPreset->setWordWrap(true);
    lblPreset->setAlignment(Qt::AlignCenter);
    lblPreset->setStyleSheet(QStringLiteral("color: grey;"));
    lblPreset->setMinimumHeight(60);
    presetLayout->addLayout(buttons);
    presetLayout->addWidget(lblPreset);
    grid->addWidget(presets, 1, 0, 1, 3);

    auto* cbr = new QGroupBox(QStringLiteral("CBR Settings"), frame);
    auto* cbrGrid = new QGridLayout(cbr);
    ComboInputFormats = new QComboBox(cbr);
    ComboInputFormats->setObjectName(QStringLiteral("ComboInputFormats"));
    ComboOutputCBR = new QComboBox(cbr);
    ComboOutputCBR->setObjectName(QStringLiteral("ComboOutputCBR"));
    for (const char* rate : {"64000", "96000", "112000", "128000", "160000", "192000", "224000", "256000", "320000"})
        ComboOutputCBR->addItem(QString::fromLatin1(rate));
    // Adding the first rate to the empty box selected it. Clearing the selection keeps 64000 from
    // looking like a choice when the stored rate is not in the list.
    ComboOutputCBR->setCurrentIndex(-1);
    cbrGrid->addWidget(new QLabel(QStringLiteral("Frequency Khz"), cbr), 0, 0);
    cbrGrid->addWidget(ComboInputFormats, 0, 1);
    cbrGrid->addWidget(new QLabel(QStringLiteral("Bit Rate"), cbr), 1, 0);
    cbrGrid->addWidget(ComboOutputCBR, 1, 1);
    grid->addWidget(cbr, 2, 0, 1, 3);
    outer->addWidget(frame);

    // cmdOK is null until AddOkCancel has made the button, so the connection to it has to come
    // afterwards.
    AddOkCancel(this, outer, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmMP3Setup::OkClicked);
    connect(cboMP3Mode, &QComboBox::currentIndexChanged, this, &frmMP3Setup::EnableDisable);
}

void frmMP3Setup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Activate();
}

void frmMP3Setup::Activate()
{
    // Refilling drops a text typed at the last showing. The first row added becomes current, so a
    // stored mode outside the list, such as the -1 of a typed mode, opens on "Use Presets". Both
    // steps also run EnableDisable through the index signal.
    cboMP3Mode->clear();
    cboMP3Mode->addItems({QStringLiteral("Use Presets"), QStringLiteral("CBR (Constant Bit Rate)")});
    // The lookup compares whole texts, so FormatEntryText must write an entry just as the recorder
    // does. When nothing matches, the box keeps the selection it had.
    const int format =
        ComboInputFormats->findText(FormatEntryText(EditorMP3Frequency, EditorMP3Channels, EditorMP3Bits));
    if (format >= 0)
        ComboInputFormats->setCurrentIndex(format);
    if (EditorMP3Mode >= 0 && EditorMP3Mode < cboMP3Mode->count())
        cboMP3Mode->setCurrentIndex(EditorMP3Mode);
    const int rate = ComboOutputCBR->findText(QString::number(EditorMP3BitRate));
    if (rate >= 0)
        ComboOutputCBR->setCurrentIndex(rate);
    if (EditorMP3Preset >= 0 && EditorMP3Preset <= 3)
        optPresets[EditorMP3Preset]->setChecked(true);
    // Needed because setChecked raises no clicked signal; without it the description would still
    // be that of the button last clicked.
    PresetInfo(EditorMP3Preset);
    EnableDisable();
}

void frmMP3Setup::PresetInfo(int preset)
{
    if (preset >= 0 && preset <= 3)
        lblPreset->setText(QString::fromLatin1(PresetTexts[preset]));
}

void frmMP3Setup::EnableDisable()
{
    // The box is editable, and typing leaves the current index where it was. Index 0 therefore
    // means the preset mode only when the text still equals that row's text.
    const bool presets = cboMP3Mode->currentIndex() == 0 && cboMP3Mode->currentText() == cboMP3Mode->itemText(0);
    for (QRadioButton* b : optPresets)
        b->setEnabled(presets);
    lblMode->setText(QStringLiteral("Setting is > ") + cboMP3Mode->currentText());
}

void frmMP3Setup::OkClicked()
{
    // typed text selects no entry: such a mode saves at a constant bit rate
    const int mode = cboMP3Mode->currentIndex();
    // With row 1 selected and its text untouched this stores 1; with the text edited the index is
    // still 1, but -1 is stored.
    EditorMP3Mode = mode >= 0 && cboMP3Mode->currentText() == cboMP3Mode->itemText(mode) ? mode : -1;
    // The preset is taken in the constant-bit-rate mode too: disabled buttons keep their check, so
    // the choice is still there when the user returns to presets.
    for (int i = 0; i < 4; ++i) {
        if (optPresets[i]->isChecked())
            EditorMP3Preset = i;
    }
    FormatEntry entry;
    // An entry that cannot be read leaves all three stored values as they were, so rate, channels
    // and bits always come from the same entry. The bit rate below is kept in the same way when
    // its box holds no number.
    if (ReadFormatEntry(ComboInputFormats->currentText(), entry)) {
        EditorMP3Frequency = entry.rate;
        EditorMP3Channels = entry.channels;
        EditorMP3Bits = entry.bits;
    }
    double rate = 0;
    if (BoxNumber(ComboOutputCBR->currentText(), rate))
        EditorMP3BitRate = static_cast<int>(rate);
    accept();
}

} // namespace editor
