#pragma once
// The design the three file pickers share: a drive list, a folder list, the files of the folder that
// match the type boxes, the chosen-files list with its hidden path list, and the buttons that fill
// and hand it over. frmSelectFilesNew, frmSelectFilesConv and frmSelectFiles each add their own
// activation, Done, Cancel and close box. GUI thread only.

#include "filepick/FilePattern.h"

#include <QDialog>

#include <functional>

class DriveList;
class FileList;
class FolderList;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QTimer;
class SkinButton;

namespace filepick {
class FolderWalk;
}

// What sets one picker apart from the others.
struct PickerDesign {
    QString objectName;
    QString caption;
    filepick::AiffPieces aiff = filepick::AiffPieces::Aif;
    // The found list is List3 with its hidden path list List2, filled from the hidden File1 with the
    // extension match; the window has the search of all sub-folders, the size filter, the two Abort
    // panels and a close box. Otherwise File1 itself is the found list.
    bool searchSide = true;
    bool filtersInPanel = true;
    int insertButtons = 0;   // 0, 2 (end, selected) or 3 (end, selected, playing)
    bool countLabel = false; // lblTotFiles
    QString chosenPathsName; // the hidden path list of the chosen list: "List4" or "List2"
    QString folderLabel, folderHint, foundLabel, foundHint, chosenLabel, chosenHint;
};

class FilePicker : public QDialog {
    Q_OBJECT
public:
    ~FilePicker() override;

    // Rebuilds FilePattern from the type boxes and refreshes the found list.
    void SetFilter();
    // Fills the found list from the current folder (pickers with a search side).
    void GetFiles();
    // Fills the found list from the current folder and every folder below it. The search runs from
    // the event loop; SearchInProgress() tells when it has ended.
    void GetAllFiles();
    static int CheckWMA(const QString& path);

    // What the buttons and double clicks do; buttons call these, and so may tests.
    void AddSelected();
    void AddAll();
    void RemoveSelected();
    void RemoveAll();
    virtual void Done() = 0;
    virtual void Cancel() = 0;
    void SetAllFilters(bool on);  // cmdSelectAll, cmdDeselectAll
    void SetInsertMode(int mode); // btnAddToEnd, btnInsert, btnAddToPlaying
    void SearchClicked();         // cmdAddAllFolders
    void AbortClicked();          // cmdStopList1, cmdAbort
    void ChooseDrive(const QString& root);

    QString FilePattern() const { return m_filePattern; }
    bool SearchInProgress() const { return m_searchInProgress; }
    // True while a search, an Add All or a Done walk runs.
    bool isBusy() const { return m_job != Job::None; }
    QString folder() const;
    bool moveToFolder(const QString& folder);

signals:
    // The converter's two queue lists (lstQueue, lstFullFileName): emptied, then filled entry by
    // entry, by the Done of the converter's pickers. The converter window connects these.
    void ClearQueue();
    void AddToQueue(const QString& displayText, const QString& fullPath);

protected:
    FilePicker(const PickerDesign& design, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

    // Runs each time the window is shown.
    virtual void Activate();
    // The close box (and Escape): what the window hands over when left that way. False: no close box.
    virtual bool CloseBox() = 0;

    void CopyBoxesToFilters();
    void LoadBoxesFromFilters();
    // Empties the chosen list and the form variables, as a newly loaded window has them.
    void Unload();

    int chosenCount() const;
    QString chosenName(int index) const;
    QString chosenPath(int index) const;

    // Done's walk over the chosen list of the pickers with a search side: driven by the event loop
    // behind the progress panel, stoppable by Abort. keep(name, path) receives each entry
    // that passes the size filter; finish runs after the last entry or a stop.
    void HandOverChosen(const std::function<void(const QString&, const QString&)>& keep,
                        const std::function<void()>& finish);

    const PickerDesign m_design;

    DriveList* m_drive = nullptr;         // Drive1
    FolderList* m_folders = nullptr;      // Dir1
    FileList* m_files = nullptr;          // File1
    FileList* m_searchFiles = nullptr;    // Fillist
    QListWidget* m_foundNames = nullptr;  // List3
    QListWidget* m_foundPaths = nullptr;  // List2
    QListWidget* m_chosenNames = nullptr; // List1
    QListWidget* m_chosenPaths = nullptr; // List4 (List2 in frmSelectFiles)
    QList<QCheckBox*> m_filterBoxes;      // chkFilter(0..26)
    QComboBox* m_ignore = nullptr;        // cboIgnore
    SkinButton* m_search = nullptr;       // cmdAddAllFolders
    QList<SkinButton*> m_insertButtons;   // btnAddToEnd, btnInsert, btnAddToPlaying
    QLabel* m_total = nullptr;            // lblTotFiles
    QFrame* m_addingFiles = nullptr;      // PanelAddingFiles
    QFrame* m_addingToQueue = nullptr;    // PanelAddingToQueue
    QLabel* m_addProgress = nullptr;      // lblAddProg

    QString m_filePattern;
    bool m_activating = false;
    bool m_searchInProgress = false;
    bool m_allAdded = false;
    bool m_abortAdding = false;

private:
    enum class Job { None, Search, AddAll, Done };

    static QString SearchCaption();
    void build();
    QWidget* buildFolderColumn();
    QWidget* buildFoundColumn();
    QWidget* buildChosenColumn();
    QWidget* buildFilterPanel();
    QWidget* buildBottomRow();
    QFrame* buildProgressPanel(const QString& name, QLabel* text, const QString& abortName);

    void folderChanged();
    void appendChosen(const QString& name, const QString& path);
    void showCount();
    void searchFinished();
    void setJob(Job job);
    void showPanel(QFrame* panel, bool on);
    // Runs each(i) for i = 0 .. count-1 in short slices between passes of the event loop, until
    // AbortAdding.
    void runEntryLoop(Job job, int count, std::function<void(int)> each, std::function<void()> finish);
    void loopStep();
    void closeIfPending();

    filepick::FolderWalk* m_walk = nullptr;
    QList<QWidget*> m_guarded; // off while a job runs
    Job m_job = Job::None;
    bool m_closePending = false;

    QTimer* m_loopTimer = nullptr;
    int m_loopIndex = 0;
    int m_loopCount = 0;
    std::function<void(int)> m_loopEach;
    std::function<void()> m_loopFinish;
};
