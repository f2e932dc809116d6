#pragma once
// Drive1 of the pickers: the places a folder walk can start from, here the home folder and the
// mounted volumes. GUI thread only.

#include <QComboBox>

class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);

    // Re-reads the mounted volumes.
    void refresh();
    // Shows the entry that holds the path (the deepest one), without raising driveChosen.
    void showDriveOf(const QString& path);
    QString drive() const;

signals:
    // The user chose an entry: its root folder.
    void driveChosen(const QString& root);
};
