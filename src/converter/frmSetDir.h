#pragma once
// "Select folder for converted files": the program's folder chooser. In music-folder mode
// (SetDirForMusicFolder 1) OK sets the default music folder, the start folder and the output folder; in
// output-folder mode only the output folder. The chosen folder is the folder list's current folder.
// GUI thread only.

#include <QDialog>

class DriveList;
class FolderList;
class QLabel;
class QPushButton;

namespace converter {

class frmSetDir : public QDialog {
    Q_OBJECT
public:
    explicit frmSetDir(QWidget* parent = nullptr);

    void Form_Load();
    void Drive1_Change(const QString& root);
    void cmdCreateDir_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    DriveList* Drive1 = nullptr;
    FolderList* Dir1 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* lblFolder = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdCreateDir = nullptr;
};

// The name Create New Folder proposes: "artist - title" of the album the CD window shows, made one folder
// name; empty when the CD window is not shown or either is empty.
QString ProposedFolderName();

// Shows the folder dialog modally over `over` (the active window when null) in the mode that
// SetDirForMusicFolder names.
void ShowSetDir(QWidget* over = nullptr);

} // namespace converter
