/*
 * Builds the WAV format dialog, whose single list holds rate, channels and bits together. Showing
 * it selects the row of the stored format, and OK splits the chosen row back into the three
 * EditorWAV settings. The rows are added from outside, by frmDialog2.
 */
#include "editor/frmWAVSetup.h"

#include "app/CentredWindow.h"

#include "editor/EditorState.h"
#include "editor/EncoderSettings.h"
#include "editor/DialogButtons.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace editor {

frmWAVSetup::frmWAVSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWAVSetup"));
    setWindowTitle(QStringLiteral("WAV Encoding"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    app::CentreWhenShown(this);
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Settings"), this);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(new QLabel(QStringLiteral("Frequency / Channels / Bits"), frame));
    ComboInputFormats = new QComboBox(frame);
    ComboInputFormats->setObjectName(QStringLiteral("ComboInputFormats"));
    ComboInputFormats->setEditable(true);
    inner->addWidget(ComboInputFormats);
    outer->addWidget(frame);
    AddOkCancel(this, outer, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmWAVSetup::OkClicked);
}

void frmWAVSetup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Activate();
}

void frmWAVSetup::Activate()
{
    QStringList entries;
    for (int i = 0; i < ComboInputFormats->count(); ++i)
        entries << ComboInputFormats->itemText(i);
    // An empty list has no row to fall back on, so the box is left alone.
    if (!entries.isEmpty())
        ComboInputFormats->setCurrentIndex(
            LastMatchingEntry(entries, EditorWAVFrequency, EditorWAVChannels, EditorWAVBits));
}

void frmWAVSetup::OkClicked()
{
    FormatEntry entry;
    const int index = ComboInputFormats->currentIndex();
    // Typing does not move the current index, so the text is compared with the row as well. With
    // row 2 selected and its text edited, the test fails and the stored format stays.
    if (index >= 0 && ComboInputFormats->currentText() == ComboInputFormats->itemText(index) &&
        ReadFormatEntry(ComboInputFormats->itemText(index), entry)) {
        EditorWAVFrequency = entry.rate;
        EditorWAVChannels = entry.channels;
        EditorWAVBits = entry.bits;
    }
    // The dialog closes even when nothing was stored.
    accept();
}

} // namespace editor
