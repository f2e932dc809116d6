// Building the picker window: its controls, their design names and their wiring.
#include "filepick/FilePicker.h"

#include "filepick/DriveList.h"
#include "filepick/FileList.h"
#include "filepick/FolderList.h"
#include "filepick/FolderWalk.h"
#include "filepick/PickerState.h"
#include "filepick/SkinButton.h"

#include "app/CentredWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace filepick;

namespace {

// Shared by the folder, found and chosen lists. Its width also sizes the drive list, the search
// button and the size filter, so changing it here keeps each column aligned.
constexpr QSize ListSize(230, 260);
constexpr QSize CommandSize(110, 30);
constexpr QSize LampSize(18, 18);

// A hint is drawn at 85 percent of the label's own point size, so a 10 point font gives 8.5.
QLabel* Caption(const QString& text, QWidget* parent, bool hint = false)
{
    auto* label = new QLabel(text, parent);
    if (hint) {
        QFont small = label->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        label->setFont(small);
    }
    return label;
}

// The object name is the fixed design name, while callers pass a translated caption. Finding a
// button by name therefore does not depend on the language.
SkinButton* Command(const QString& name, const QString& caption, QWidget* parent, QSize size = CommandSize)
{
    auto* button = new SkinButton(caption, size, SkinButton::Kind::Push, parent);
    button->setObjectName(name);
    return button;
}

// Giving the widget to the layout's constructor installs the layout and makes the widget its
// owner, so the column must not have a layout yet.
QVBoxLayout* ColumnLayout(QWidget* column)
{
    auto* box = new QVBoxLayout(column);
    box->setContentsMargins(0, 0, 0, 0);
    return box;
}

// With shown false the list is storage: it keeps its rows but stays hidden, gets no fixed size,
// and callers leave it out of their layouts.
QListWidget* NameList(const QString& name, QWidget* parent, bool shown = true)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setUniformItemSizes(true); // long lists lay out in constant time per row
    if (shown)
        list->setFixedSize(ListSize);
    else
        list->hide();
    return list;
}

} // namespace

