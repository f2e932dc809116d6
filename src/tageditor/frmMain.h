#pragma once
// The advanced tag editor "MP3 Advanced Tag Editor": one folder's MP3 (or MP2) files with their tag
// columns above, every ID3v2 field of the chosen file on the pages below. Openers set the values of
// TagEditorState.h and show it modally; closing saves its layout. GUI thread only.
//
// frmMain.cpp: start-up, saved layout, folder choice, closing, size limit and normal geometry.
// frmMainBuild.cpp: the controls. frmMainPages.cpp: tab pages, extended panel, wheel.
// frmMainFolder.cpp: folder list, field enabling, sorting.
// frmMainLookup.cpp: the cover search's lookup chain, the cover panel, Save Cover and the hand-backs.

#include "lookup/CandidateList.h"
#include "lookup/modWMRetrieval.h"
#include "tags/MultiFrameData.h"

#include <QDialog>
#include <QImage>
#include <QString>

#include <functional>
#include <vector>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTabBar;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace commondialog {
class CommonDialog;
}

namespace tageditor {

class frmMain;

// Reads the tag of the clicked row's file into the fields; the editor lists files without it.
extern std::function<void(frmMain& editor, QTreeWidgetItem* row)> ReadSelectedTag;

class frmMain : public QDialog {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Folder list (the list, the fields and the action buttons are reset by every fill).
    void FillFolderList(const QString& folder);
    void EnableTagFields(bool enable);
    QString ListedFolder() const { return m_ListedFolder; }

    // Sorting by a 1-based column: again on the sorted column reverses, another starts ascending;
    // KeepSortOrder re-applies key and order as they are.
    void SortListView(int column);
    void ShowSortIcons();
    bool KeepSortOrder = false;
    int SortKey = 0;
    int SortOrder = 0;

    // Field pages.
    void ShowVersionFields();
    void UpdateScrollBar();

    // Cover search: the lookup chain from either button, and the cover panel's Save Cover (mode 0) or
    // Select (modes 1 and 2, which hand the cover back through CoverHandedBack and close the window).
    void Command6_Click();
    void cmdGetit_Click();
    void cmdSaveImage_Click();
    // The cover the lookup brought: the Album Art frames (its one front-cover frame) and its picture.
    MultiFrameData AlbumArtFrames;
    QImage imgArt;
    QImage CoverHandedBack;

    // Window placement in the normal state, twips.
    long NormalXSize = 0;
    long NormalYSize = 0;
    long NormalXPos = 0;
    long NormalYPos = 0;

    // Controls by their design names.
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QTabBar* TabStrip1 = nullptr;
    QWidget* Frame2[3] = {};
    QWidget* Frame3 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QFrame* PanelCover = nullptr;
    QFrame* Pcover = nullptr;
    QPushButton* cmdDone = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* cmdCopyID3 = nullptr;
    QPushButton* cmdPasteID3 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* cmdSaveImage = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdGetit = nullptr;
    QLabel* picArt = nullptr;                    // the cover panel's picture
    commondialog::CommonDialog* dlg = nullptr;   // the save box

    // Page "Basic".
    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtArtist = nullptr;
    QLineEdit* txtAlbum = nullptr;
    QComboBox* cmbGenre = nullptr;
    QLineEdit* txtTrackNumber = nullptr;
    QLineEdit* txtTracksTotal = nullptr;
    QLineEdit* txtYear = nullptr;
    QTextEdit* txtComments = nullptr;
    QTextEdit* txtLyrics = nullptr;
    // Page "Advanced": the key box and the navigators' counters; the text boxes are found by name.
    QComboBox* cmbKey = nullptr;
    QLabel* countCommercialInfo = nullptr;
    QLabel* countArtistURL = nullptr;

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One row of the extended panel: its label, its fields, and whether a version-2.2 tag lacks it.
    struct PanelRow {
        QLabel* label = nullptr;
        std::vector<QWidget*> controls; // fields, counters, navigator images and the last row's labels
        bool needsV23 = false;
    };

    void buildWindow();
    void buildPanels();
    void buildBasicPage(QWidget* page);
    void buildAdvancedPage(QWidget* page);
    void buildListView();

    void Form_Load();
    void loadPlacement();
    void loadColumns();
    void loadFolder();
    void saveSettings();
    void Timer1_Timer();
    void Command1_Click();
    void cmdClose_Click();
    void TabStrip1_Click();
    void VScroll1_Change();
    void ListView1_ColumnClick(int column);
    void ListView1_ItemClick(QTreeWidgetItem* row);
    void MoveControls(int offset, const std::vector<QWidget*>& controls);
    void emptyTagFields();
    void keepNormalGeometry(bool position, bool size);
    void applyMinimumSize();
    std::vector<QWidget*> tagFields() const;
    modWMRetrieval::MetadataQuery LookupQuery() const;
    void LookupChain();
    void WriteCandidate(const lookup::Candidate& c);
    void LoadAlbumArt(const QByteArray& picture);
    void ShowArt();
    bool SaveCover(const QString& path) const;

    QString m_ListedFolder;
    int m_WindowStateSetting = 0;
    bool m_started = false;
    std::vector<PanelRow> m_rows;
    int m_Frame3Height = 9825; // twips
};

} // namespace tageditor
