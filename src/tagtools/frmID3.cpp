/*
 * Builds the tag editor's window and runs its file queue, its field copying and its picture slots.
 * Files go from the folder list into a queue of two parallel lists, the visible names and the
 * hidden full paths; a click on a queue row passes its path to GetTag2. Most fields exist twice,
 * index 0 for the current tag, which is read-only, and index 1 for the new one, and the arrow
 * buttons copy from 0 to 1. The build order matters: the fields come before the copy buttons, and
 * all controls before connectControls.
 */
#include "tagtools/frmID3.h"

#include "app/CentredWindow.h"
#include "app/RunFolder.h"
#include "app/SharedState.h"
#include "commondialog/CommonDialog.h"
#include "filepick/DriveList.h"
#include "filepick/FileList.h"
#include "filepick/FilePattern.h"
#include "filepick/FolderList.h"
#include "player/playlist/ListSearch.h"
#include "player/state/PlayerState.h"
#include "tagattr/ID3VX.h"
#include "tags/Genres.h"
#include "tagtools/TagToolsHooks.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>

#include <algorithm>

namespace tagtools {
namespace {

// Blue text marks the read-only current values; the new values keep the default text colour on the
// same background.
const QString CurrentStyle = QStringLiteral("background:#FFFFE8;color:#0000C0;");
const QString NewStyle = QStringLiteral("background:#FFFFE8;");
constexpr int CopyButtonSide = 24;

QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The label has a fixed size, so an empty slot keeps its place in the layout.
QLabel* Picture(QWidget* parent, const QString& name, int side)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFixedSize(side, side);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// The scratch folder gets a unique name in place of the X letters and is removed with its contents
// when m_Scratch is destroyed, so nothing in it may be needed after the dialog.
frmID3::frmID3(QWidget* parent)
    : QDialog(parent), m_Scratch(std::make_unique<QTemporaryDir>(app::RunFolder() + QStringLiteral("/id3-XXXXXX")))
{
    setObjectName(QStringLiteral("frmID3"));
    setWindowTitle(QStringLiteral("MP3, WMA Tag Editor"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    app::CentreWhenShown(this);
    setStyleSheet(QStringLiteral("QDialog#frmID3{background:#E0E0E0;}"));
    // connectControls uses the pointers that build sets, so this order is fixed.
    build();
    connectControls();

    // Load: the start folder, else the output folder; the genre lists; the MP3 filter.
    Dir1->setPath(!app::StartFolder.isEmpty() ? app::StartFolder : player::OutputFolder);
    // Set directly, so the first file listing does not depend on a pathChanged signal.
    File1->setPath(Dir1->path());
    Drive1->showDriveOf(Dir1->path());
    InitGenre();
    // Reads the radio buttons, of which build has checked MP3.
    SetFilter();
    NewTagObject();
}

// Defined where QTemporaryDir is a complete type, which the deletion of m_Scratch needs.
frmID3::~frmID3() = default;

void frmID3::build()
{
    // Twips at 15 to the pixel: 830 by 676 pixels.
    resize(12450 / 15, 10140 / 15);
    auto* grid = new QGridLayout(this);

    Drive1 = new DriveList(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1 = new FolderList(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1 = new FileList(this);
    File1->setObjectName(QStringLiteral("File1"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    // Row i here holds the full path of the name in row i of List1. Code that adds or removes a
    // queue row must do so in both.
    List2->hide();
    Updating = new QLabel(QStringLiteral("Updating.............."), this);
    Updating->setObjectName(QStringLiteral("Updating"));
    Updating->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Updating->setAlignment(Qt::AlignCenter);
    Updating->hide();

    auto* dirColumn = new QVBoxLayout;
    dirColumn->addWidget(Drive1);
    dirColumn->addWidget(new QLabel(QStringLiteral("Directory folders"), this));
    dirColumn->addWidget(Dir1);
    dirColumn->addWidget(new QLabel(QStringLiteral("(Double click to change directory)"), this));
    auto* fileColumn = new QVBoxLayout;
    fileColumn->addWidget(new QLabel(QStringLiteral("Files found in selected directory folder"), this));
    fileColumn->addWidget(File1);
    fileColumn->addWidget(new QLabel(QStringLiteral("(Double click to add to ID3 queue)"), this));
    auto* queueButtons = new QVBoxLayout;
    cmdAddSelected = Button(this, "cmdAddSelected", QStringLiteral("Add Selected"));
    cmdAddAll = Button(this, "cmdAddAll", QStringLiteral("Add All"));
    cmdRemoveSelected = Button(this, "cmdRemoveSelected", QStringLiteral("Remove Selected"));
    cmdRemoveAll = Button(this, "cmdRemoveAll", QStringLiteral("Remove All"));
    for (QPushButton* button : {cmdAddSelected, cmdAddAll, cmdRemoveSelected, cmdRemoveAll})
        queueButtons->addWidget(button);
    queueButtons->addStretch();
    auto* queueColumn = new QGridLayout;
    queueColumn->addWidget(new QLabel(QStringLiteral("ID3 Queue - select to read ID3 Tag"), this), 0, 0);
    queueColumn->addWidget(List1, 1, 0);
    // Shares the grid cell of List1, so the label covers the queue whenever it is shown.
    queueColumn->addWidget(Updating, 1, 0);
    queueColumn->addWidget(new QLabel(QStringLiteral("(Double click to remove from ID3 queue)"), this), 2, 0);
    auto* top = new QHBoxLayout;
    top->addLayout(dirColumn);
    top->addLayout(fileColumn);
    top->addLayout(queueButtons);
    top->addLayout(queueColumn);
    grid->addLayout(top, 0, 0, 1, 3);

    const QString captions[2] = {QStringLiteral("Current ID3 Info"), QStringLiteral("New ID3 Info")};
    for (int side = 0; side < 2; ++side) {
        Frame1[side] = new QGroupBox(captions[side], this);
        Frame1[side]->setObjectName(QStringLiteral("Frame1(%1)").arg(side));
        // Must run for both sides before the table of copy buttons below, which reads the field
        // pointers of side 1.
        buildFields(side, Frame1[side]);
    }
    // The copy buttons stand in a strip between the frames, each level with the field it fills.
    m_CopyStrip = new QWidget(this);
    m_CopyStrip->setObjectName(QStringLiteral("CopyStrip"));
    m_CopyStrip->setFixedWidth(CopyButtonSide + 4);
    // One row per button: the member to fill, its name and tip, the widget it stands level with,
    // and its icon. The member is given by address because the button does not exist yet.
    const struct {
        QPushButton** button;
        const char* name;
        const char* tip;
        QWidget* level;
        QStyle::StandardPixmap picture;
    } copies[] = {
        {&cmdCopyTitleYear, "cmdCopyTitleYear", " Add Title / Year ", txtTitle[1], QStyle::SP_ArrowRight},
        {&cmdCopyAlbum, "cmdCopyAlbum", " Add Album ", txtAlbum[1], QStyle::SP_ArrowRight},
        {&cmdCopyArtist, "cmdCopyArtist", " Add Artist ", txtArtist[1], QStyle::SP_ArrowRight},
        {&cmdCopyComment, "cmdCopyComment", " Add Comment ", txtComment[1], QStyle::SP_ArrowRight},
        {&cmdCopyOrigArtist, "cmdCopyOrigArtist", " Add Orig Artist ", txtOrigArtist[1], QStyle::SP_ArrowRight},
        {&cmdCopyEncodedBy, "cmdCopyEncodedBy", " Add Encoded By ", txtEncodedBy[1], QStyle::SP_ArrowRight},
        {&cmdCopyCopyright, "cmdCopyCopyright", " Add Copyright ", txtCopyright[1], QStyle::SP_ArrowRight},
        {&cmdCopyComposer, "cmdCopyComposer", " Add Composer ", txtComposer[1], QStyle::SP_ArrowRight},
        {&cmdCopyGenre, "cmdCopyGenre", " Add Genre ", cboGenre[1], QStyle::SP_ArrowRight},
        // the pictures' two rows: the covers, then everything
        {&cmdCopyCover, "cmdCopyCover", " Add Album Covers ", Images2[1], QStyle::SP_ArrowRight},
        {&cmdCopyAll, "cmdCopyAll", " Add All ", Images2[4], QStyle::SP_MediaSeekForward},
    };
    for (const auto& copy : copies) {
        auto* button = Button(m_CopyStrip, copy.name, QString());
        button->setIcon(style()->standardIcon(copy.picture));
        button->setToolTip(QString::fromLatin1(copy.tip));
        button->setFixedSize(CopyButtonSide, CopyButtonSide);
        *copy.button = button;
        // Remembered for placeCopyButtons, as no layout manages the buttons in the strip.
        m_CopyLevels.emplace_back(button, copy.level);
        // Each field reports its own moves and size changes, so its button can follow.
        copy.level->installEventFilter(this);
    }
    // A field's height in the window also depends on its frame, and a button's on the strip, so a
    // move of either places the buttons anew. The field itself gets no move event when its frame
    // moves.
    for (QWidget* moving : {static_cast<QWidget*>(m_CopyStrip), static_cast<QWidget*>(Frame1[1])})
        moving->installEventFilter(this);
    grid->addWidget(Frame1[0], 1, 0);
    grid->addWidget(m_CopyStrip, 1, 1);
    grid->addWidget(Frame1[1], 1, 2);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Filters >"), this));
    OptFilter[1] = new QRadioButton(QStringLiteral("MP3"), this);
    OptFilter[1]->setObjectName(QStringLiteral("OptFilter(1)"));
    OptFilter[1]->setChecked(true);
    OptFilter[2] = new QRadioButton(QStringLiteral("WMA"), this);
    OptFilter[2]->setObjectName(QStringLiteral("OptFilter(2)"));
    bottom->addWidget(OptFilter[1]);
    bottom->addWidget(OptFilter[2]);
    bottom->addStretch();
    cmdDone = Button(this, "cmdDone", QStringLiteral("Done"));
    cmdLyrics = Button(this, "cmdLyrics", QStringLiteral("Search for Lyrics"));
    cmdUpdateTitle = Button(this, "cmdUpdateTitle", QStringLiteral("Update Title"));
    cmdUpdate = Button(this, "cmdUpdate", QStringLiteral("Update File"));
    Command1 = Button(this, "Command1", QStringLiteral("Update All"));
    cmdClear = Button(this, "cmdClear", QStringLiteral("Clear"));
    for (QPushButton* button : {cmdDone, cmdLyrics, cmdUpdateTitle, cmdUpdate, Command1, cmdClear})
        bottom->addWidget(button);
    grid->addLayout(bottom, 2, 0, 1, 3);

    dlg = new commondialog::CommonDialog(this);
    dlg->setObjectName(QStringLiteral("dlg"));
    cdlSave = new commondialog::CommonDialog(this);
    cdlSave->setObjectName(QStringLiteral("cdlSave"));
}

// Fills one frame. Both sides get the same rows in the same order, which keeps them level; side 0
// is read-only and also gets the three image buttons.
void frmID3::buildFields(int side, QWidget* frame)
{
    auto* form = new QGridLayout(frame);
    // Creates the field of this side, stores it in its pair and names it by index, as in
    // "txtAlbum(1)".
    const auto edit = [&](std::array<QLineEdit*, 2>& pair, const char* name) {
        pair[side] = new QLineEdit(frame);
        pair[side]->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(side));
        pair[side]->setAlignment(Qt::AlignCenter);
        pair[side]->setReadOnly(side == 0);
        pair[side]->setStyleSheet(side == 0 ? CurrentStyle : NewStyle);
        return pair[side];
    };
    int row = 0;
    const auto addRow = [&](const QString& label, QWidget* field, QWidget* extra = nullptr) {
        form->addWidget(new QLabel(label, frame), row, 0);
        // The field takes both remaining columns unless a second one, as the year beside the
        // title, needs the last.
        form->addWidget(field, row, 1, 1, extra ? 1 : 2);
        if (extra)
            form->addWidget(extra, row, 2);
        ++row;
    };
    QLineEdit* year = edit(txtYear, "txtYear");
    year->setFixedWidth(50);
    addRow(QStringLiteral("Title / Year"), edit(txtTitle, "txtTitle"), year);
    addRow(QStringLiteral("Album"), edit(txtAlbum, "txtAlbum"));
    addRow(QStringLiteral("Artist"), edit(txtArtist, "txtArtist"));
    addRow(QStringLiteral("Comment"), edit(txtComment, "txtComment"));
    addRow(QStringLiteral("Orig Artist"), edit(txtOrigArtist, "txtOrigArtist"));
    addRow(QStringLiteral("Encoded by"), edit(txtEncodedBy, "txtEncodedBy"));
    addRow(QStringLiteral("Copyright"), edit(txtCopyright, "txtCopyright"));
    addRow(QStringLiteral("Composer"), edit(txtComposer, "txtComposer"));
    cboGenre[side] = new QComboBox(frame);
    cboGenre[side]->setObjectName(QStringLiteral("cboGenre(%1)").arg(side));
    // Editable on both sides, so a genre that is not in the list can be shown as text. NoInsert
    // keeps typed text from becoming a list entry when Enter is pressed.
    cboGenre[side]->setEditable(true);
    cboGenre[side]->setInsertPolicy(QComboBox::NoInsert);
    cboGenre[side]->lineEdit()->setReadOnly(side == 0);
    if (side == 0) {
        // In an editable box, the mouse and the keys may reach either the box or its inner line
        // edit, so both are filtered.
        cboGenre[0]->installEventFilter(this);
        cboGenre[0]->lineEdit()->installEventFilter(this);
    }
    cboGenre[side]->setStyleSheet(side == 0 ? CurrentStyle : NewStyle);
    addRow(QStringLiteral("Genre"), cboGenre[side]);

    auto* pictures = new QGridLayout;
    // 113 pixels a side; the small slots below are 29.
    imgCover[side] = Picture(frame, QStringLiteral("imgCover(%1)").arg(side), 1695 / 15);
    pictures->addWidget(imgCover[side], 0, 0, 2, 1);
    auto& thumbs = side == 0 ? images : Images2;
    const QString name = side == 0 ? QStringLiteral("images(%1)") : QStringLiteral("Images2(%1)");
    // Slots are numbered from 1, and eventFilter relies on that: 0 there means the widget is no
    // slot.
    for (int k = 1; k <= 6; ++k) {
        thumbs[k] = Picture(frame, name.arg(k), 435 / 15);
        // Two rows of three to the right of the cover: slot 5 gives row 1, column 2, and slot 4
        // starts the second row at column 1.
        pictures->addWidget(thumbs[k], (k - 1) / 3, 1 + (k - 1) % 3);
    }
    if (side == 0) {
        cmdAddImage = Button(frame, "cmdAddImage", QStringLiteral("Add Image"));
        cmdClearImage = Button(frame, "cmdClearImage", QStringLiteral("Clear Image"));
        cmdSaveImage = Button(frame, "cmdSaveImage", QStringLiteral("Save Image"));
        pictures->addWidget(cmdAddImage, 2, 0);
        pictures->addWidget(cmdClearImage, 2, 1, 1, 2);
        pictures->addWidget(cmdSaveImage, 2, 3, 1, 2);
    }
    // After nine calls of addRow, row is 9, the first free line of the form.
    form->addLayout(pictures, row, 0, 1, 3);
    // rows keep their own height, so the two frames' rows stand level
    form->setRowStretch(row + 1, 1);
}

void frmID3::connectControls()
{
    // A new drive sets the folder list, whose pathChanged in turn fills the file list.
    connect(Drive1, &DriveList::driveChosen, this, [this](const QString& root) { Dir1->setPath(root); });
    connect(Dir1, &FolderList::pathChanged, this, [this](const QString& folder) {
        File1->setPath(folder);
        // Another folder means other files, so Add All may work again.
        AddAllDone = false;
    });
    connect(File1, &QListWidget::itemDoubleClicked, this, &frmID3::AddSelected);
    connect(cmdAddSelected, &QPushButton::clicked, this, &frmID3::AddSelected);
    connect(cmdAddAll, &QPushButton::clicked, this, &frmID3::AddAll);
    connect(cmdRemoveSelected, &QPushButton::clicked, this, &frmID3::RemoveSelected);
    connect(cmdRemoveAll, &QPushButton::clicked, this, &frmID3::RemoveAll);
    // A row set by code raises no click in Qt, so the reader is called where a row is chosen.
    connect(List1, &QListWidget::itemClicked, this, &frmID3::QueueClick);
    // The first click of a double click also raises itemClicked, so the tag is read before the row
    // is removed.
    connect(List1, &QListWidget::itemDoubleClicked, this, &frmID3::RemoveSelected);
    // clicked comes once for each press by the user and not from setChecked; toggled would come
    // from both buttons at every change. A press on the filter already chosen counts too and
    // empties the queue.
    for (int k : {1, 2})
        connect(OptFilter[k], &QRadioButton::clicked, this, &frmID3::FilterClick);
    connect(cmdDone, &QPushButton::clicked, this, &frmID3::accept);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmID3::UpdateFile);
    connect(cmdUpdateTitle, &QPushButton::clicked, this, &frmID3::UpdateTitle);
    connect(Command1, &QPushButton::clicked, this, &frmID3::UpdateAll);
    connect(cmdClear, &QPushButton::clicked, this, &frmID3::Clear);
    connect(cmdLyrics, &QPushButton::clicked, this, &frmID3::SearchLyrics);
    connect(cmdCopyCover, &QPushButton::clicked, this, &frmID3::CopyCover);
    connect(cmdCopyAll, &QPushButton::clicked, this, &frmID3::CopyAll);
    connect(cmdAddImage, &QPushButton::clicked, this, &frmID3::AddImage);
    connect(cmdClearImage, &QPushButton::clicked, this, &frmID3::ClearImage);
    connect(cmdSaveImage, &QPushButton::clicked, this, &frmID3::SaveImage);

    // Makes a button copy the current text of one or more pairs into the new fields. The list is
    // copied into a vector because the array behind an initializer_list is gone once the call
    // ends, long before a click. The pairs are members, so their addresses stay valid as long as
    // the dialog, which is also the connection's context.
    const auto copy = [this](QPushButton* button, std::initializer_list<std::array<QLineEdit*, 2>*> pairs) {
        connect(button, &QPushButton::clicked, this, [pairs = std::vector(pairs)] {
            for (auto* pair : pairs)
                (*pair)[1]->setText((*pair)[0]->text());
        });
    };
    copy(cmdCopyTitleYear, {&txtYear, &txtTitle});
    copy(cmdCopyAlbum, {&txtAlbum});
    copy(cmdCopyArtist, {&txtArtist});
    copy(cmdCopyComment, {&txtComment});
    copy(cmdCopyOrigArtist, {&txtOrigArtist});
    copy(cmdCopyEncodedBy, {&txtEncodedBy});
    copy(cmdCopyCopyright, {&txtCopyright});
    copy(cmdCopyComposer, {&txtComposer});
    // The genre is a combo box and so stands outside the pairs; as edit text, a genre missing from
    // the list is copied too.
    connect(cmdCopyGenre, &QPushButton::clicked, this, [this] { cboGenre[1]->setEditText(cboGenre[0]->currentText()); });

    for (int side = 0; side < 2; ++side) {
        auto& thumbs = side == 0 ? images : Images2;
        for (int k = 1; k <= 6; ++k) {
            thumbs[k]->installEventFilter(this);
            // eventFilter learns from these two properties which slot of which side was clicked.
            thumbs[k]->setProperty("slot", k);
            thumbs[k]->setProperty("side", side);
        }
    }
}

// ActivationChange comes when the window loses activation as well, hence the second test. Closing
// a message box or another modal window over this one activates it again, so the attribute object
// is also renewed then.
void frmID3::changeEvent(QEvent* event)
{
    // Each activation starts with a fresh attribute object.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        NewTagObject();
        List1->setFocus();
    }
    QDialog::changeEvent(event);
}

// Centres each button on its field. With the field at y 300 in the window and the strip at y 280,
// top is 20; a field 30 high and a button of 24 then give y 23. The 2 centres the button across
// the strip, which is 4 pixels wider.
void frmID3::placeCopyButtons()
{
    for (const auto& [button, level] : m_CopyLevels) {
        const int top = level->mapTo(this, QPoint(0, 0)).y() - m_CopyStrip->y();
        button->move(2, top + (level->height() - button->height()) / 2);
    }
}

// Serves three kinds of widget: those whose geometry the copy buttons follow, the read-only genre
// box, and the picture slots. Returning true swallows an event; the rest continues to QDialog.
bool frmID3::eventFilter(QObject* watched, QEvent* event)
{
    // The events are only observed here, so the widgets still handle their own moves.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        if (watched == m_CopyStrip || watched == Frame1[1] ||
            std::any_of(m_CopyLevels.cbegin(), m_CopyLevels.cend(),
                        [watched](const auto& l) { return l.second == watched; }))
            placeCopyButtons();
    }
    // the current genre only shows the file's: no drop-down, wheel or key may change it
    if (cboGenre[0] && (watched == cboGenre[0] || watched == cboGenre[0]->lineEdit())) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A press on the box itself would open the drop-down. One on the line edit passes, so
            // its text can still be selected.
            if (watched == cboGenre[0])
                return true;
            break;
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            // These keys would step through the genres or open the list, which changes the text
            // even with a read-only line edit. Others, such as Tab or the copy shortcut, go
            // through.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
                key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_F4 || key == Qt::Key_Space)
                return true;
            break;
        }
        default:
            break;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // A widget without the property gives 0, so a release on the genre box or a text field
        // fails the range test.
        const int k = watched->property("slot").toInt();
        const int side = watched->property("side").toInt();
        if (k >= 1 && k <= 6) {
            auto& thumbs = side == 0 ? images : Images2;
            // The cover area of the same side shows the clicked slot's picture in large.
            ShowPicture(imgCover[side], PictureOf(thumbs[k]));
            if (side == 0)
                SelectedPicture = k;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Adding items to an empty combo box selects the first one. The index is therefore reset and the
// text cleared, or both sides would start with a genre no file has given.
void frmID3::InitGenre()
{
    const QStringList names = genres::BatchEditorGenres();
    for (QComboBox* box : cboGenre) {
        box->addItems(names);
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
}

// Any state but a checked WMA button gives MP3. The title, album, year, comment and artist of the
// current side are cleared as well.
void frmID3::SetFilter()
{
    File1->setPattern(OptFilter[2]->isChecked() ? QStringLiteral(";*.WMA") : QStringLiteral(";*.MP3"));
    for (QLineEdit* field : {txtTitle[0], txtAlbum[0], txtYear[0], txtComment[0], txtArtist[0]})
        field->clear();
}

// The queue goes first, so files of the former type do not stay in it under the new filter.
void frmID3::FilterClick()
{
    RemoveAll();
    Clear();
    SetFilter();
}

// Gives the full path of the selected queue row, or an empty string when there is none. A row that
// is current but not selected counts as none, and a row beyond the end of List2 is not read.
QString frmID3::SelectedPath() const
{
    const int row = List1->currentRow();
    const QListWidgetItem* item = List1->currentItem();
    if (row < 0 || !item || !item->isSelected() || row >= List2->count())
        return QString();
    return List2->item(row)->text();
}

void frmID3::AddSelected()
{
    QListWidgetItem* item = File1->currentItem();
    if (!item || !item->isSelected()) {
        Message(QStringLiteral("No file selected"), QStringLiteral("Add Selected"), QMessageBox::Warning);
        return;
    }
    List1->addItem(item->text());
    // The path is joined now, since Dir1 may show another folder by the time the file is read. A
    // file added twice gets two rows.
    List2->addItem(filepick::JoinFolder(Dir1->path(), item->text()));
}

// Works once per folder: in a folder of three files, a second press leaves three rows, not six.
// Changing the folder or emptying the queue allows it again. Files already added one by one are
// not skipped and appear twice.
void frmID3::AddAll()
{
    if (AddAllDone)
        return;
    // Every listed file, a folder of one file too.
    for (const QString& name : File1->names()) {
        List1->addItem(name);
        List2->addItem(filepick::JoinFolder(Dir1->path(), name));
    }
    AddAllDone = true;
}

void frmID3::RemoveSelected()
{
    const int row = List1->currentRow();
    if (row < 0 || !List1->currentItem() || !List1->currentItem()->isSelected()) {
        Message(QStringLiteral("No file selected"), QStringLiteral("Remove Selected"), QMessageBox::Warning);
        return;
    }
    // takeItem gives up ownership, so the item is deleted here; its path goes with it at the same
    // row, which keeps the two lists in step.
    delete List1->takeItem(row);
    if (row < List2->count())
        delete List2->takeItem(row);
    // Qt makes a neighbour current when the current row is taken out. Without this, pressing
    // Remove Selected again could delete a file the user never chose.
    List1->setCurrentRow(-1);
}

// Empties the queue and what is shown of the current file. The new side keeps its text and
// pictures, so they can be used on the next files.
void frmID3::RemoveAll()
{
    List1->clear();
    List2->clear();
    // With the queue empty, Add All must be able to fill it again from the same folder.
    AddAllDone = false;
    for (auto* pair : {&txtTitle, &txtYear, &txtAlbum, &txtArtist, &txtComment, &txtOrigArtist, &txtEncodedBy,
                       &txtCopyright, &txtComposer})
        (*pair)[0]->clear();
    cboGenre[0]->setEditText(QString());
    ShowPicture(imgCover[0], QImage());
    for (int k = 1; k <= 6; ++k)
        ShowPicture(images[k], QImage());
}

void frmID3::QueueClick()
{
    // Empty after a Ctrl+click that deselects the row; the fields then keep the tag read before.
    const QString path = SelectedPath();
    if (!path.isEmpty())
        GetTag2(path);
}

void frmID3::SearchLyrics()
{
    // A single space counts as no text. One of the two values is enough: artist " " with title
    // "Intro" passes.
    const auto missing = [](const QString& text) { return text.isEmpty() || text == QLatin1String(" "); };
    const QString artist = txtArtist[0]->text();
    const QString title = txtTitle[0]->text();
    if (missing(artist) && missing(title)) {
        Message(QStringLiteral("Need Artist or Track Title"), QStringLiteral("Search Lyrics"),
                QMessageBox::Information);
        return;
    }
    const QString path = SelectedPath();
    if (path.isEmpty()) {
        Message(QStringLiteral("No file selected"), QStringLiteral("Search Lyrics"), QMessageBox::Information);
        return;
    }
    // The lyrics editor takes its file and search words from these two globals, so both must be
    // set before ShowLyrics, which returns when that window has closed.
    player::LyricsSongFile = path;
    player::LyricsSearchText = player::SearchQueryWords(artist + QLatin1Char(' ') + title);
    ShowLyrics(this);
}

// The icon is a QMessageBox::Icon value passed as a number. The call returns once the user has
// closed the box, so callers can simply return after it.
void frmID3::Message(const QString& text, const QString& title, int icon)
{
    QMessageBox box(static_cast<QMessageBox::Icon>(icon), title, text, QMessageBox::Ok, this);
    box.exec();
}

} // namespace tagtools
