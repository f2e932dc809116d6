// The tab pages: "Basic", the scrolled panel of extended fields on "Advanced", and the wheel over it.
#include "tageditor/frmMain.h"

#include "app/RuntimeText.h"
#include "app/Twips.h"
#include "tageditor/NavigatorImages.h"
#include "tageditor/TagEditorState.h"

#include "tags/clsID3.h"

#include <QAbstractItemView>
#include <QCollator>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tageditor {

using app::Px;
using app::SetTwips;

namespace {

constexpr int RowStep = 360; // twips between rows of the extended panel
constexpr int PageHeight = 2655;
// Frame3 takes this whole width while the scroll bar's maximum is 0, and 9255 - 255 = 9000
// otherwise, so that the bar does not cover the panel.
constexpr int PageWidth = 9255;
constexpr int ScrollBarWidth = 255;

// The geometry is set before the caption is measured, because the loop compares the text with the
// label's own width. The font then loses one pixel at a time and stops at 8, even if the text is
// still too wide.
QLabel* Label(QWidget* parent, const char* text, int left, int top, int width = 1695)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    SetTwips(label, left, top, width, 255);
    // This system's fonts run wider than the design's: a caption that would be clipped is drawn a
    // little smaller instead.
    QFont font = label->font();
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(label->text()) > label->width()) {
        font.setPixelSize(font.pixelSize() - 1);
        label->setFont(font);
    }
    return label;
}

// The tag code finds a box by its object name, so the name given here has to match the entries of
// Boxes and CopiedBoxes letter for letter.
QLineEdit* Box(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    SetTwips(box, left, top, width, 285);
    return box;
}

// The box is editable so that SetBoxText can show a value that is not in the list, and NoInsert
// keeps a typed value from joining the list when Enter is pressed.
QComboBox* Combo(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    SetTwips(combo, left, top, width, 315);
    return combo;
}

// The genre names in the list control's order: alphabetical, case and hyphens ignored.
QStringList GenreList()
{
    QStringList names;
    for (int id = 0; id <= 147; ++id)
        names << clsID3::GenreName(id);
    // Id 255 lies outside the run from 0 to 147, so its name is added on its own before the sort.
    names << clsID3::GenreName(255);
    // The key serves the comparison only: "Hip-Hop" is compared as "hiphop", while the list still
    // shows the name with its hyphen and capitals.
    auto key = [](QString s) { return s.remove(QLatin1Char('-')).toLower(); };
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return key(a) < key(b); });
    return names;
}

// The chosen text itself is handed to clsID3::setInitialKey on saving, so rewording an entry
// changes what goes to the tag.
const char* const Keys[] = {
    "A (minor)",       "A flat",          "A flat (minor)",  "A sharp",         "A sharp (minor)", "B (minor)",
    "B flat",          "B flat (minor)",  "B sharp",         "B sharp (minor)", "C (minor)",       "C flat",
    "C flat (minor)",  "C sharp",         "C sharp (minor)", "D (minor)",       "D flat",          "D flat (minor)",
    "D sharp",         "D sharp (minor)", "E (minor)",       "E flat",          "E flat (minor)",  "E sharp",
    "E sharp (minor)", "F (minor)",       "F flat",          "F flat (minor)",  "F sharp",         "F sharp (minor)",
    "G (minor)",       "G flat",          "G flat (minor)",  "G sharp",         "G sharp (minor)", "Off key"};

// One row of the panel: the caption, the object name of its box, and whether the row is shown only
// when TagVersion is 3 or more.
struct RowDesign {
    const char* label;
    const char* field;
    bool needsV23;
};

// The extended rows above the last one, 360 twips apart from the top.
constexpr RowDesign Rows[] = {
    {"Composer:", "txtComposer", false},
    {"Band/Orchestra:", "txtBand", false},
    {"Conductor:", "txtConductor", false},
    {"Interpreted by:", "txtInterpretedBy", false},
    {"Lyricist:", "txtLyricist", false},
    {"Original Artist:", "txtOriginalArtist", false},
    {"Original Album:", "txtOriginalAlbum", false},
    {"Original Filename:", "txtOriginalFileName", false},
    {"Original Lyricist:", "txtOriginalLyricist", false},
    {"Original Release Year:", "txtOriginalReleaseYear", false},
    {"Copyright:", "txtCopyright", false},
    {"File Owner/Licensee:", "txtFileOwner", true},
    {"Publisher:", "txtPublisher", false},
    {"Net Radio Stn. Name:", "txtInternetRadioStationName", true},
    {"Net Radio Stn. Owner:", "txtInternetRadioStationOwner", true},
    {"ISRC:", "txtISRC", false},
    {"Languages:", "txtLanguages", false},
    {"Commercial Info URL:", "txtCommercialInfo", false},
    {"Copyright Info URL:", "txtCopyrightInfo", false},
    {"Audio URL:", "txtAudioURL", false},
    {"Artist URL:", "txtArtistURL", false},
    {"Audio Source URL:", "txtAudioSourceURL", false},
    {"Net Radio Station URL:", "txtInternetRadioStationURL", false},
    {"Payment URL:", "txtPaymentURL", true},
    {"Publisher URL:", "txtPublisherURL", false},
    {"Encoded by:", "txtEncodedBy", false},
};

