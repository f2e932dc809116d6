#pragma once
// Dir1 of the pickers: the folders of the current path from the root down, then the current folder's
// sub-folders. A double click enters a folder. GUI thread only.

#include <QListWidget>

class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    // Moves to a folder; a folder that does not exist or cannot be read is refused (false) and the
    // list stays where it was.
    bool setPath(const QString& folder);
    // The sub-folders shown below the current folder, as full paths.
    QStringList subFolders() const { return m_subFolders; }

signals:
    void pathChanged(const QString& folder);

private:
    void fill();

    QString m_path;
    QStringList m_subFolders;
};
