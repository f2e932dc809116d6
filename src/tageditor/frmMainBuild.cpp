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
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

#include <algorithm>

namespace tageditor {

using app::SetTwips;

namespace {

// One column of the file list; the alignment is applied to its header text.
struct ColumnDesign {
    const char* header;
    Qt::Alignment alignment;
    int width; // twips
};

// The order is part of the saved layout: loadColumns and saveSettings number the columns from 1 in
// this order. Inserting or swapping entries would give stored widths and positions to the wrong
// columns.
constexpr ColumnDesign Columns[] = {
    {"Filename", Qt::AlignLeft, 2500},      {"Title", Qt::AlignLeft, 2500},    {"Artist", Qt::AlignLeft, 2000},
    {"Album", Qt::AlignLeft, 2000},         {"Genre", Qt::AlignLeft, 1800},    {"Track No.", Qt::AlignRight, 900},
    {"Tracks Total", Qt::AlignRight, 1100}, {"Year", Qt::AlignRight, 600},     {"Duration", Qt::AlignRight, 800},
    {"Bit Rate", Qt::AlignRight, 1170},     {"Comments", Qt::AlignLeft, 2500},
};

// The parent owns the button and deletes it. The object name lets the control be found by its
// design name.
QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// The cover-search panel's fixed picture, drawn for this program: a disc half out of its case, under a
// magnifying glass.
QPixmap SearchPanelPicture(QSize size)
{
    QPixmap picture(size);
    // A new pixmap has undefined content, and the transparent fill lets the panel show around the
    // drawing.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // All measures are fractions of the shorter side, so the drawing scales with the label. At 100
    // pixels the case spans 8 to 70 across and 12 to 74 down, and the disc, 58 wide, starts at 30
    // and reaches 88.
    const qreal s = std::min(size.width(), size.height());
    const QRectF box(s * 0.08, s * 0.12, s * 0.62, s * 0.62);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), s * 0.02));
    p.setBrush(QColor(0x2A, 0x4D, 0x7A));
    p.drawRoundedRect(box, s * 0.03, s * 0.03);
    const QRectF disc(box.left() + s * 0.22, box.top() + s * 0.02, s * 0.58, s * 0.58);
    QRadialGradient shine(disc.center(), disc.width() / 2);
    shine.setColorAt(0.0, QColor(0xF0, 0xF0, 0xF0));
    shine.setColorAt(0.7, QColor(0xB8, 0xC8, 0xD8));
    shine.setColorAt(1.0, QColor(0x90, 0xA0, 0xB0));
    p.setBrush(shine);
    p.drawEllipse(disc);
    p.setBrush(QColor(0x60, 0x60, 0x60));
    p.drawEllipse(disc.center(), s * 0.05, s * 0.05);
    const QPointF lens(s * 0.62, s * 0.62);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), s * 0.05, Qt::SolidLine, Qt::RoundCap));
    // At 100 pixels the handle runs from (72, 72) to (92, 92), starting at the rim of the lens
    // around (62, 62). The lens is drawn afterwards, partly transparent, so the disc shows through
    // it.
    p.drawLine(lens + QPointF(s * 0.1, s * 0.1), lens + QPointF(s * 0.3, s * 0.3));
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), s * 0.035));
    p.setBrush(QColor(0xFF, 0xFF, 0xFF, 0x60));
    p.drawEllipse(lens, s * 0.14, s * 0.14);
    return picture;
}

} // namespace

