/*
 * Runs a depth-first folder search as a stack of levels that a zero-interval timer advances. start
 * enters the top folder; each step then either takes one sub-folder of the deepest level or pops
 * that level and reports its files; finish clears the state and signals the end. m_entered keeps
 * the identity of each folder entered during the walk, which is what ends link cycles.
 */
#include "filepick/FolderWalk.h"

#include "filepick/FilePattern.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace filepick {

FolderWalk::FolderWalk(Lister subFolders, Lister files, QObject* parent)
    : QObject(parent), m_subFolders(std::move(subFolders)), m_files(std::move(files))
{
    // Single shot: step starts the timer again itself, so the next slice is not due before the
    // current one is done.
    m_slice.setSingleShot(true);
    m_slice.setInterval(0);
    connect(&m_slice, &QTimer::timeout, this, &FolderWalk::step);
}

void FolderWalk::start(const QString& folder)
{
    if (m_running)
        return;
    m_running = true;
    m_stopRequested = false;
    m_levels.clear();
    m_entered.clear();
    FolderId id;
    identify(folder, id);
    enter(folder, id);
    m_slice.start();
}

void FolderWalk::stop()
{
    // Sets only a flag; finished(true) comes from a step, not from inside this call.
    if (m_running)
        m_stopRequested = true;
}

bool FolderWalk::identify(const QString& folder, FolderId& id)
{
    struct stat status {};
    // stat() follows links: a linked folder is known by the folder it leads to.
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0)
        return false;
    id.device = quint64(status.st_dev);
    id.inode = quint64(status.st_ino);
    return true;
}

void FolderWalk::enter(const QString& folder, const FolderId& id)
{
    Level level;
    level.folder = folder;
    // Recorded before the sub-folders are filtered, so a link back to this same folder is dropped
    // at once.
    m_entered.insert(id);
    for (const QString& sub : m_subFolders(folder)) {
        const QFileInfo info(sub);
        FolderId subId;
        if (info.isDir() && info.isReadable() && info.isExecutable() && identify(sub, subId) &&
            !m_entered.count(subId))
            level.subFolders << sub;
    }
    // Counts down as the index of the next visit: three sub-folders are taken as 2, 1, 0.
    level.remaining = int(level.subFolders.size());
    m_levels.push_back(std::move(level));
    m_current = folder;
    emit folderChanged(folder);
}

void FolderWalk::step()
{
    if (!m_running)
        return;
    if (m_stopRequested || m_levels.empty()) {
        finish(m_stopRequested);
        return;
    }
    Level& level = m_levels.back();
    if (level.remaining > 0) {
        --level.remaining;
        // A copy, because enter() pushes onto m_levels, which may move the level this reference
        // points to.
        const QString sub = level.subFolders.at(level.remaining);
        FolderId id;
        // A folder that went away since its parent was listed is passed over, and so is one that another
        // link of this walk has led to since.
        if (identify(sub, id) && !m_entered.count(id))
            enter(sub, id);
    } else {
        // Copied before pop_back() destroys the level that holds it.
        const QString folder = level.folder;
        m_levels.pop_back();
        for (const QString& name : m_files(folder)) {
            emit fileFound(name, JoinFolder(folder, name));
            // A slot of fileFound may have called stop().
            if (m_stopRequested)
                break;
        }
        if (m_levels.empty()) {
            finish(m_stopRequested);
            return;
        }
        if (!m_stopRequested) {
            m_current = m_levels.back().folder;
            emit folderChanged(m_current);
        }
    }
    if (m_running)
        m_slice.start();
}

void FolderWalk::finish(bool stopped)
{
    // All state is reset before the signal, so a slot of finished can call start() at once.
    m_slice.stop();
    m_running = false;
    m_stopRequested = false;
    m_levels.clear();
    m_entered.clear();
    emit finished(stopped);
}

} // namespace filepick
