/*
 * Lists a path's ancestors and sub-folders as indented rows and keeps them in step with one
 * current folder. setPath checks and normalises the folder, fill rebuilds the rows from it, and
 * pathChanged goes out last, when the rows and path() already agree. Each row carries its full
 * path as item data, so a double click passes that path to setPath without parsing the indented
 * caption.
 */
#include "filepick/FolderList.h"

#include "filepick/FilePattern.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>

namespace {

constexpr int PathRole = Qt::UserRole;

} // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { setPath(item->data(PathRole).toString()); });
}

bool FolderList::setPath(const QString& folder)
{
    const QFileInfo info(folder);
    // On Unix a folder needs execute permission to be entered, so read permission alone is not
    // enough.
    if (folder.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        return false;
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    // The current folder again counts as success, but with no rebuild and no signal, so a slot
    // that answers pathChanged with the same path ends here.
    if (clean == m_path)
        return true;
    m_path = clean;
    fill();
    emit pathChanged(m_path);
    return true;
}

void FolderList::fill()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QStringList ancestors;
    // Climbs to the root and prepends, so /home/music gives /, /home, /home/music.
    for (QDir dir(m_path);;) {
        ancestors.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    int depth = 0;
    QListWidgetItem* current = nullptr;
    for (const QString& folder : ancestors) {
        const QString name = QDir(folder).isRoot() ? QDir::toNativeSeparators(folder) : QFileInfo(folder).fileName();
        current = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + name, this);
        current->setData(PathRole, folder);
        ++depth;
    }
    m_subFolders = filepick::ListSubFolders(m_path);
    for (const QString& folder : m_subFolders) {
        auto* item =
            new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + QFileInfo(folder).fileName(), this);
        item->setData(PathRole, folder);
    }
    setCurrentItem(current);
}