// A navigator's counter and its previous, next and delete images, left to right.
struct NavigatorDesign {
    // Ends the object names of the four parts: "ArtistURL" gives countArtistURL, prevArtistURL,
    // nextArtistURL and delArtistURL.
    const char* name;
    int counterLeft;
    int counterWidth;
    int firstImage;
};

} // namespace

void frmMain::buildBasicPage(QWidget* page)
{
    Label(page, "Title:", 0, 15, 570);
    txtTitle = Box(page, "txtTitle", 600, 0, 8655);
    Label(page, "Artist:", 0, 375, 570);
    txtArtist = Box(page, "txtArtist", 600, 360, 8655);
    Label(page, "Album:", 0, 735, 570);
    txtAlbum = Box(page, "txtAlbum", 600, 720, 8655);
    Label(page, "Genre:", 0, 1095, 570);
    cmbGenre = Combo(page, "cmbGenre", 600, 1080, 3255);
    cmbGenre->addItems(GenreList());
    // Filling an empty combo box selects its first entry, so the choice is cleared here; otherwise
    // a genre would show before any file is read.
    cmbGenre->setCurrentIndex(-1);
    Label(page, "Track:", 4065, 1095, 540);
    txtTrackNumber = Box(page, "txtTrackNumber", 4605, 1065, 495);
    txtTrackNumber->setAlignment(Qt::AlignCenter);
    Label(page, "Year:", 5235, 1095, 480);
    txtYear = Box(page, "txtYear", 5715, 1065, 735);
    txtTracksTotal = Box(page, "txtTracksTotal", 9000, 1065, 495);
    // The box stays hidden, but it is listed in CopiedBoxes, so Copy and Paste still find it by
    // its name.
    txtTracksTotal->setVisible(false);
    Label(page, "Comments:", 0, 1440, 900);
    txtComments = new QTextEdit(page);
    txtComments->setObjectName(QStringLiteral("txtComments"));
    // Pasted formatting is dropped, which fits BoxText: it saves the plain text only.
    txtComments->setAcceptRichText(false);
    txtComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetTwips(txtComments, 960, 1440, 3615, 1215);
    Label(page, "Lyrics:", 4800, 1440, 600);
    txtLyrics = new QTextEdit(page);
    txtLyrics->setObjectName(QStringLiteral("txtLyrics"));
    txtLyrics->setAcceptRichText(false);
    txtLyrics->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetTwips(txtLyrics, 5400, 1440, 3855, 1215);
}

