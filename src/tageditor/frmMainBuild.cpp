// The editor's controls at their designed places; no control moves when the window is resized.
#include "tageditor/frmMain.h"

#include "app/Twips.h"
#include "commondialog/CommonDialog.h"

#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

namespace tageditor {

using app::SetTwips;

namespace {

struct ColumnDesign {
    const char* header;
    Qt::Alignment alignment;
    int width; // twips
};

constexpr ColumnDesign Columns[] = {
    {"Filename", Qt::AlignLeft, 2500},      {"Title", Qt::AlignLeft, 2500},    {"Artist", Qt::AlignLeft, 2000},
    {"Album", Qt::AlignLeft, 2000},         {"Genre", Qt::AlignLeft, 1800},    {"Track No.", Qt::AlignRight, 900},
    {"Tracks Total", Qt::AlignRight, 1100}, {"Year", Qt::AlignRight, 600},     {"Duration", Qt::AlignRight, 800},
    {"Bit Rate", Qt::AlignRight, 1170},     {"Comments", Qt::AlignLeft, 2500},
};

QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

void frmMain::buildWindow()
{
    setWindowTitle(QStringLiteral("MP3 Advanced Tag Editor"));
    setObjectName(QStringLiteral("frmMain"));
    resize(app::TwipsRect(0, 0, 9945, 9120).size());
    // The design's small dialog font, so that the captions fit their places.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    // Created back to front: the cover-search panel, the tag panel, then the cover panel above both.
    Pcover = new QFrame(this);
    Pcover->setObjectName(QStringLiteral("Pcover"));
    Pcover->setFrameShape(QFrame::Panel);
    Pcover->setFrameShadow(QFrame::Raised);
    SetTwips(Pcover, 2670, 5010, 4650, 3825);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    SetTwips(Text1, 120, 120, 8355, 285);
    Command1 = Button(this, "Command1", "Select Folder");
    SetTwips(Command1, 8595, 60, 1215, 390);

    buildListView();

    Frame1 = new QGroupBox(QStringLiteral("MP3 ID Panel"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    SetTwips(Frame1, 105, 4905, 9735, 4095);
    Frame1->setAutoFillBackground(true); // covers the cover-search panel behind it
    TabStrip1 = new QTabBar(Frame1);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setDrawBase(false);
    for (const char* tab : {"Basic", "Advanced", "Pictures"})
        TabStrip1->addTab(QString::fromLatin1(tab));
    SetTwips(TabStrip1, 120, 300, 9495, 390);
    for (int i = 0; i < 3; ++i) {
        Frame2[i] = new QWidget(Frame1);
        Frame2[i]->setObjectName(QStringLiteral("Frame2(%1)").arg(i));
        SetTwips(Frame2[i], 240, 720, 9255, 2655);
        Frame2[i]->setVisible(i == 0);
    }
    buildBasicPage(Frame2[0]);
    buildAdvancedPage(Frame2[1]);
    buildPicturesPage(Frame2[2]);

    // Along the bottom of the tag panel, left to right.
    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        int width;
    } buttons[] = {
        {&cmdDone, "cmdDone", "Done", 975},
        {&Command2, "Command2", "Update File", 1335},
        {&Command6, "Command6", "Get Album Information and Album Cover", 3375},
        {&cmdCopyID3, "cmdCopyID3", "Copy", 975},
        {&cmdPasteID3, "cmdPasteID3", "Paste", 975},
        {&Command3, "Command3", "Delete Tags", 1335},
    };
    int left = 240;
    for (const auto& b : buttons) {
        *b.button = Button(Frame1, b.name, b.caption);
        SetTwips(*b.button, left, 3555, b.width, 390);
        left += b.width + 90;
    }

    buildPanels();
}

void frmMain::buildListView()
{
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    SetTwips(ListView1, 90, 510, 9750, 4335);
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSortingEnabled(false); // only the editor's own sort reorders rows
    ListView1->setColumnCount(static_cast<int>(std::size(Columns)));
    auto* header = ListView1->headerItem();
    for (int i = 0; i < static_cast<int>(std::size(Columns)); ++i) {
        header->setText(i, QString::fromLatin1(Columns[i].header));
        header->setTextAlignment(i, Columns[i].alignment | Qt::AlignVCenter);
    }
    QHeaderView* view = ListView1->header();
    view->setSectionsMovable(true);
    view->setStretchLastSection(false);
    view->setSectionResizeMode(QHeaderView::Interactive);
    view->setMinimumSectionSize(app::Px(200)); // no column narrower than 200 twips
    view->setSectionsClickable(true);
    view->setSortIndicatorShown(true);
    for (int i = 0; i < static_cast<int>(std::size(Columns)); ++i)
        ListView1->setColumnWidth(i, app::Px(Columns[i].width));
}

void frmMain::buildPanels()
{
    auto* hint = new QLabel(QStringLiteral("Select a track - not all tracks will return the album cover."), Pcover);
    hint->setWordWrap(true);
    SetTwips(hint, 240, 240, 4170, 570);
    cmdGetit = Button(Pcover, "cmdGetit", "Get Album Cover");
    SetTwips(cmdGetit, 1320, 3240, 2010, 390);
    cmdGetit->setVisible(false);

    PanelCover = new QFrame(this);
    PanelCover->setObjectName(QStringLiteral("PanelCover"));
    PanelCover->setFrameShape(QFrame::Panel);
    PanelCover->setFrameShadow(QFrame::Raised);
    PanelCover->setAutoFillBackground(true);
    SetTwips(PanelCover, 2670, 5010, 4650, 3825);
    auto* title = new QLabel(QStringLiteral("Album Cover"), PanelCover);
    title->setAlignment(Qt::AlignCenter);
    SetTwips(title, 120, 90, 4410, 255);
    picCover = new QLabel(PanelCover);
    picCover->setObjectName(QStringLiteral("picCover"));
    picCover->setAlignment(Qt::AlignCenter);
    picCover->setAutoFillBackground(true);
    QPalette black = picCover->palette();
    black.setColor(QPalette::Window, Qt::black);
    picCover->setPalette(black);
    SetTwips(picCover, 990, 390, 2670, 2670);
    cmdSaveImage = Button(PanelCover, "cmdSaveImage", "Save Cover");
    SetTwips(cmdSaveImage, 600, 3330, 1455, 390);
    cmdClose = Button(PanelCover, "cmdClose", "Close");
    SetTwips(cmdClose, 2595, 3330, 1455, 390);
    PanelCover->setVisible(false);
    dlg = new commondialog::CommonDialog(this);
}

} // namespace tageditor
