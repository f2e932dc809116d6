#pragma once
// The advanced tag editor "MP3 Advanced Tag Editor": one folder's MP3 (or MP2) files with their tag
// columns above, every ID3v2 field of the chosen file on the pages below. Openers set the values of
// TagEditorState.h and show it modally; closing saves its layout. GUI thread only.
//
// frmMain.cpp: start-up, saved layout, folder choice, closing, size limit and normal geometry.
// frmMainBuild.cpp: the controls. frmMainPages.cpp: tab pages, extended panel, wheel.
// frmMainFolder.cpp: folder list, field enabling, sorting. frmMainTag.cpp: reading, saving and removing
// a file's tag, copy and paste. frmMainNavigators.cpp: the repeatable-frame navigators.
// frmMainPictures.cpp: the "Pictures" page and what is done to the shown picture.
// frmMainLookup.cpp: the cover search's lookup chain, the cover panel, Save Cover and the hand-backs.

#include "lookup/CandidateList.h"
#include "lookup/modWMRetrieval.h"
#include "tags/MultiFrameData.h"

#include "tags/modCollection.h"

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QString>

#include <memory>
#include <vector>

class MultiFrameData;
class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMouseEvent;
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

// One repeatable-frame navigator: its display (a URL box, or picArt for the pictures), its name in
// tooltips, counter and images, and its program-wide list, position, count and blank flag.
struct Navigator {
    QWidget* display;
    QString name;
    QLabel* counter;
    QLabel* previous;
    QLabel* next;
    QLabel* del;
    Collection<QByteArray>& list;
    int& position;
    int& count;
    bool& blank;
};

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
    // Shows or hides the cover panel. The picture box picArt sits on the panel while it shows (the
    // cover found, loaded or pasted there is what Save Cover and Select take) and on the pictures page
    // otherwise.
    void ShowCoverPanel(bool shown);
    // What Select handed back in modes 1 and 2: the picture of imgArt.
    QImage CoverHandedBack;

    // The selected file's tag: read into the fields, written back, removed; Copy and Paste of the fields.
    void ListView1_ItemClick(QTreeWidgetItem* row);
    void Command2_Click();
    void Command3_Click();
    void cmdCopyID3_Click();
    void cmdPasteID3_Click();

    // Navigators.
    Navigator ArtistURLNavigator();
    Navigator CommercialInfoNavigator();
    Navigator AlbumArtNavigator();
    void LoadFrameItems(Navigator nav, const std::shared_ptr<MultiFrameData>& frames);
    void PreviousFrameItem(Navigator nav, bool deleting);
    void NextFrameItem(Navigator nav);
    void DeleteFrameItem(Navigator nav);
    void EditFrameItem(Navigator nav);
    void RemovePictureItem(int n);
    void SetArtBackColor(bool pictureShown);
    void FitArtImage(const QImage& picture);
    static bool IsPointInside(const QWidget* control, int x, int y);

    // Pictures.
    void cmbImageType_Click();
    void cmbPictureType_Click();
    void LoadPictureFromFile();
    void DoPaste();
    void cmdCopy_Click();
    bool PrepareArtMenu();
    static QString FilterEntry(const QString& description, const QString& pattern);
    void SetCurrentPicture(const QString& typeName, const QImage& picture, const QByteArray& data);
    void AddPictureItem(const QString& typeName, int pictureType, const QByteArray& data);
    void StorePictureFrame(int n);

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
    QLabel* imgCoverPic = nullptr;               // the search panel's fixed picture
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
    // Page "Pictures". The picture box moves onto the cover panel while that shows.
    QFrame* picArt = nullptr;
    QLabel* imgArt = nullptr;
    QLabel* lblBrowse = nullptr;
    QLabel* countArt = nullptr;
    QLabel* prevArt = nullptr;
    QLabel* nextArt = nullptr;
    QLabel* delArt = nullptr;
    QComboBox* cmbImageType = nullptr;
    QComboBox* cmbPictureType = nullptr;
    QPushButton* cmdLoadImage = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdPaste = nullptr;
    QMenu* mnuArt = nullptr;
    QAction* mnuArtItem[2] = {};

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
    // SortKey and SortOrder for a sort by the 1-based column, and the rows' order under them.
    std::vector<int> sortOrder(const std::vector<std::vector<QString>>& cells, int column);
    void buildPicturesPage(QWidget* page);
    void connectNavigators();
    bool navigatorRelease(QObject* watched, QMouseEvent* event);
    void artMouseUp(QWidget* control, QMouseEvent* event);
    void showItem(Navigator& nav, int k);
    void showBlank(Navigator& nav);
    QString selectedPath() const;
    QLineEdit* field(const char* name) const;
    void tell(const QString& text);
    void MoveControls(int offset, const std::vector<QWidget*>& controls);
    void emptyTagFields();
    void keepNormalGeometry(bool position, bool size);
    void applyMinimumSize();
    std::vector<QWidget*> tagFields() const;
    modWMRetrieval::MetadataQuery LookupQuery() const;
    void LookupChain();
    void WriteCandidate(const lookup::Candidate& c);
    void LoadAlbumArt(const QByteArray& picture);
    // The picture imgArt shows; null when none is shown.
    QImage ShownArt() const;
    static bool SaveCover(const QImage& picture, const QString& path);

    QString m_ListedFolder;
    int m_WindowStateSetting = 0;
    bool m_started = false;
    std::vector<PanelRow> m_rows;
    int m_Frame3Height = 9825; // twips
};

} // namespace tageditor
