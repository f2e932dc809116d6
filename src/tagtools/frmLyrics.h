#pragma once
// The lyrics editor "MP3 / WMA / M4A / MP4 Lyrics Editor": one song file's lyrics in a text box, written
// back into the file (MP3 tag, WMA attribute, or a block appended to M4A/MP4 files), beside a browser on a
// lyrics site with favourites. Callers set LyricsSongFile (and LyricsSearchText) before showing it
// modally; it reads nothing back to them. GUI thread.
//
// Files: frmLyrics.cpp (window, Open, Update, Done), frmLyricsFile.cpp (reading and writing per file
// type), frmLyricsWeb.cpp (browser panel, favourites, capture).

#include <QDialog>
#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTimer;
class QToolButton;

namespace commondialog {
class CommonDialog;
}
namespace tagattr {
class ID3VX;
}
namespace webbrowser {
class WebBrowser;
}

namespace tagtools {

class ScreenCapture;

class frmLyrics : public QDialog {
    Q_OBJECT
public:
    explicit frmLyrics(QWidget* parent = nullptr);
    ~frmLyrics() override;

    // Toolbar strip.
    QWidget* Shape1 = nullptr;
    QToolButton* cmdOpen = nullptr;
    QToolButton* cmdClear = nullptr;
    QToolButton* cmdCopy = nullptr;
    QToolButton* cmdPaste = nullptr;
    QToolButton* cmdUpdate = nullptr;
    QToolButton* cmdZoomUp = nullptr;
    QToolButton* cmdZoomDown = nullptr;
    QLabel* Label3 = nullptr;
    QTextEdit* txtLyrics = nullptr;

    // Browser panel.
    QWidget* PanelButtons = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* Combo1 = nullptr; // the favourites
    QToolButton* cmdRefresh = nullptr;
    QToolButton* cmdStop = nullptr;
    QToolButton* cmdBack = nullptr;
    QToolButton* cmdForward = nullptr;
    QToolButton* cmdAdd = nullptr;
    QLineEdit* txtURL = nullptr;
    QToolButton* cmdGo = nullptr;
    QToolButton* cmdFindOnPage = nullptr;
    QToolButton* cmdScreenCapture = nullptr;
    webbrowser::WebBrowser* WebBrowser1 = nullptr;

    // File panel.
    QWidget* PanelFile = nullptr;
    QPushButton* cmdDone = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblFileName = nullptr;

    commondialog::CommonDialog* ComD = nullptr;
    QTimer* tmrLyrics = nullptr; // opens a passed file once the window is up
    ScreenCapture* Capture = nullptr; // the screen to the cover image editor
    QTimer* tmrImage = nullptr;       // the capture's delay

    // Window state (flags -1 true, 0 false).
    QString ChosenFile;      // last chosen in this window's Open dialog
    QString ChosenFileTitle; // its name without folder and extension
    QString OpenedFile;      // the file Update writes to
    int OpeningFile = 0;     // a reader is filling the text box: not an edit
    int TextEdited = 0;      // the text changed since the window last became active
    int FileUpdated = 0;     // Update ran (and wrote or had nothing to write) since the last Open or Clear
    int FileHasLyrics = 0;   // the opened WMA or M4A/MP4 file already carries lyrics

    // The buttons' actions.
    void Open();
    void Clear();
    void Copy();
    void Paste();
    void UpdateClick();
    void Done();
    void ZoomUp();
    void ZoomDown();

    // The Open dialog titled `title`: the chosen path, or empty when cancelled.
    QString ChooseFile(const QString& title);

    // Reading and writing by the type of the path (frmLyricsFile.cpp). Update, UpdateNew and AddM4ALyrics
    // are false when the file could not be written (Update then says so and keeps the text box).
    bool Update();
    void GetIDV2(const QString& path);
    bool UpdateNew(const QString& path);
    void GetWMALyrics(const QString& path);
    void GetM4ALyrics(const QString& path);
    bool AddM4ALyrics(const QString& path, const QString& text);

    // The browser panel (frmLyricsWeb.cpp).
    void LoadFavs();
    void SaveFavs();
    void Combo1Click(int index);
    void Connect();
    void AddToFavourites();
    void FindOnPage();
    void ScreenCaptureClick();

    // The point size of the text box.
    double TextSize() const;

public slots:
    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A picture button with the style's picture `icon` (a QStyle::StandardPixmap) and an optional caption.
    static QToolButton* PictureButton(QWidget* parent, const char* name, const QString& tip, int icon,
                                      const QString& text = QString());
    void build();
    void buildToolbar();
    void buildBrowserPanel();
    void buildFilePanel();
    void connectControls();
    void connectBrowserPanel();
    void startBrowser();
    void setTextSize(double points);
    void showLyrics(const QString& text);

    std::unique_ptr<tagattr::ID3VX> cTags2;
    bool m_Unloaded = false;
};

} // namespace tagtools
