#include "filepick/FolderWalk.h"

#include "filepick/FilePattern.h"

#include <QFileInfo>

namespace filepick {

FolderWalk::FolderWalk(Lister subFolders, Lister files, QObject* parent)
    : QObject(parent), m_subFolders(std::move(subFolders)), m_files(std::move(files))
{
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
    enter(folder);
    m_slice.start();
}

void FolderWalk::stop()
{
    if (m_running)
        m_stopRequested = true;
}

void FolderWalk::enter(const QString& folder)
{
    Level level;
    level.folder = folder;
    for (const QString& sub : m_subFolders(folder)) {
        const QFileInfo info(sub);
        if (!info.isSymLink() && info.isDir() && info.isReadable() && info.isExecutable())
            level.subFolders << sub;
    }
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
        enter(level.subFolders.at(level.remaining));
    } else {
        const QString folder = level.folder;
        m_levels.pop_back();
        for (const QString& name : m_files(folder)) {
            emit fileFound(name, JoinFolder(folder, name));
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
    m_slice.stop();
    m_running = false;
    m_stopRequested = false;
    m_levels.clear();
    emit finished(stopped);
}

} // namespace filepick
