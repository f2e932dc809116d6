#pragma once
// The pickers' search of a folder and all folders below it. Depth-first: a folder's sub-folders are
// visited from the last to the first in the folder listing's order, and a folder's own files are
// listed after those of every folder below it. Linked folders are followed (music on another drive is
// often linked into the music folder); a folder that the walk has already entered (the same device and
// inode, by whatever path) is skipped, so a link loop ends and many links to one folder list its files
// once, and so is a folder that cannot be entered.
//
// The walk runs on the GUI thread in slices driven by the event loop (one folder step per slice), so
// the window stays live and a stop takes effect at the next slice. GUI thread only.

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <compare>
#include <functional>
#include <set>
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
    // A folder as the file system knows it, whatever path reaches it.
    struct FolderId {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const FolderId&) const = default;
        auto operator<=>(const FolderId&) const = default;
    };
    struct Level {
        QString folder;
        QStringList subFolders;
        int remaining = 0;
    };

    static bool identify(const QString& folder, FolderId& id);
    void enter(const QString& folder, const FolderId& id);
    void step();
    void finish(bool stopped);

    Lister m_subFolders;
    Lister m_files;
    std::vector<Level> m_levels;
    std::set<FolderId> m_entered;
    QString m_current;
    QTimer m_slice;
    bool m_running = false;
    bool m_stopRequested = false;
};

} // namespace filepick
