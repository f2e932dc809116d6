/*
 * Lists the home folder and the mounted volumes, each row showing the native path and carrying the
 * plain one as its data. Only the user's choice raises driveChosen; refresh and showDriveOf change
 * the row with signals blocked.
 */
#include "filepick/DriveList.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QStorageInfo>

DriveList::DriveList(QWidget* parent) : QComboBox(parent)
{
    refresh();
    connect(this, &QComboBox::activated, this, [this](int index) { emit driveChosen(itemData(index).toString()); });
}

void DriveList::refresh()
{
    const QSignalBlocker blocker(this);
    clear();
    const QString home = QDir::homePath();
    addItem(QDir::toNativeSeparators(home), home);
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = QDir::cleanPath(volume.rootPath());
        // Volumes that are not ready, mounted twice at one root, or rooted at the home folder are
        // left out.
        if (!volume.isValid() || !volume.isReady() || !QFileInfo(root).isDir() || roots.contains(root) || root == home)
            continue;
        roots << root;
    }
    roots.sort();
    for (const QString& root : roots)
        addItem(QDir::toNativeSeparators(root), root);
}

void DriveList::showDriveOf(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemData(i).toString();
        // The added slash keeps /media/ab from counting as inside /media/a. The root "/" needs its
        // own test, since "//" would match no clean path. For /home/u/x both "/" and /home/u hold
        // the path, and the longer one wins.
        const bool holds = clean == root || root == QDir::rootPath() || clean.startsWith(root + QLatin1Char('/'));
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    const QSignalBlocker blocker(this);
    setCurrentIndex(best);
}

QString DriveList::drive() const
{
    return currentData().toString();
}