// Builds the rows from top to bottom and records them in m_rows in that same order, which
// ShowVersionFields needs in order to know what lies below a row. The filters, the signals and the
// first UpdateScrollBar come last, when the rows and the bar exist.
void frmMain::buildAdvancedPage(QWidget* page)
{
    Frame3 = new QWidget(page);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    SetTwips(Frame3, 0, 0, 9015, m_Frame3Height);
    VScroll1 = new QScrollBar(Qt::Vertical, page);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    SetTwips(VScroll1, 9000, 0, ScrollBarWidth, PageHeight);
    VScroll1->setRange(0, 0);
    // The bar's value counts rows, not twips, so a click in its trough moves a single row as well.
    VScroll1->setPageStep(1);

    const NavigatorDesign commercial = {"CommercialInfo", 7815, 270, 8145};
    const NavigatorDesign artist = {"ArtistURL", 7530, 570, 8115};
    int top = 0;
    for (const RowDesign& design : Rows) {
        PanelRow row;
        row.needsV23 = design.needsV23;
        row.label = Label(Frame3, design.label, 0, top + 15);
        const NavigatorDesign* nav = nullptr;
        if (qstrcmp(design.field, "txtCommercialInfo") == 0)
            nav = &commercial;
        else if (qstrcmp(design.field, "txtArtistURL") == 0)
            nav = &artist;
        // The box must be the first control of its row, since ShowVersionFields reads and sets the
        // row's state through controls.front(). With a navigator it ends 45 twips before the
        // counter: 7815 - 1800 - 45 = 5970 wide for the commercial URL.
        row.controls.push_back(Box(Frame3, design.field, 1800, top, nav ? nav->counterLeft - 1800 - 45 : 7095));
        if (nav) {
            auto* counter = new QLabel(QStringLiteral("0/0"), Frame3);
            counter->setObjectName(QStringLiteral("count%1").arg(QLatin1String(nav->name)));
            counter->setAlignment(Qt::AlignCenter);
            SetTwips(counter, nav->counterLeft, top + 60, nav->counterWidth, 195);
            (nav == &commercial ? countCommercialInfo : countArtistURL) = counter;
            row.controls.push_back(counter);
            int left = nav->firstImage;
            for (const char* kind : {"prev", "next", "del"}) {
                auto* image = new QLabel(Frame3);
                // The first letter is enough to tell the three apart: "prev" gets "previ", "next"
                // gets "addi" and "del" gets "deli".
                SetNavigatorImage(image, kind[0] == 'p' ? "previ" : (kind[0] == 'n' ? "addi" : "deli"));
                image->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(kind), QLatin1String(nav->name)));
                image->setAlignment(Qt::AlignCenter);
                SetTwips(image, left, top, 210, 285);
                row.controls.push_back(image);
                left += 210;
            }
        }
        m_rows.push_back(row);
        top += RowStep;
    }
    // The last row lies 480 below the one before it.
    top = 9480;
    PanelRow last;
    last.label = Label(Frame3, "BPM:", 0, top + 15, 450);
    last.controls.push_back(Box(Frame3, "txtBPM", 480, top, 1095));
    // The further captions of this row go among its controls, because a row has a single label and
    // MoveControls has to shift these captions along with their boxes.
    last.controls.push_back(Label(Frame3, "Initial Key:", 1920, top + 15, 900));
    cmbKey = Combo(Frame3, "cmbKey", 2880, top, 1455);
    for (const char* key : Keys)
        cmbKey->addItem(QString::fromLatin1(key));
    cmbKey->setCurrentIndex(-1);
    last.controls.push_back(cmbKey);
    last.controls.push_back(Label(Frame3, "Disc:", 4680, top + 15, 450));
    auto* disc = Box(Frame3, "txtDiscNumber", 5160, top, 495);
    disc->setAlignment(Qt::AlignCenter);
    last.controls.push_back(disc);
    last.controls.push_back(Label(Frame3, "of", 5745, top + 15, 240));
    auto* discs = Box(Frame3, "txtDiscsTotal", 6000, top, 495);
    discs->setAlignment(Qt::AlignCenter);
    last.controls.push_back(discs);
    m_rows.push_back(last);

    // The wheel over the panel, its boxes and labels, the key box's parts and the bar moves one row.
    Frame3->installEventFilter(this);
    // The search covers children of children too, so it has to run after the last row is built.
    // The same filter also carries mouse releases on the navigator images to navigatorRelease.
    for (QWidget* child : Frame3->findChildren<QWidget*>())
        child->installEventFilter(this);
    // Turning the wheel over the opened key list sends the event to the viewport of its view, so
    // that widget needs the filter as well.
    cmbKey->view()->viewport()->installEventFilter(this);
    VScroll1->installEventFilter(this);

    connect(VScroll1, &QScrollBar::valueChanged, this, &frmMain::VScroll1_Change);
    // Choosing the tab already selected still brings the rows in line.
    connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int index) {
        // currentChanged stays silent when the current tab is clicked again, hence this second way
        // into TabStrip1_Click.
        if (index == TabStrip1->currentIndex())
            TabStrip1_Click();
    });
    connect(TabStrip1, &QTabBar::currentChanged, this, &frmMain::TabStrip1_Click);
    UpdateScrollBar();
}

// Shows the page of the current tab and hides the others. ShowVersionFields has to follow the
// loop, because it returns at once while the second page is still hidden.
void frmMain::TabStrip1_Click()
{
    for (int i = 0; i < TabStrip1->count() && i < 3; ++i) {
        const bool shown = TabStrip1->currentIndex() == i;
        if (Frame2[i]->isVisibleTo(this) != shown)
            Frame2[i]->setVisible(shown);
    }
    ShowVersionFields();
}

