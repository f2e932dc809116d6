#pragma once
// The update's start-folder picker: a drive list, a folder list and "Include Sub Folders". It hands back
// DatabaseFolderChosen, DatabaseIncludeSubfolders and the chosen folder. Neither Enter nor Escape
// closes it. GUI thread only.

#include <QDialog>

class QCheckBox;
class SkinButton;

class DriveList;
class FolderList;

namespace database {

class FrmGeneral : public QDialog {
    Q_OBJECT
public:
    explicit FrmGeneral(QWidget* parent = nullptr);

    // The folder list at the default music folder (the start folder without one).
    void showDefaultFolder();
    QString chosenFolder() const;

    DriveList* Drive1 = nullptr;
    FolderList* Dir1 = nullptr;
    QCheckBox* chkSubs = nullptr;
    SkinButton* cmdOK = nullptr;
    SkinButton* cmdCancel = nullptr;

    void Drive1_Change(const QString& root);
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace database
