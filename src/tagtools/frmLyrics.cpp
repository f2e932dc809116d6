/*
 * Builds the lyrics window, wires its buttons and carries a song from opening through editing to
 * closing. The constructor creates the widgets, connects them and starts the browser, then lets a
 * short timer call Open if a song was passed in. Open picks a reader by file extension, and the
 * reader fills the text box. The flags OpeningFile, TextEdited, FileUpdated and FileHasLyrics link
 * the steps: they separate loaded text from typed text and decide whether Update may write and
 * whether Done asks first. Closing goes through done, which saves the favourites and forgets the
 * passed song.
 */
#include "tagtools/frmLyrics.h"

#include "app/SharedState.h"
#include "commondialog/CommonDialog.h"
#include "filepick/PickerState.h"
#include "player/state/PlayerState.h"
#include "tagattr/ID3VX.h"
#include "tags/M4ATags.h"
#include "webbrowser/WebBrowser.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace tagtools {

namespace {

// Layout numbers are kept in twips, 15 to a pixel, so 750 / Twips is 50 pixels. Integer division
// drops any fraction.
constexpr int Twips = 15;
constexpr double StartTextSize = 9.75;
constexpr double SmallestTextSize = 8;
constexpr double LargestTextSize = 12;

} // namespace

QToolButton* frmLyrics::PictureButton(QWidget* parent, const char* name, const QString& tip, int icon,
                                      const QString& text)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    button->setIcon(parent->style()->standardIcon(static_cast<QStyle::StandardPixmap>(icon)));
    button->setAutoRaise(true);
    // Without a caption the button keeps the tool button's default style.
    if (!text.isEmpty()) {
        button->setText(text);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    }
    return button;
}