FilePicker::FilePicker(const PickerDesign& design, QWidget* parent) : QDialog(parent), m_design(design)
{
    setObjectName(design.objectName);
    setWindowTitle(design.caption);
    setModal(true);
    // CustomizeWindowHint turns off the default title bar buttons, so the close box appears just
    // for a picker with a search side, which adds it explicitly.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (design.searchSide)
        flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    app::CentreWhenShown(this);

    // One start gives one call of loopStep, once the event loop gets round to it. loopStep starts
    // the timer again while entries remain, which lets painting and clicks in between slices.
    m_loopTimer = new QTimer(this);
    m_loopTimer->setSingleShot(true);
    m_loopTimer->setInterval(0);
    connect(m_loopTimer, &QTimer::timeout, this, &FilePicker::loopStep);

    build();
    // Must follow build(), which installs the main layout; before that layout() is null. The
    // window then keeps to its size hint and cannot be resized by the user.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

FilePicker::~FilePicker() = default;

// Creates the widgets first and connects the lists afterwards, because the slots use widgets from
// several columns. The start path is set last, so that its change already reaches folderChanged.
void FilePicker::build()
{
    auto* columns = new QHBoxLayout;
    columns->addWidget(buildFolderColumn());
    columns->addWidget(buildFoundColumn());
    columns->addWidget(buildChosenColumn());

    auto* main = new QVBoxLayout(this);
    main->addLayout(columns);
    main->addWidget(buildFilterPanel());
    main->addWidget(buildBottomRow());

    if (m_design.searchSide) {
        // The label starts out as a child of the window; buildProgressPanel moves it into the
        // panel. The same goes for m_addProgress, which is kept as a member because the Done walk
        // rewrites its text for each entry.
        m_addingFiles = buildProgressPanel(QStringLiteral("PanelAddingFiles"), Caption(tr("Adding files..."), this),
                                           QStringLiteral("cmdStopList1"));
        m_addProgress = new QLabel(this);
        m_addProgress->setObjectName(QStringLiteral("lblAddProg"));
        m_addingToQueue =
            buildProgressPanel(QStringLiteral("PanelAddingToQueue"), m_addProgress, QStringLiteral("cmdAbort"));
        m_searchFiles = new FileList(this);
        m_searchFiles->setObjectName(QStringLiteral("Fillist"));
        m_searchFiles->hide();
        // The walk knows nothing of the pickers' lists: it asks one callback for sub-folders and
        // the other for file names. The second points Fillist at the folder, then keeps the names
        // that pass the extension match, as GetFiles does for a single folder. The type boxes are
        // off during a search, so m_filePattern stays the same throughout.
        m_walk = new FolderWalk(
            ListSubFolders,
            [this](const QString& folder) {
                m_searchFiles->setPath(folder);
                QStringList names;
                for (const QString& name : m_searchFiles->names())
                    if (PassesExtensionMatch(name, m_filePattern))
                        names << name;
                return names;
            },
            this);
        // Moving the visible folder list can trigger folderChanged, which makes File1 follow the
        // walk. The m_searchInProgress test below keeps that from refilling the found list.
        connect(m_walk, &FolderWalk::folderChanged, this, [this](const QString& f) { m_folders->setPath(f); });
        // Name and path are added together, so that row i of List3 and row i of List2 describe the
        // same file. AddSelected and AddAll rely on this.
        connect(m_walk, &FolderWalk::fileFound, this, [this](const QString& name, const QString& path) {
            m_foundNames->addItem(name);
            m_foundPaths->addItem(path);
        });
        connect(m_walk, &FolderWalk::finished, this, &FilePicker::searchFinished);
    }

    connect(m_folders, &FolderList::pathChanged, this, &FilePicker::folderChanged);
    connect(m_drive, &DriveList::driveChosen, this, &FilePicker::ChooseDrive);
    if (m_design.searchSide)
        connect(m_files, &FileList::pathChanged, this, [this] {
            // GetFiles empties the found lists first. During a search that would wipe out what the
            // walk has collected so far, and during activation it would be wasted work, since
            // Activate fills the list itself at the end.
            if (!m_activating && !m_searchInProgress)
                GetFiles();
        });
    // Where the lists stand when the start folder cannot be opened.
    m_folders->setPath(QDir::homePath());
}

QWidget* FilePicker::buildFolderColumn()
{
    auto* column = new QWidget(this);
    auto* box = ColumnLayout(column);
    m_drive = new DriveList(column);
    m_drive->setObjectName(QStringLiteral("Drive1"));
    m_drive->setFixedWidth(ListSize.width());
    box->addWidget(m_drive);
    if (m_design.searchSide) {
        m_search = Command(QStringLiteral("cmdAddAllFolders"), SearchCaption(), column, QSize(ListSize.width(), 36));
        connect(m_search, &QAbstractButton::clicked, this, &FilePicker::SearchClicked);
        box->addWidget(m_search);
    }
    box->addWidget(Caption(m_design.folderLabel, column));
    m_folders = new FolderList(column);
    m_folders->setObjectName(QStringLiteral("Dir1"));
    m_folders->setFixedSize(ListSize);
    box->addWidget(m_folders);
    box->addWidget(Caption(m_design.folderHint, column, true));
    box->addStretch();
    // The search button is left out of the guarded list: during a search it must stay live as the
    // stop button, so setJob switches it separately.
    m_guarded << m_drive << m_folders;
    return column;
}

QWidget* FilePicker::buildFoundColumn()
{
    auto* column = new QWidget(this);
    auto* box = ColumnLayout(column);
    box->addWidget(Caption(m_design.foundLabel, column));
    m_files = new FileList(column);
    m_files->setObjectName(QStringLiteral("File1"));
    // With a search side File1 is merely the source that GetFiles reads, and the user sees List3.
    // Otherwise File1 is itself the visible list, and m_foundNames and m_foundPaths stay null.
    if (m_design.searchSide) {
        m_files->hide();
        m_foundNames = NameList(QStringLiteral("List3"), column);
        m_foundPaths = NameList(QStringLiteral("List2"), column, false);
        connect(m_foundNames, &QListWidget::itemDoubleClicked, this, &FilePicker::AddSelected);
        box->addWidget(m_foundNames);
    } else {
        m_files->setFixedSize(ListSize);
        box->addWidget(m_files);
    }
    connect(m_files, &QListWidget::itemDoubleClicked, this, &FilePicker::AddSelected);
    box->addWidget(Caption(m_design.foundHint, column, true));

    auto* buttons = new QHBoxLayout;
    auto* addSelected = Command(QStringLiteral("cmdAddSelected"), tr("Add Selected"), column);
    auto* addAll = Command(QStringLiteral("cmdAddAll"), tr("Add All"), column);
    connect(addSelected, &QAbstractButton::clicked, this, &FilePicker::AddSelected);
    connect(addAll, &QAbstractButton::clicked, this, &FilePicker::AddAll);
    buttons->addWidget(addSelected);
    buttons->addWidget(addAll);
    box->addLayout(buttons);
    // Add Selected is not guarded. It appends to the end of the chosen list, so it cannot shift
    // the rows that a running walk has yet to visit.
    m_guarded << addAll;

    if (m_design.searchSide) {
        m_ignore = new QComboBox(column);
        m_ignore->setObjectName(QStringLiteral("cboIgnore"));
        m_ignore->setFixedWidth(ListSize.width());
        // The order must match the index PassesSizeFilter takes, and the number of entries must
        // match SizeFilterCount. Index 3, for example, stands for 1.5 MB, or 1572864 bytes.
        m_ignore->addItems({tr("Off"), tr("Ignore files below .5 MB"), tr("Ignore files below 1 MB"),
                            tr("Ignore files below 1.5 MB"), tr("Ignore files below 2 MB")});
        // The activated signal comes from a choice by the user, not from setCurrentIndex, so
        // Activate can set the box without writing back. The choice leaves the found list as it
        // is; it takes effect when HandOverChosen checks the sizes.
        connect(m_ignore, &QComboBox::activated, this, [](int index) { IgnoreSmallFiles = index; });
        box->addWidget(m_ignore);
    }
    box->addStretch();
    return column;
}

QWidget* FilePicker::buildChosenColumn()
{
    auto* column = new QWidget(this);
    auto* box = ColumnLayout(column);
    box->addWidget(Caption(m_design.chosenLabel, column));
    m_chosenNames = NameList(QStringLiteral("List1"), column);
    // Holds the full path for the same row of List1, so additions and removals must change both
    // lists. The name comes from the design because List2 is already the found path list in
    // pickers with a search side.
    m_chosenPaths = NameList(m_design.chosenPathsName, column, false);
    connect(m_chosenNames, &QListWidget::itemDoubleClicked, this, &FilePicker::RemoveSelected);
    box->addWidget(m_chosenNames);
    box->addWidget(Caption(m_design.chosenHint, column, true));
    // Without the count label m_total stays null, which is why showCount and RemoveAll test it.
    if (m_design.countLabel) {
        auto* count = new QHBoxLayout;
        count->addWidget(Caption(tr("Files -"), column));
        m_total = new QLabel(column);
        m_total->setObjectName(QStringLiteral("lblTotFiles"));
        count->addWidget(m_total, 1);
        box->addLayout(count);
    }
    auto* buttons = new QHBoxLayout;
    auto* removeSelected = Command(QStringLiteral("cmdRemoveSelected"), tr("Remove Selected"), column);
    auto* removeAll = Command(QStringLiteral("cmdRemoveAll"), tr("Remove All"), column);
    connect(removeSelected, &QAbstractButton::clicked, this, &FilePicker::RemoveSelected);
    connect(removeAll, &QAbstractButton::clicked, this, &FilePicker::RemoveAll);
    buttons->addWidget(removeSelected);
    buttons->addWidget(removeAll);
    box->addLayout(buttons);
    box->addStretch();
    // Removing an entry moves up the rows after it, so a walk in progress would skip files. Both
    // buttons are therefore off while a job runs.
    m_guarded << removeSelected << removeAll;
    return column;
}

QWidget* FilePicker::buildFilterPanel()
{
    auto* panel = new QFrame(this);
    if (m_design.filtersInPanel)
        panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    auto* head = new QHBoxLayout;
    head->addWidget(Caption(tr("Filters >"), panel));
    auto* selectAll = Command(QStringLiteral("cmdSelectAll"), tr("Select All"), panel, QSize(90, 24));
    auto* deselectAll = Command(QStringLiteral("cmdDeselectAll"), tr("Deselect All"), panel, QSize(90, 24));
    connect(selectAll, &QAbstractButton::clicked, this, [this] { SetAllFilters(true); });
    connect(deselectAll, &QAbstractButton::clicked, this, [this] { SetAllFilters(false); });
    head->addWidget(selectAll);
    head->addWidget(deselectAll);
    head->addStretch();
    constexpr int PerRow = 14;
    grid->addLayout(head, 0, 0, 1, PerRow);
    m_guarded << selectAll << deselectAll;
    for (int i = 0; i < app::FileTypeCount; ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(app::FileTypeNames[size_t(i)]), panel);
        box->setObjectName(QStringLiteral("chkFilter(%1)").arg(i));
        box->setChecked(true);
        // The clicked signal is silent for setChecked, so loading the boxes or setting them all
        // does not rebuild the pattern once per box. A click during activation is skipped with a
        // search side, since Activate calls SetFilter itself.
        connect(box, &QCheckBox::clicked, this, [this] {
            if (!m_activating || !m_design.searchSide)
                SetFilter();
        });
        // Row 0 holds the heading and its buttons, so the boxes start in row 1. Box 13 lands in
        // row 1, column 13, and box 14 in row 2, column 0.
        grid->addWidget(box, 1 + i / PerRow, i % PerRow);
        // The position in this list is the file type's index in FileTypeFilters and in the
        // pattern's boxes, so the order of appending matters.
        m_filterBoxes << box;
        m_guarded << box;
    }
    return panel;
}

