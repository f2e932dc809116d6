/*
 * Runs the WMA encoding dialog, in which the input format decides the bit rates and qualities on
 * offer. Showing it calls Activate and Update, which fill the boxes from the EditorWMA settings. A
 * format picked later goes through formatClicked to CheckFreq, which accepts it or returns to
 * LastFormatIndex, the last accepted row. The boxes raise the same signals when code changes them,
 * so UpdatingLists and LastFormatIndex keep the handlers from answering the dialog's own changes.
 * GetNewParams takes the boxes back into the settings.
 */
#include "editor/frmWMASetup.h"

#include "app/CentredWindow.h"

#include "editor/DialogButtons.h"
#include "editor/EditorState.h"
#include "editor/EncoderSettings.h"
#include "recorder/ActiveSoundRecorder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace editor {

// The functions keep the bare pointer, so the recorder must live as long as the dialog that uses
// them. With a null recorder the counts are 0 and the lists get no entries.
WmaFormatQueries WmaQueriesOf(recorder::ActiveSoundRecorder* recorder)
{
    WmaFormatQueries q;
    q.bitrateCount = [recorder](int k) { return recorder ? recorder->WmaBitrateCount(0, k) : 0; };
    q.bitrateAt = [recorder](int k, int i) { return recorder ? recorder->WmaBitrateAt(0, k, i) : 0; };
    q.qualityCount = [recorder](int k) { return recorder ? recorder->WmaQualityCount(0, k) : 0; };
    q.qualityAt = [recorder](int k, int i) { return recorder ? recorder->WmaQualityAt(0, k, i) : 0; };
    return q;
}

frmWMASetup::frmWMASetup(const WmaFormatQueries& queries, QWidget* parent) : QDialog(parent), m_queries(queries)
{
    setObjectName(QStringLiteral("frmWMASetup"));
    setWindowTitle(QStringLiteral("WMA Encoding"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    app::CentreWhenShown(this);
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("WMA Encoding"), this);
    auto* grid = new QGridLayout(frame);
    auto box = [](QWidget* parent, const char* name) {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QString::fromLatin1(name));
        combo->setEditable(true);
        return combo;
    };
    cboWMAMode = box(frame, "cboWMAMode");
    grid->addWidget(new QLabel(QStringLiteral("Encoding Mode"), frame), 0, 0);
    grid->addWidget(cboWMAMode, 0, 1);
    auto* formats = new QGroupBox(QStringLiteral("Frequency / Channels / Bits"), frame);
    auto* formatsLayout = new QVBoxLayout(formats);
    cboWMAInputFormats = box(formats, "cboWMAInputFormats");
    formatsLayout->addWidget(cboWMAInputFormats);
    grid->addWidget(formats, 1, 0, 1, 2);
    auto* cbr = new QGroupBox(QStringLiteral("Constant Bit Rate"), frame);
    auto* cbrLayout = new QHBoxLayout(cbr);
    cboWmaBits = box(cbr, "cboWmaBits");
    cbrLayout->addWidget(new QLabel(QStringLiteral("Bit Rate"), cbr));
    cbrLayout->addWidget(cboWmaBits, 1);
    auto* vbr = new QGroupBox(QStringLiteral("VBR Quality"), frame);
    auto* vbrLayout = new QHBoxLayout(vbr);
    cboVBRQuality = box(vbr, "cboVBRQuality");
    vbrLayout->addWidget(new QLabel(QStringLiteral("Quality"), vbr));
    vbrLayout->addWidget(cboVBRQuality, 1);
    grid->addWidget(cbr, 2, 0);
    grid->addWidget(vbr, 2, 1);
    outer->addWidget(frame);
    AddOkCancel(this, outer, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        GetNewParams();
        accept();
    });
    // the handlers run on selection changes only, by the user or by the dialog's own code
    connect(cboWMAMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            EditorWMAMode = index;
    });
    connect(cboWMAInputFormats, &QComboBox::currentIndexChanged, this, [this] { formatClicked(); });
}

void frmWMASetup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Activate();
}

void frmWMASetup::Activate()
{
    // Set before Update, whose change of the format row would otherwise run CheckFreq and could
    // store or refuse a format in the middle of the filling. Update sets it back to 0 at its end.
    UpdatingLists = -1;
    Update();
}

void frmWMASetup::fillBitRates(int k)
{
    // Clearing also empties the text, and the first rate added becomes current, so callers set the
    // text or row they want after this call.
    cboWmaBits->clear();
    const int n = m_queries.bitrateCount(k);
    for (int i = 0; i < n; ++i)
        cboWmaBits->addItem(QLatin1Char(' ') + QString::number(m_queries.bitrateAt(k, i)));
}