frmLyrics::frmLyrics(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLyrics"));
    setWindowTitle(QStringLiteral("MP3 / WMA / M4A / MP4 Lyrics Editor"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("QDialog#frmLyrics{background:#E0E0E0;}"));
    // 790 by 566 pixels. Qt holds back the resize event of a hidden window until it is shown, so
    // resizeEvent first runs when build() has already made the widgets it moves.
    resize(11850 / Twips, 8490 / Twips);
    setWindowState(Qt::WindowMaximized);
    // Must come before connectControls, which connects the widgets made here, and before
    // startBrowser.
    build();
    connectControls();

    // Load: the attribute object, the favourites and the first page, then the passed song.
    cTags2 = std::make_unique<tagattr::ID3VX>();
    // cTags2 already exists here, and the passed song is opened later from the event loop, after
    // the constructor has returned.
    startBrowser();
    if (!player::LyricsSongFile.isEmpty())
        tmrLyrics->start();
}

// Defined here rather than in the header because unique_ptr needs the complete ID3VX type to
// delete it, and the header only declares that class.
frmLyrics::~frmLyrics() = default;

void frmLyrics::build()
{
    buildToolbar();

    txtLyrics = new QTextEdit(this);
    txtLyrics->setObjectName(QStringLiteral("txtLyrics"));
    // Formatted text pasted from a web page arrives as plain text, which is all that Update
    // writes.
    txtLyrics->setAcceptRichText(false);
    txtLyrics->setFrameShape(QFrame::NoFrame);
    txtLyrics->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtLyrics->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    txtLyrics->setStyleSheet(QStringLiteral("QTextEdit{color:#000080;background:#FFFFE8;}"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    txtLyrics->setFont(font);
    setTextSize(StartTextSize);
    // Starts at pixel 49 and is 184 high. resizeEvent later changes only the width.
    txtLyrics->setGeometry(0, 735 / Twips, width(), 2760 / Twips);

    buildBrowserPanel();
    buildFilePanel();

    ComD = new commondialog::CommonDialog(this);
    ComD->setObjectName(QStringLiteral("ComD"));
    tmrLyrics = new QTimer(this);
    tmrLyrics->setObjectName(QStringLiteral("tmrLyrics"));
    tmrLyrics->setInterval(50);
}

void frmLyrics::buildToolbar()
{
    Shape1 = new QWidget(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(0, 0, width(), 750 / Twips);
    auto* row = new QHBoxLayout(Shape1);
    row->setContentsMargins(4, 0, 4, 0);
    cmdOpen = PictureButton(Shape1, "cmdOpen", QStringLiteral(" Open MP3 File "), QStyle::SP_DialogOpenButton,
                         QStringLiteral("Open"));
    cmdClear = PictureButton(Shape1, "cmdClear", QStringLiteral(" Clear "), QStyle::SP_DialogResetButton,
                          QStringLiteral("Clear"));
    cmdCopy = PictureButton(Shape1, "cmdCopy", QStringLiteral(" Copy "), QStyle::SP_FileDialogDetailedView,
                         QStringLiteral("Copy"));
    cmdPaste = PictureButton(Shape1, "cmdPaste", QStringLiteral(" Paste "), QStyle::SP_FileDialogContentsView,
                          QStringLiteral("Paste"));
    cmdUpdate = PictureButton(Shape1, "cmdUpdate", QStringLiteral(" Update File "), QStyle::SP_DialogSaveButton,
                           QStringLiteral("Update"));
    cmdZoomUp = PictureButton(Shape1, "cmdZoomUp", QStringLiteral(" Zoom Text "), QStyle::SP_ArrowUp,
                           QStringLiteral("Zoom"));
    cmdZoomDown = PictureButton(Shape1, "cmdZoomDown", QStringLiteral(" Zoom Text "), QStyle::SP_ArrowDown,
                             QStringLiteral("Zoom"));
    for (QToolButton* button : {cmdOpen, cmdClear, cmdCopy, cmdPaste, cmdUpdate, cmdZoomUp, cmdZoomDown})
        row->addWidget(button);
    Label3 = new QLabel(QStringLiteral("Search for lyrics, then hold the left mouse button down and swipe the "
                                       "lyrics, then right click the mouse and select copy. Click the Paste icon "
                                       "and Update to add the lyrics to the MP3 file."),
                        Shape1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    QFont small = Label3->font();
    small.setPointSizeF(8);
    Label3->setFont(small);
    // The stretch factor gives the hint all the width the buttons leave over.
    row->addWidget(Label3, 1);
}

void frmLyrics::buildFilePanel()
{
    PanelFile = new QWidget(this);
    PanelFile->setObjectName(QStringLiteral("PanelFile"));
    auto* row = new QHBoxLayout(PanelFile);
    row->setContentsMargins(4, 2, 4, 2);
    Label1 = new QLabel(QStringLiteral("File"), PanelFile);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblFileName = new QLabel(PanelFile);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    lblFileName->setAlignment(Qt::AlignCenter);
    lblFileName->setFrameShape(QFrame::StyledPanel);
    cmdDone = new QPushButton(QStringLiteral("Done"), PanelFile);
    cmdDone->setObjectName(QStringLiteral("cmdDone"));
    // Enter in the address box or the find bar must not close the window.
    cmdDone->setAutoDefault(false);
    row->addWidget(Label1);
    row->addWidget(lblFileName, 1);
    row->addWidget(cmdDone);
}

void frmLyrics::connectControls()
{
    connect(cmdOpen, &QToolButton::clicked, this, &frmLyrics::Open);
    connect(cmdClear, &QToolButton::clicked, this, &frmLyrics::Clear);
    connect(cmdCopy, &QToolButton::clicked, this, &frmLyrics::Copy);
    connect(cmdPaste, &QToolButton::clicked, this, &frmLyrics::Paste);
    connect(cmdUpdate, &QToolButton::clicked, this, &frmLyrics::UpdateClick);
    connect(cmdZoomUp, &QToolButton::clicked, this, &frmLyrics::ZoomUp);
    connect(cmdZoomDown, &QToolButton::clicked, this, &frmLyrics::ZoomDown);
    connect(cmdDone, &QPushButton::clicked, this, &frmLyrics::Done);
    // Readers change the box too, so a change counts as an edit only while OpeningFile is 0. Clear
    // and Paste run outside Open and do count.
    connect(txtLyrics, &QTextEdit::textChanged, this, [this] {
        if (!OpeningFile)
            TextEdited = -1;
    });
    connect(tmrLyrics, &QTimer::timeout, this, [this] {
        // The timer repeats every 50 ms, so it is stopped before Open; otherwise it could fire
        // again if Open ran a nested event loop.
        tmrLyrics->stop();
        Open();
    });
    connectBrowserPanel();
}

QString frmLyrics::ChooseFile(const QString& title)
{
    // The dialog object is reused and an empty name afterwards means cancelled, so a name left
    // from the last choice would pass for a new one.
    ComD->FileName.clear();
    // Start folder in rising priority: the output folder, the last picker folder, then the folder
    // of the last file chosen for lyrics.
    ComD->InitDir = !filepick::LastPickerFolder.isEmpty() ? filepick::LastPickerFolder : player::OutputFolder;
    if (!app::LyricsDialogFile.isEmpty())
        ComD->InitDir = QFileInfo(app::LyricsDialogFile).absolutePath();
    ComD->DialogTitle = title;
    ComD->Filter = QStringLiteral("MP3|*.mp3");
    ComD->ShowOpen();
    if (ComD->FileName.isEmpty())
        return {};
    // Only the last extension is dropped: "song.live.mp3" gives "song.live". A cancelled dialog
    // returns before this and keeps the previous choice.
    ChosenFileTitle = QFileInfo(ComD->FileName).completeBaseName();
    ChosenFile = ComD->FileName;
    app::LyricsDialogFile = ChosenFile;
    return ChosenFile;
}

void frmLyrics::Open()
{
    // While a passed song is set, the Open button reloads it; the dialog appears only when there
    // is none.
    const QString path = player::LyricsSongFile.isEmpty() ? ChooseFile(QStringLiteral("Add Lyrics"))
                                                          : player::LyricsSongFile;
    if (path.isEmpty())
        return;
    // Set only after a path is certain, so cancelling leaves Update pointing at the file already
    // open.
    OpenedFile = path;
    // A chosen file shows its bare name, a passed song its full path.
    lblFileName->setText(ChosenFileTitle.isEmpty() ? player::LyricsSongFile : ChosenFileTitle);
    // The flag describes the file being opened, never one opened before it.
    FileHasLyrics = 0;
    // Has to be set before a reader runs and reset after it, or loading would count as an edit.
    OpeningFile = -1;
    // Upper case makes "song.Mp3" match as well.
    const QString type = QFileInfo(path).suffix().toUpper();
    if (type == QLatin1String("WMA"))
        GetWMALyrics(path);
    else if (type == QLatin1String("MP3"))
        GetIDV2(path);
    else if (tags::IsMp4Type(type))
        GetM4ALyrics(path);
    OpeningFile = 0;
    FileUpdated = 0;
}

void frmLyrics::Clear()
{
    // Empties the box only; the file changes when Update runs. OpenedFile and FileHasLyrics stay
    // as they are.
    txtLyrics->clear();
    FileUpdated = 0;
}

void frmLyrics::Copy()
{
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(txtLyrics->toPlainText());
}

void frmLyrics::Paste()
{
    // Replaces the whole text instead of inserting at the cursor. A clipboard without text, such
    // as a picture, empties the box.
    txtLyrics->setPlainText(QApplication::clipboard()->text());
}

void frmLyrics::UpdateClick()
{
    if (OpenedFile.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Update"), QStringLiteral("No file selected"));
        return;
    }
    setCursor(Qt::WaitCursor);
    const bool updated = Update();
    unsetCursor();
    // Update's reread of an MP3 or WMA file refills the box and can set TextEdited; setting
    // FileUpdated afterwards keeps Done from asking about that. After a failed write the flag
    // stays unset.
    if (updated)
        FileUpdated = -1;
}

void frmLyrics::Done()
{
    // The question needs a file chosen in the dialog, an edit, and no successful Update since. A
    // passed song leaves ChosenFile empty and closes without it.
    if (!ChosenFile.isEmpty() && TextEdited && !FileUpdated) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Update Lyrics"), QStringLiteral("Update file?"),
                        QMessageBox::Ok | QMessageBox::Cancel, this);
        if (box.exec() == QMessageBox::Ok)
            UpdateClick();
    }
    accept();
}

void frmLyrics::done(int result)
{
    // accept, reject and the title bar's close button all end up here, so the cleanup sits here
    // and not in Done. The flag limits it to one run.
    if (!m_Unloaded) {
        m_Unloaded = true;
        SaveFavs();
        // A later caller that passes no song gets the Open dialog, not this window's song.
        player::LyricsSongFile.clear();
    }
    QDialog::done(result);
}

double frmLyrics::TextSize() const
{
    return txtLyrics->font().pointSizeF();
}

void frmLyrics::setTextSize(double points)
{
    QFont font = txtLyrics->font();
    font.setPointSizeF(points);
    txtLyrics->setFont(font);
}

void frmLyrics::ZoomUp()
{
    // Grows by 2 points up to the limit: 9.75, 11.75, then 12 instead of 13.75.
    if (TextSize() < LargestTextSize)
        setTextSize(std::min(TextSize() + 2, LargestTextSize));
}

void frmLyrics::ZoomDown()
{
    // Shrinks by 1 point down to the limit: 9.75, 8.75, then 8 instead of 7.75.
    if (TextSize() > SmallestTextSize)
        setTextSize(std::max(TextSize() - 1, SmallestTextSize));
}

void frmLyrics::showLyrics(const QString& text)
{
    // Emits textChanged, so a caller loading a file relies on OpeningFile to keep it from counting
    // as an edit.
    txtLyrics->setPlainText(text);
}

bool frmLyrics::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        TextEdited = 0;
    return QDialog::event(event);
}

void frmLyrics::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The design's sizes count the outer window, in twips.
    const QSize outer = frameGeometry().size();
    // For an outer window of 800 by 600 pixels, w is 12000 and h is 9000. The text box becomes 794
    // wide, the browser 798 by 273 at top 259, and the file panel sits at 533.
    const int w = outer.width() * Twips;
    const int h = outer.height() * Twips;
    const auto px = [](int twips) { return twips / Twips; };
    if (w > 90)
        txtLyrics->resize(px(w - 90), txtLyrics->height());
    // Below these sizes the browser would get no height or a negative one, so it keeps its last
    // geometry.
    if (w > 30 && h > 4900)
        WebBrowser1->setGeometry(0, 3885 / Twips, px(w - 30), px(h - 4900));
    for (QWidget* strip : {Shape1, PanelButtons})
        strip->resize(width(), strip->height());
    // The lower bound of 0 keeps the panel's top inside a very low window.
    PanelFile->setGeometry(0, std::max(0, px(h - 1000)), width(), 480 / Twips);
}

} // namespace tagtools