// Shows or hides the rows marked needsV23 and closes or opens the gaps they leave. Each row that
// changes shifts what lies below it by 360 twips and changes the panel height by the same amount,
// so hiding all four such rows shortens the panel by 1440.
void frmMain::ShowVersionFields()
{
    // A hidden page is brought in line when it is next shown through the tab strip.
    if (!Frame2[1]->isVisibleTo(this) || !Frame3->isVisibleTo(this))
        return;
    const bool shown = TagVersion >= 3;
    const int offset = shown ? RowStep : -RowStep;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        PanelRow& row = m_rows[r];
        // A row already in the wanted state is passed over; without this a second call would shift
        // the rows below it again. isHidden() gives the row's own state even while the dialog is
        // not on screen.
        if (!row.needsV23 || !row.controls.front()->isHidden() == shown)
            continue;
        row.label->setVisible(shown);
        row.controls.front()->setVisible(shown);
        // Hidden rows below are moved too, so that they are in the right place when they are shown
        // again.
        for (size_t below = r + 1; below < m_rows.size(); ++below) {
            MoveControls(offset, {m_rows[below].label});
            MoveControls(offset, m_rows[below].controls);
        }
        m_Frame3Height += offset;
        Frame3->resize(Frame3->width(), Px(m_Frame3Height));
    }
    UpdateScrollBar();
}

void frmMain::MoveControls(int offset, const std::vector<QWidget*>& controls)
{
    for (QWidget* control : controls)
        control->move(control->x(), control->y() + Px(offset));
}

// Works out how many row steps the panel needs, then refits the panel's width and position. Call
// it after a change of m_Frame3Height, since the range comes from that height.
void frmMain::UpdateScrollBar()
{
    const double q = static_cast<double>(m_Frame3Height - PageHeight) / RowStep;
    // A fractional q gains 1 here and loses it again below, so it is simply rounded, while a whole
    // q ends one lower. A panel of 9765 twips gives q = 19.75 and m = 20; one of 9855 gives q = 20
    // and m = 19.
    const double c = q == std::floor(q) ? q : q + 1;
    const int m = static_cast<int>(app::RoundHalfEven(c - 1));
    if (m != VScroll1->maximum()) {
        VScroll1->setMaximum(m);
        VScroll1->setVisible(m != 0);
    }
    Frame3->resize(Px(VScroll1->maximum() == 0 ? PageWidth : PageWidth - ScrollBarWidth), Frame3->height());
    // Called directly because the bar sends no signal when its value stays the same, although a
    // new height can still change where the panel belongs.
    VScroll1_Change();
}

// Turns the bar's row count into the panel's top edge, which is zero or negative once the panel is
// taller than the page.
void frmMain::VScroll1_Change()
{
    const int wanted = -RowStep * VScroll1->value();
    const int lowest = PageHeight - m_Frame3Height;
    int top = wanted;
    // The panel's end never rises above the page's lower edge, and the bar's last position always
    // reaches that end. At a height of 9765 the limit is -7110, so value 20 gives -7110 instead of
    // -7200; at 9855, value 19 gives -7200 instead of -6840.
    if (wanted < lowest || (VScroll1->value() == VScroll1->maximum() && wanted > lowest))
        top = lowest;
    if (Frame3->y() != Px(top))
        Frame3->move(Frame3->x(), Px(top));
}

// Serves both the extended panel and the picture box. Releases are offered to navigatorRelease
// first, then to the picture widgets; returning true ends the event there, so it does not travel
// on to a parent widget.
bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (navigatorRelease(watched, mouse))
            return true;
        if (watched == picArt || watched == imgArt || watched == lblBrowse) {
            artMouseUp(static_cast<QWidget*>(watched), mouse);
            return true;
        }
    }
    if (event->type() != QEvent::Wheel || VScroll1->isHidden())
        return QDialog::eventFilter(watched, event);
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    // At either end of the range the value stays put, but the event is still consumed below.
    if (delta < 0 && VScroll1->value() < VScroll1->maximum())
        VScroll1->setValue(VScroll1->value() + 1);
    else if (delta > 0 && VScroll1->value() > VScroll1->minimum())
        VScroll1->setValue(VScroll1->value() - 1);
    return true; // one row per turn, and the key box keeps its choice
}

} // namespace tageditor
