// The chosen side of the pickers: adding to and removing from the chosen list, the walks over lists
// that yield to the event loop, and the close request. While a search or a walk runs, every control
// that would change the folder, the found list or the entries being walked is off; only the running
// job's stop button stays live, and a close request is held until that job has stopped.
#include "filepick/FilePicker.h"

#include "filepick/CheckWMA.h"
#include "filepick/FileList.h"
#include "filepick/FolderWalk.h"
#include "filepick/PickerHooks.h"
#include "filepick/PickerState.h"
#include "filepick/SkinButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include <memory>

using namespace filepick;

namespace {

// The selected entry's index, or -1 when nothing is selected.
int SelectedRow(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? list->row(item) : -1;
}

} // namespace

int FilePicker::chosenCount() const
{
    return m_chosenNames->count();
}

QString FilePicker::chosenName(int index) const
{
    const QListWidgetItem* item = m_chosenNames->item(index);
    return item ? item->text() : QString();
}

QString FilePicker::chosenPath(int index) const
{
    const QListWidgetItem* item = m_chosenPaths->item(index);
    return item ? item->text() : QString();
}

void FilePicker::appendChosen(const QString& name, const QString& path)
{
    m_chosenNames->addItem(name);
    m_chosenPaths->addItem(path);
}

void FilePicker::showCount()
{
    if (m_total)
        m_total->setText(QString::number(chosenCount()));
}

void FilePicker::AddSelected()
{
    QString name, path;
    if (m_design.searchSide) {
        const int row = SelectedRow(m_foundNames);
        if (row >= 0 && row < m_foundPaths->count()) {
            name = m_foundNames->item(row)->text();
            path = m_foundPaths->item(row)->text();
        }
    } else if (const int row = SelectedRow(m_files); row >= 0) {
        name = m_files->item(row)->text();
        path = JoinFolder(m_files->path(), name);
    }
    if (name.isEmpty()) {
        if (ShowPickerMessage)
            ShowPickerMessage(this, tr("No file selected"), tr("Add Selected"), MessageIcon::Exclamation);
        return;
    }
    if (EndsInWma(name) && CheckWMA(path) == 1) {
        if (ShowPickerMessage)
            ShowPickerMessage(this, tr("Cannot add file - Protected WMA"), QString(), MessageIcon::None);
        if (ShowProtectedNotice)
            ShowProtectedNotice(this);
        return;
    }
    appendChosen(name, path);
    showCount();
}

void FilePicker::AddAll()
{
    if (isBusy() || m_allAdded)
        return;
    QListWidget* names = m_design.searchSide ? m_foundNames : static_cast<QListWidget*>(m_files);
    const int count = names->count();
    if (count == 0)
        return;
    auto protectedMet = std::make_shared<bool>(false);
    auto addOne = [this, names, protectedMet](int i) {
        const QListWidgetItem* item = names->item(i);
        if (!item)
            return;
        const QString name = item->text();
        const QString path = m_design.searchSide
                                 ? (i < m_foundPaths->count() ? m_foundPaths->item(i)->text() : QString())
                                 : JoinFolder(m_files->path(), name);
        if (path.isEmpty())
            return;
        if (EndsInWma(name) && CheckWMA(path) == 1)
            *protectedMet = true;
        else
            appendChosen(name, path);
    };
    auto finish = [this, protectedMet] {
        m_allAdded = true;
        if (*protectedMet) {
            if (ShowPickerMessage)
                ShowPickerMessage(this, tr("Some protected WMA files could not be added"), QString(),
                                  MessageIcon::None);
            if (ShowProtectedNotice)
                ShowProtectedNotice(this);
        }
        showCount();
    };
    if (!m_design.searchSide) {
        // The wizard's picker adds in one go behind the hourglass.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (int i = 0; i < count; ++i)
            addOne(i);
        QApplication::restoreOverrideCursor();
        finish();
        return;
    }
    showPanel(m_addingFiles, true);
    runEntryLoop(Job::AddAll, count, addOne, [this, finish] {
        showPanel(m_addingFiles, false);
        finish();
    });
}

