#pragma once
// The pickers' search of a folder and all folders below it. Depth-first: a folder's sub-folders are
// visited from the last to the first in the folder listing's order, and a folder's own files are
// listed after those of every folder below it. Symbolic-link folders and folders that cannot be
// entered are skipped, so links never loop.
//
// The walk runs on the GUI thread in slices driven by the event loop (one folder step per slice), so
// the window stays live and a stop takes effect at the next slice. GUI thread only.

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

namespace filepick {

class FolderWalk : public QObject {
    Q_OBJECT
public:
    using Lister = std::function<QStringList(const QString& folder)>;

    // subFolders gives a folder's sub-folders as full paths in listing order; files gives the names
    // of the files of a folder that belong in the result.
    FolderWalk(Lister subFolders, Lister files, QObject* parent = nullptr);

    void start(const QString& folder);
    // Asks the running walk to end; nothing more is entered or listed after this call.
    void stop();
    bool isRunning() const { return m_running; }
    // The folder the walk is in (where a stopped walk ended).
    QString currentFolder() const { return m_current; }

signals:
    // The walk moved into a folder or back up to one.
    void folderChanged(const QString& folder);
    void fileFound(const QString& name, const QString& path);
    void finished(bool stopped);

private:
    struct Level {
        QString folder;
        QStringList subFolders;
        int remaining = 0;
    };

    void enter(const QString& folder);
    void step();
    void finish(bool stopped);

    Lister m_subFolders;
    Lister m_files;
    std::vector<Level> m_levels;
    QString m_current;
    QTimer m_slice;
    bool m_running = false;
    bool m_stopRequested = false;
};

} // namespace filepick
