/*
 * Starts the editor, restores and saves its layout, and closes it. Construction builds the
 * controls, connects them and then applies the stored settings; the folder is listed only after
 * the window has been shown, through a zero timer. While the window is open, move and resize
 * events keep the Normal values current in twips, and closing writes those back. TagEditorMode
 * must be set before construction, because it decides there whether the window edits a folder or
 * searches for a cover.
 */
#include "tageditor/frmMain.h"

#include "app/Settings.h"
#include "app/Twips.h"
#include "tageditor/TagEditorState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace tageditor {

using app::Px;
using app::TwipsPerPixel;

namespace {

// The editor keeps its layout under its own name in the program's settings file.
QString Key(const char* section, const QString& key)
{
    // Key("Columns", "03") gives "MP3 Advanced Tag Editor/Columns/03".
    return QStringLiteral("MP3 Advanced Tag Editor/%1/%2").arg(QLatin1String(section), key);
}

// Pads to two digits, so 3 gives "03" and 11 gives "11".
QString NN(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// A stored whole number, or `fallback` when it is absent or does not read as one.
long ReadLong(const char* section, const QString& key, long fallback)
{
    const QVariant value = app::Settings().value(Key(section, key));
    bool ok = false;
    // Read as a fraction and rounded, so a stored "12.6" gives 13. The limits keep the result
    // within a 32-bit long.
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!value.isValid() || !ok || number < -2e9 || number > 2e9)
        return fallback;
    return static_cast<long>(std::lround(number));
}

void Write(const char* section, const QString& key, long value)
{
    app::Settings().setValue(Key(section, key), QString::number(value));
}

QRect ScreenArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The fixed size stands in when no screen is reported, so the placement limits still have
    // something to work with.
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

bool HasPlainFiles(const QString& folder)
{
    // The empty name is ruled out first because QDir would take it as the current directory. A
    // folder that is missing or holds only subfolders also gives false.
    return !folder.isEmpty() && !QDir(folder).entryList(QDir::Files).isEmpty();
}

} // namespace

frmMain::frmMain(QWidget* parent) : QDialog(parent)
{
    // The controls must exist before the connections below use them, and Form_Load comes last
    // because it changes them.
    buildWindow();
    connect(Command1, &QPushButton::clicked, this, &frmMain::Command1_Click);
    connect(cmdDone, &QPushButton::clicked, this, [this] { accept(); });
    connect(cmdClose, &QPushButton::clicked, this, &frmMain::cmdClose_Click);
    connect(Command6, &QPushButton::clicked, this, &frmMain::Command6_Click);
    connect(cmdGetit, &QPushButton::clicked, this, &frmMain::cmdGetit_Click);
    connect(cmdSaveImage, &QPushButton::clicked, this, &frmMain::cmdSaveImage_Click);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, &frmMain::ListView1_ColumnClick);
    connect(ListView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) { ListView1_ItemClick(row); });
    connect(Command2, &QPushButton::clicked, this, &frmMain::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmMain::Command3_Click);
    connect(cmdCopyID3, &QPushButton::clicked, this, &frmMain::cmdCopyID3_Click);
    connect(cmdPasteID3, &QPushButton::clicked, this, &frmMain::cmdPasteID3_Click);
    connectNavigators();
    Form_Load();
}

frmMain::~frmMain() = default;

void frmMain::Form_Load()
{
    // Hiding Frame1 uncovers the cover-search panel that lies behind it. Command1 keeps its
    // handler, which checks the mode again and closes the window.
    if (TagEditorMode == 1 || TagEditorMode == 2) {
        Frame1->setVisible(false);
        cmdSaveImage->setText(QStringLiteral("Select"));
        Text1->setVisible(false);
        Command1->setText(QStringLiteral("Close"));
        cmdGetit->setVisible(true);
    }
    loadPlacement();
    SortKey = static_cast<int>(ReadLong("Columns", QStringLiteral("SortKey"), 0));
    SortOrder = static_cast<int>(ReadLong("Columns", QStringLiteral("SortOrder"), 0));
    KeepSortOrder = false;
    ShowSortIcons();
    loadColumns();
    loadFolder();
}

