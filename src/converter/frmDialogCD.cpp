// The converter's CD path: the CD window, then the tracks its extract window ripped, queued and converted
// in CD mode, and deleted once the run has ended; tracks that could not be ripped count in the run's report.
// Only the files this path queued are deleted, and only while they are still ripped tracks in the CD work
// folder, so a file put into the queue meanwhile stays.
#include "converter/ConverterHooks.h"
#include "converter/ConverterState.h"
#include "converter/frmDialog.h"

#include "app/AppFolder.h"
#include "app/SharedState.h"
#include "filepick/PickerHooks.h"
#include "filepick/SkinButton.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

namespace converter {

void frmDialog::btnConvertCD_Click()
{
    if (m_cdRun || RunWorking())
        return;
    setCursor(Qt::WaitCursor);
    app::MoreInfoFields.fill(QString());
    lblReadingDisk->show();
    lblReadingDisk->repaint();
    DoCD();
}

void frmDialog::DoCD()
{
    m_cdRun = true;
    app::RipFailures.clear();
    if (ShowRipCDWindow)
        ShowRipCDWindow(this, m_player);
    repaint();
    if (app::DirectRipFailed == 1) {
        app::DirectRipFailed = 0;
        app::DirectRipping = 1;
    }
    if (app::ExtractCancelled == 1) {
        lstQueue->clear();
        lstFullFileName->clear();
        app::RemoveWorkFolderWavs();
        lblCurrentFileName->clear();
        bntQuit->setEnabled(true);
        bntQuit->show();
    }
    const QStringList ripped = app::WorkFolderWavs();
    if (ripped.isEmpty() || app::ExtractCancelled != 0 || m_closing) {
        // Tracks were chosen and none could be ripped: the run converted nothing, and says which and why.
        if (ripped.isEmpty() && app::ExtractCancelled == 0 && !app::RipFailures.isEmpty()) {
            m_report.Begin(0);
            m_report.Disc(app::RipFailures);
            if (filepick::ShowPickerMessage)
                filepick::ShowPickerMessage(this, m_report.FailedRunText(), QStringLiteral("Audio Converter"),
                                            filepick::MessageIcon::Information);
        }
        finishCD();
        return;
    }
    setCursor(Qt::BusyCursor);
    lstQueue->clear();
    lblCurrentFileName->clear();
    lstFullFileName->clear();
    m_cdQueued = ripped;
    for (const QString& path : ripped) {
        const QString name = QFileInfo(path).fileName();
        lstQueue->addItem(name.left(name.size() - 4));
        lstFullFileName->addItem(path);
    }
    lblTotFiles->setText(QString::number(lstQueue->count()));
    ConvertingCD = 1;
    // The run goes on from the event loop; its end finishes the path. A run that does not start has
    // ended already.
    connect(this, &frmDialog::RunEnded, this, &frmDialog::endCDPath, Qt::SingleShotConnection);
    cmdConvert_Click();
    if (State() == RunState::Idle && !RunWorking()) {
        disconnect(this, &frmDialog::RunEnded, this, &frmDialog::endCDPath);
        endCDPath();
    }
}

void frmDialog::endCDPath()
{
    for (const QString& path : std::as_const(m_cdQueued))
        app::RemoveWorkFolderWav(path);
    m_cdQueued.clear();
    lstQueue->clear();
    lblCurrentFileName->clear();
    lstFullFileName->clear();
    unsetCursor();
    finishCD();
}

void frmDialog::finishCD()
{
    if (app::ExtractCancelled == 1 && filepick::ShowPickerMessage)
        filepick::ShowPickerMessage(this, QStringLiteral("Ripping aborted."), QStringLiteral("Pellory"),
                                    filepick::MessageIcon::Information);
    app::ExtractCancelled = 0;
    app::RipFailures.clear();
    unsetCursor();
    lblReadingDisk->hide();
    m_cdRun = false;
    emit CdPathEnded();
}

} // namespace converter