void frmMain::buildWindow()
{
    setWindowTitle(QStringLiteral("MP3 Advanced Tag Editor"));
    setObjectName(QStringLiteral("frmMain"));
    // Set before anything is loaded, because loadPlacement takes this size as its default.
    resize(app::TwipsRect(0, 0, 9945, 9120).size());
    // The design's small dialog font, so that the captions fit their places.
    QFont small = font();
    // A size in pixels does not follow the system's font resolution, as a size in points would.
    small.setPixelSize(11);
    setFont(small);

    // Created back to front: the cover-search panel, the tag panel, then the cover panel above both.
    Pcover = new QFrame(this);
    Pcover->setObjectName(QStringLiteral("Pcover"));
    Pcover->setFrameShape(QFrame::Panel);
    Pcover->setFrameShadow(QFrame::Raised);
    // Lies wholly inside Frame1's rectangle, so it is seen only while Frame1 is hidden. PanelCover
    // later takes exactly the same place.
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
        // The three pages share one rectangle, so only one of them may be visible at a time.
        Frame2[i]->setVisible(i == 0);
    }
    buildBasicPage(Frame2[0]);
    buildAdvancedPage(Frame2[1]);
    buildPicturesPage(Frame2[2]);

    // Along the bottom of the tag panel, left to right.
    const struct {
        // Points at the member to fill, so the loop below creates each button and stores it in its
        // own field.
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
    // Each button starts 90 twips after the end of the one before: 240, then 240 + 975 + 90 =
    // 1305, then 2730, 6195, 7260 and 8325. The last ends at 9660, just inside the panel's 9735,
    // so there is no room for a wider caption.
    int left = 240;
    for (const auto& b : buttons) {
        *b.button = Button(Frame1, b.name, b.caption);
        SetTwips(*b.button, left, 3555, b.width, 390);
        left += b.width + 90;
    }

    // Has to come last: a sibling created later lies on top, which puts the cover panel above
    // Frame1. It also needs Pcover as a parent.
    buildPanels();
}

void frmMain::buildListView()
{
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    SetTwips(ListView1, 90, 510, 9750, 4335);
    ListView1->setRootIsDecorated(false);
    // Lets Qt measure one row instead of all of them, which holds only while every row has the
    // same height.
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
    // A stretched last column would follow the window's width, and saveSettings would then store
    // that instead of the user's choice.
    view->setStretchLastSection(false);
    view->setSectionResizeMode(QHeaderView::Interactive);
    view->setMinimumSectionSize(app::Px(200)); // no column narrower than 200 twips
    // Turning sorting off above also switches off the header's clicks and arrow, so this line and
    // the next must come after it. A click then only reports the column to ListView1_ColumnClick.
    view->setSectionsClickable(true);
    view->setSortIndicatorShown(true);
    // These widths remain for columns without a stored one, since loadColumns uses the current
    // width as its default.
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
    // Form_Load shows it in modes 1 and 2.
    cmdGetit->setVisible(false);
    imgCoverPic = new QLabel(Pcover);
    imgCoverPic->setObjectName(QStringLiteral("imgCoverPic"));
    SetTwips(imgCoverPic, 1320, 960, 2010, 2010);
    // The picture is drawn at the label's size, so the label must have been placed first.
    imgCoverPic->setPixmap(SearchPanelPicture(imgCoverPic->size()));

    PanelCover = new QFrame(this);
    PanelCover->setObjectName(QStringLiteral("PanelCover"));
    PanelCover->setFrameShape(QFrame::Panel);
    PanelCover->setFrameShadow(QFrame::Raised);
    PanelCover->setAutoFillBackground(true);
    SetTwips(PanelCover, 2670, 5010, 4650, 3825);
    auto* title = new QLabel(QStringLiteral("Album Cover"), PanelCover);
    title->setAlignment(Qt::AlignCenter);
    SetTwips(title, 120, 90, 4410, 255);
    cmdSaveImage = Button(PanelCover, "cmdSaveImage", "Save Cover");
    SetTwips(cmdSaveImage, 600, 3330, 1455, 390);
    cmdClose = Button(PanelCover, "cmdClose", "Close");
    SetTwips(cmdClose, 2595, 3330, 1455, 390);
    // Stays hidden until ShowCoverPanel is asked to show it.
    PanelCover->setVisible(false);
    dlg = new commondialog::CommonDialog(this);
}

} // namespace tageditor