void frmWMASetup::Update()
{
    if (EditorWMAMode >= 0 && EditorWMAMode < cboWMAMode->count())
        cboWMAMode->setCurrentIndex(EditorWMAMode);
    QStringList entries;
    for (int i = 0; i < cboWMAInputFormats->count(); ++i)
        entries << cboWMAInputFormats->itemText(i);
    // The format is found by its values. When no entry has them the first row is taken, and
    // LastFormatIndex follows the row actually chosen.
    const int chosen = LastMatchingEntry(entries, EditorWMAFrequency, EditorWMAChannels, EditorWMABits);
    if (!entries.isEmpty())
        cboWMAInputFormats->setCurrentIndex(chosen);
    LastFormatIndex = chosen;
    const int k = cboWMAInputFormats->currentIndex();
    fillBitRates(k);
    // Setting the text leaves the row alone, so the stored bit rate is shown even when the format
    // does not list it.
    cboWmaBits->setEditText(QString::number(EditorWMABitRate));
    const int q = m_queries.qualityCount(k);
    if (q > 0) {
        cboVBRQuality->clear();
        for (int i = 0; i <= q; ++i) {
            const int v = m_queries.qualityAt(k, i);
            if (v > 0)
                cboVBRQuality->addItem(QLatin1Char(' ') + QString::number(v));
        }
    }
    cboVBRQuality->setEditText(QString::number(EditorWMAQuality));
    UpdatingLists = 0;
}

void frmWMASetup::formatClicked()
{
    if (UpdatingLists == -1)
        return;
    if (cboWMAInputFormats->currentText() == QLatin1String("----")) {
        // This raises the signal again. With row 3 accepted and a "----" row 5 picked, going back
        // to 3 re-enters this method, which then stops at the comparison with LastFormatIndex.
        cboWMAInputFormats->setCurrentIndex(LastFormatIndex);
        return;
    }
    if (cboWMAInputFormats->currentIndex() == LastFormatIndex)
        return;
    CheckFreq();
}

void frmWMASetup::CheckFreq()
{
    if (UpdatingLists == -1)
        return;
    // At a constant bit rate a format is accepted without a test, and is stored only on OK. Every
    // other mode value, -1 included, takes the quality path below.
    if (EditorWMAMode == 1) {
        GetBitRates();
        // the format's bit rates now stand in the list: going back to the earlier format refills it
        LastFormatIndex = cboWMAInputFormats->currentIndex();
        return;
    }
    const int k = cboWMAInputFormats->currentIndex();
    if (m_queries.qualityCount(k) != 0) {
        // The order matters. GetQualities selects the format's first quality, GetNewParams stores
        // it with the format, and Update rebuilds the boxes from the settings. Were Update to run
        // before the store, it would look up the earlier format and move the selection back to it.
        GetQualities();
        GetNewParams();
        Update();
        return;
    }
    message(QStringLiteral("This frequency not available in VBR mode"));
    // LastFormatIndex has not moved yet, so it still names the earlier format. The signal raised
    // here ends in formatClicked, as the row then equals it.
    cboWMAInputFormats->setCurrentIndex(LastFormatIndex);
}

void frmWMASetup::GetBitRates()
{
    // Unlike Update, a newly picked format starts at its own first bit rate, not at the stored
    // one.
    fillBitRates(cboWMAInputFormats->currentIndex());
    if (cboWmaBits->count() > 0)
        cboWmaBits->setCurrentIndex(0);
}

void frmWMASetup::GetQualities()
{
    const int k = cboWMAInputFormats->currentIndex();
    const int q = m_queries.qualityCount(k);
    if (q <= 0)
        return;
    // Reached only with at least one quality, so a format without any does not empty the box.
    cboVBRQuality->clear();
    for (int i = 0; i <= q; ++i) {
        const int v = m_queries.qualityAt(k, i);
        if (v > 0)
            cboVBRQuality->addItem(QLatin1Char(' ') + QString::number(v));
    }
    if (cboVBRQuality->count() > 0)
        cboVBRQuality->setCurrentIndex(0);
}

void frmWMASetup::GetNewParams()
{
    const int mode = cboWMAMode->currentIndex();
    // A typed mode is stored as -1, even if the selection handler stored a row number before.
    EditorWMAMode = mode >= 0 && cboWMAMode->currentText() == cboWMAMode->itemText(mode) ? mode : -1;
    const int index = cboWMAInputFormats->currentIndex();
    FormatEntry entry;
    if (index >= 0 && cboWMAInputFormats->currentText() == cboWMAInputFormats->itemText(index) &&
        ReadFormatEntry(cboWMAInputFormats->itemText(index), entry)) {
        EditorWMAFrequency = entry.rate;
        EditorWMAChannels = entry.channels;
        EditorWMABits = entry.bits;
    }
    double value = 0;
    // Each box is judged by itself: one that holds no number keeps its old setting while the
    // others are still taken.
    if (BoxNumber(cboWmaBits->currentText(), value))
        EditorWMABitRate = static_cast<int>(value);
    if (BoxNumber(cboVBRQuality->currentText(), value))
        EditorWMAQuality = static_cast<int>(value);
}

void frmWMASetup::message(const QString& text)
{
    if (Tell) {
        Tell(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, this);
    box.exec();
}

} // namespace editor