void FilePicker::RemoveSelected()
{
    if (isBusy())
        return;
    const int row = SelectedRow(m_chosenNames);
    if (row < 0) {
        if (ShowPickerMessage)
            ShowPickerMessage(this, tr("No file selected"), tr("Remove Selected"), MessageIcon::Exclamation);
        return;
    }
    delete m_chosenNames->takeItem(row);
    delete m_chosenPaths->takeItem(row);
    showCount();
}

void FilePicker::RemoveAll()
{
    if (isBusy())
        return;
    m_chosenNames->clear();
    m_chosenPaths->clear();
    m_allAdded = false;
    if (m_total)
        m_total->clear();
}

void FilePicker::Unload()
{
    m_chosenNames->clear();
    m_chosenPaths->clear();
    m_allAdded = false;
    m_abortAdding = false;
    if (m_foundNames) {
        m_foundNames->clear();
        m_foundPaths->clear();
    }
}

void FilePicker::AbortClicked()
{
    m_abortAdding = true;
}

void FilePicker::HandOverChosen(const std::function<void(const QString&, const QString&)>& keep,
                                const std::function<void()>& finish)
{
    const int count = chosenCount();
    // Empty, missing and unreadable files and those below the size limit are left out without a word.
    showPanel(m_addingToQueue, true);
    runEntryLoop(
        Job::Done, count,
        [this, keep, count](int i) {
            const QString path = chosenPath(i);
            m_addProgress->setText(QStringLiteral("%1 of %2").arg(i + 1).arg(count));
            m_addProgress->repaint();
            if (PassesSizeFilter(FileLength(path), m_ignore->currentIndex()))
                keep(chosenName(i), path);
        },
        [this, finish] {
            showPanel(m_addingToQueue, false);
            finish();
        });
}

void FilePicker::showPanel(QFrame* panel, bool on)
{
    if (!panel)
        return;
    if (on) {
        panel->move((width() - panel->width()) / 2, (height() - panel->height()) / 2);
        panel->raise();
        panel->show();
        panel->repaint();
    } else {
        panel->hide();
    }
}

void FilePicker::setJob(Job job)
{
    m_job = job;
    const bool idle = job == Job::None;
    for (QWidget* widget : std::as_const(m_guarded))
        widget->setEnabled(idle);
    if (m_search)
        m_search->setEnabled(idle || job == Job::Search);
}

void FilePicker::runEntryLoop(Job job, int count, std::function<void(int)> each, std::function<void()> finish)
{
    setJob(job);
    m_abortAdding = false;
    m_loopIndex = 0;
    m_loopCount = count;
    m_loopEach = std::move(each);
    m_loopFinish = std::move(finish);
    m_loopTimer->start();
}

void FilePicker::loopStep()
{
    // Entries are handled until a short slice of time is used up; then the event loop runs, so the
    // window repaints and Abort is seen, without paying a pass of the event loop for every entry.
    constexpr qint64 SliceMs = 15;
    QElapsedTimer slice;
    slice.start();
    while (!m_abortAdding && m_loopIndex < m_loopCount && slice.elapsed() < SliceMs)
        m_loopEach(m_loopIndex++);
    if (!m_abortAdding && m_loopIndex < m_loopCount) {
        m_loopTimer->start();
        return;
    }
    m_abortAdding = false;
    const auto finish = std::move(m_loopFinish);
    m_loopEach = nullptr;
    m_loopFinish = nullptr;
    setJob(Job::None);
    if (finish)
        finish();
    closeIfPending();
}

void FilePicker::closeIfPending()
{
    if (!m_closePending)
        return;
    m_closePending = false;
    if (isVisible())
        reject();
}

void FilePicker::closeEvent(QCloseEvent* event)
{
    if (isBusy()) {
        reject();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void FilePicker::reject()
{
    if (isBusy()) {
        // Held until the running job has stopped; the job is asked to stop now.
        m_closePending = true;
        if (m_job == Job::Search)
            m_walk->stop();
        else
            m_abortAdding = true;
        return;
    }
    if (CloseBox())
        QDialog::reject();
}