void frmMain::loadPlacement()
{
    const QRect area = ScreenArea();
    // Still the designed size from buildWindow, which serves as the default when nothing is
    // stored.
    const long width = static_cast<long>(this->width()) * TwipsPerPixel;
    const long height = static_cast<long>(this->height()) * TwipsPerPixel;
    // The designed place: centred on the screen.
    const long left = static_cast<long>(area.x() + (area.width() - this->width()) / 2) * TwipsPerPixel;
    const long top = static_cast<long>(area.y() + (area.height() - this->height()) / 2) * TwipsPerPixel;
    NormalXSize = ReadLong("Window", QStringLiteral("XSize"), width);
    NormalYSize = ReadLong("Window", QStringLiteral("YSize"), height);
    NormalXPos = ReadLong("Window", QStringLiteral("XPos"), left);
    NormalYPos = ReadLong("Window", QStringLiteral("YPos"), top);
    m_WindowStateSetting = static_cast<int>(ReadLong("Window", QStringLiteral("State"), 0));

    const long screenWidth = static_cast<long>(area.width()) * TwipsPerPixel;
    const long screenHeight = static_cast<long>(area.height()) * TwipsPerPixel;
    // The screen limit is applied last and wins over the minimum. On a screen 1024 pixels wide, a
    // stored width of 300 pixels becomes 568 and one of 3000 becomes 1024.
    NormalXSize = std::min(std::max(NormalXSize, 568L * TwipsPerPixel), screenWidth);
    NormalYSize = std::min(std::max(NormalYSize, 445L * TwipsPerPixel), screenHeight);
    NormalXPos = std::max(0L, std::min(NormalXPos, screenWidth - width));
    NormalYPos = std::max(0L, std::min(NormalYPos, screenHeight - height));
    // Only normal (0) and maximised (2) are restored; another stored number opens the window
    // normal.
    if (m_WindowStateSetting != 0 && m_WindowStateSetting != 2)
        m_WindowStateSetting = 0;

    resize(Px(NormalXSize), Px(NormalYSize));
    move(Px(NormalXPos), Px(NormalYPos));
    if (m_WindowStateSetting == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
    applyMinimumSize();
}

void frmMain::loadColumns()
{
    QHeaderView* header = ListView1->header();
    const int count = header->count();
    // Positions are filled from left to right, so with distinct stored indexes each move shifts
    // only columns not yet placed. ColumnPos/01 = 3 brings Artist, the third designed column, to
    // the front.
    for (int p = 1; p <= count; ++p) {
        const long index = ReadLong("ColumnPos", NN(p), p);
        if (index >= 1 && index <= count)
            header->moveSection(header->visualIndex(static_cast<int>(index) - 1), p - 1);
        // Here p is the column's designed number, not its place on screen, so a width stays with
        // its column when that is moved.
        const long width = ReadLong("Columns", NN(p), static_cast<long>(ListView1->columnWidth(p - 1)) * TwipsPerPixel);
        ListView1->setColumnWidth(p - 1, Px(std::max(width, 200L)));
    }
}

void frmMain::loadFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString folder = app::Settings().value(Key("MP3s", QStringLiteral("Directory")), documents).toString();
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    // A stored folder without files of its own is replaced by the documents folder.
    if (!HasPlainFiles(folder))
        folder = documents;
    Text1->setText(QDir::toNativeSeparators(folder));
}

void frmMain::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The frame's thickness may be known only once the window is shown, so the limit is worked out
    // again here.
    applyMinimumSize();
    // Showing the window again must not fill the list a second time.
    if (m_started)
        return;
    m_started = true;
    QTimer::singleShot(0, this, &frmMain::Timer1_Timer);
}

void frmMain::Timer1_Timer()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); // the window is drawn first
    FillFolderList(QDir::fromNativeSeparators(Text1->text()));
}

// 568 x 445 pixels for the whole window, frame included.
void frmMain::applyMinimumSize()
{
    // The limit Qt takes excludes the frame. With a frame adding 16 x 39 pixels, the minimum
    // becomes 552 x 406.
    const QSize frame = frameGeometry().size() - size();
    setMinimumSize(std::max(0, 568 - frame.width()), std::max(0, 445 - frame.height()));
}

void frmMain::keepNormalGeometry(bool position, bool size)
{
    // A maximised window leaves the last normal geometry in place, which is what gets saved and
    // later restored. The check for visibility keeps loadPlacement's own move and resize from
    // overwriting the stored values.
    if (!isVisible() || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    if (position) {
        // x() and y() include the frame while width() and height() do not, which matches what
        // move() and resize() take in loadPlacement.
        NormalXPos = static_cast<long>(x()) * TwipsPerPixel;
        NormalYPos = static_cast<long>(y()) * TwipsPerPixel;
    }
    if (size) {
        NormalXSize = static_cast<long>(width()) * TwipsPerPixel;
        NormalYSize = static_cast<long>(height()) * TwipsPerPixel;
    }
}

// Recorded after each change, so that the last step of a drag is kept too.
void frmMain::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    keepNormalGeometry(true, false);
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Dragging the left or top edge changes the position as well, so both are recorded.
    keepNormalGeometry(true, true);
}

void frmMain::Command1_Click()
{
    if (TagEditorMode == 1 || TagEditorMode == 2) {
        reject();
        return;
    }
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Select a folder:"),
                                                             QDir::fromNativeSeparators(Text1->text()));
    // An empty result means the user cancelled, so the present folder stays listed.
    if (chosen.isEmpty())
        return;
    Text1->setText(QDir::toNativeSeparators(chosen));
    FillFolderList(chosen);
}

void frmMain::cmdClose_Click()
{
    // In mode 0 the cover panel is only a part of the editor, so closing it leaves the window
    // open.
    if (TagEditorMode == 0)
        ShowCoverPanel(false);
    else
        reject();
}

// accept(), reject() and the title bar's close button all end here, so the layout is saved even on
// a cancel. Saving comes before the base call, which hides the window.
void frmMain::done(int result)
{
    saveSettings();
    QDialog::done(result);
}

void frmMain::saveSettings()
{
    Write("Window", QStringLiteral("XSize"), NormalXSize);
    Write("Window", QStringLiteral("YSize"), NormalYSize);
    Write("Window", QStringLiteral("XPos"), NormalXPos);
    Write("Window", QStringLiteral("YPos"), NormalYPos);
    // The state the window has now, so that a window maximised or restored by the user reopens so.
    Write("Window", QStringLiteral("State"), isMaximized() ? 2 : 0);
    Write("Columns", QStringLiteral("SortKey"), SortKey);
    Write("Columns", QStringLiteral("SortOrder"), SortOrder);
    const QHeaderView* header = ListView1->header();
    for (int i = 1; i <= header->count(); ++i) {
        // The reverse of loadColumns: the key is the place on screen and the value the designed
        // number. Artist shown first is written as ColumnPos/01 = 3.
        Write("ColumnPos", NN(header->visualIndex(i - 1) + 1), i);
        Write("Columns", NN(i), static_cast<long>(ListView1->columnWidth(i - 1)) * TwipsPerPixel);
    }
    app::Settings().setValue(Key("MP3s", QStringLiteral("Directory")), QDir::fromNativeSeparators(Text1->text()));
    app::Settings().sync();
}

} // namespace tageditor
