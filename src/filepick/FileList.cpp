/*
 * Shows the files of one folder that match a pattern, reading the folder again when the path
 * changes or a pattern is set.
 */
#include "filepick/FileList.h"

#include "filepick/FilePattern.h"

FileList::FileList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void FileList::setPath(const QString& folder)
{
    if (folder == m_path)
        return;
    // The list is filled before the signal goes out, so receivers already find the new folder's
    // files.
    m_path = folder;
    fill();
    emit pathChanged(m_path);
}

void FileList::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    fill();
}

QStringList FileList::names() const
{
    QStringList result;
    for (int i = 0; i < count(); ++i)
        result << item(i)->text();
    return result;
}

void FileList::fill()
{
    clear();
    addItems(filepick::ListMatchingFiles(m_path, m_pattern));
}
