/*
 * Builds the AAC dialog and carries its values to and from the shared settings. Showing the window
 * runs Activate, which refills the quality list and calls Update to load the settings into the
 * boxes. OK runs GetNewParameters and then closes, while Cancel leaves the quality, rates and
 * photo switch alone. The channel count has no box and is set to 2 whenever the dialog is shown.
 */
#include "editor/frmAACSetup.h"

#include "app/CentredWindow.h"
#include "app/RuntimeText.h"
#include "editor/DialogButtons.h"
#include "editor/EditorState.h"
#include "editor/EncoderSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace editor {

frmAACSetup::frmAACSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAACSetup"));
    setWindowTitle(QStringLiteral("AAC / M4A / MP4 Encoding"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    app::CentreWhenShown(this);
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("AAC / MP4 / M4A Encoding"), this);
    auto* grid = new QGridLayout(frame);
    // The boxes are editable, so a value outside the list can be typed; GetNewParameters therefore
    // parses text and doesn't rely on the selected item.
    auto box = [frame](const char* name, const QStringList& items) {
        auto* combo = new QComboBox(frame);
        combo->setObjectName(QString::fromLatin1(name));
        combo->setEditable(true);
        combo->addItems(items);
        return combo;
    };
    lblQuality = new QLabel(QStringLiteral("Quality"), frame);
    lblQuality->setObjectName(QStringLiteral("lblQuality"));
    // Left empty here because Activate fills it at each showing.
    cboAAC = box("cboAAC", {});
    auto* note = new QLabel(QStringLiteral("Encodes using variable bit rate - default value of 100 gives around 128Kbps"),
                            frame);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet(QStringLiteral("color: grey;"));
    cboAACFreq = box("cboAACFreq", {QStringLiteral("16000"), QStringLiteral("22000"), QStringLiteral("24000"),
                                    QStringLiteral("32000"), QStringLiteral("44100"), QStringLiteral("48000")});
    cboAACBitRate = box("cboAACBitRate",
                        {QStringLiteral("16000"), QStringLiteral("24000"), QStringLiteral("32000"),
                         QStringLiteral("48000"), QStringLiteral("56000"), QStringLiteral("64000"),
                         QStringLiteral("96000"), QStringLiteral("112000"), QStringLiteral("128000"),
                         QStringLiteral("160000"), QStringLiteral("192000"), QStringLiteral("224000"),
                         QStringLiteral("252000")});
    grid->addWidget(lblQuality, 0, 0);
    grid->addWidget(cboAAC, 0, 1);
    grid->addWidget(note, 0, 2, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Frequency"), frame), 1, 0);
    grid->addWidget(cboAACFreq, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Average Bitrate"), frame), 2, 0);
    grid->addWidget(cboAACBitRate, 2, 1);
    auto* photo = new QGroupBox(QStringLiteral("M4A / MP4"), frame);
    auto* photoLayout = new QVBoxLayout(photo);
    chkPhoto = new QCheckBox(QStringLiteral("Add album photo if available."), photo);
    chkPhoto->setObjectName(QStringLiteral("chkPhoto"));
    // Only the state before the first showing; Update then sets it from EditorAACAddPhoto.
    chkPhoto->setChecked(true);
    photoLayout->addWidget(chkPhoto);
    grid->addWidget(photo, 3, 0, 1, 3);
    outer->addWidget(frame);
    // cmdOK is null until this call has created the buttons, so the connection has to follow it.
    AddOkCancel(this, outer, cmdOK, cmdCancel);
    // The boxes are read before accept() hides the dialog.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        GetNewParameters();
        accept();
    });
}

// Reloading at each showing discards texts left behind by an earlier Cancel.
void frmAACSetup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Activate();
}

void frmAACSetup::Activate()
{
    // Cleared first, or every showing would add the six entries again. Update has to come after
    // the refill, because filling an empty combo box selects its first item and would leave "50"
    // in the box.
    cboAAC->clear();
    cboAAC->addItems({QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("300"),
                      QStringLiteral("400"), QStringLiteral("500")});
    Update();
    EditorAACChannels = 2;
}

void frmAACSetup::Update()
{
    chkPhoto->setChecked(EditorAACAddPhoto == 1);
    // setEditText also shows a value that isn't in the list, such as 150.
    cboAAC->setEditText(QString::number(EditorAACQuality));
    EditorAACChannels = 2;
    cboAACFreq->setEditText(QString::number(EditorAACFrequency));
    // The setting is in kbit/s and the box in bit/s, so 128 shows as 128000. The product is formed
    // in 64 bits so that a large setting can't overflow an int.
    cboAACBitRate->setEditText(QString::number(qint64(EditorAACBitRate) * 1000));
}

void frmAACSetup::GetNewParameters()
{
    EditorAACAddPhoto = chkPhoto->isChecked() ? 1 : 0;
    double value = 0;
    // The three boxes are read independently, so one bad text doesn't stop the others. The cast
    // cuts the fraction: "99.7" gives 99.
    if (BoxNumber(cboAAC->currentText(), value))
        EditorAACQuality = static_cast<int>(value);
    if (BoxNumber(cboAACFreq->currentText(), value))
        EditorAACFrequency = static_cast<int>(value);
    // kbit/s, halves to the even neighbour: 128500 gives 128, 129500 gives 130
    if (BoxNumber(cboAACBitRate->currentText(), value))
        EditorAACBitRate = static_cast<int>(app::RoundHalfEven(value / 1000.0));
}

} // namespace editor