QWidget* FilePicker::buildBottomRow()
{
    auto* row = new QWidget(this);
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    const QStringList names = {QStringLiteral("btnAddToEnd"), QStringLiteral("btnInsert"),
                               QStringLiteral("btnAddToPlaying")};
    const QStringList labels = {tr("Add to end of Play List"), tr("Insert after selected song"),
                                tr("Insert after song playing")};
    // The index is also the insert mode: a design with 2 buttons offers modes 0 and 1, and one
    // with 0 has no lamps at all.
    for (int i = 0; i < m_design.insertButtons && i < names.size(); ++i) {
        auto* lamp = new SkinButton(QString(), LampSize, SkinButton::Kind::Lamp, row);
        lamp->setObjectName(names[i]);
        connect(lamp, &QAbstractButton::clicked, this, [this, i] { SetInsertMode(i); });
        box->addWidget(lamp);
        box->addWidget(Caption(labels[i], row));
        box->addSpacing(12);
        m_insertButtons << lamp;
    }
    // Lights the first lamp without going through SetInsertMode, so AddSongsMode keeps its value
    // until a lamp is clicked.
    if (!m_insertButtons.isEmpty())
        m_insertButtons.first()->setChecked(true);
    box->addStretch();
    auto* done = Command(QStringLiteral("cmdDone"), tr("Done"), row);
    auto* cancel = Command(QStringLiteral("cmdCancel"), tr("Cancel"), row);
    connect(done, &QAbstractButton::clicked, this, [this] {
        if (!isBusy())
            Done();
    });
    connect(cancel, &QAbstractButton::clicked, this, [this] {
        if (!isBusy())
            Cancel();
    });
    box->addWidget(done);
    box->addWidget(cancel);
    m_guarded << done << cancel;
    return row;
}

// The panel joins no layout, so it floats above the other controls. Its fixed size lets showPanel
// centre it: in a window 800 wide it is placed at x = 250. The Abort button is not guarded,
// because it has to work during the job; it sets a flag that loopStep tests before the next entry.
QFrame* FilePicker::buildProgressPanel(const QString& name, QLabel* text, const QString& abortName)
{
    auto* panel = new QFrame(this);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    auto* box = new QHBoxLayout(panel);
    text->setParent(panel);
    box->addWidget(text);
    auto* abort = Command(abortName, tr("Abort"), panel, QSize(80, 28));
    connect(abort, &QAbstractButton::clicked, this, &FilePicker::AbortClicked);
    box->addWidget(abort);
    panel->setFixedSize(300, 56);
    panel->hide();
    return panel;
}
