/*
 * Builds and runs one song card: the constructor places the child controls at their design
 * positions in twips, and layOut later moves and widens them to follow the list. Mouse events on
 * the text labels and the selection bar pass through an event filter that turns them into the
 * panel's four signals. The selection bar, the cover frame and the search button start hidden;
 * this code never shows them, so that is left to the panel's user.
 */
#include "player/panels/SongPanel.h"

#include "app/Twips.h"
#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace player {

namespace {

// The panels are light cards, so that the design's text colours read on them.
const QColor CardTop(238, 241, 245);
const QColor CardBottom(221, 226, 232);
const QColor CaptionColour(128, 128, 128);
const QColor Separator(176, 184, 194);

// The background bar of the selected panel.
class BackBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(214, 240, 252));
        g.setColorAt(1, QColor(176, 222, 244));
        p.setPen(QPen(QColor(90, 170, 215), 1));
        p.setBrush(g);
        // The half pixel centres the one-pixel outline on whole pixels; the further two leave a
        // gap above and below the bar.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 2.5, -0.5, -2.5), 5, 5);
    }
};

// The frame drawn around the cover of the selected panel.
class CoverFrame : public QWidget {
public:
    // Mouse events pass through the frame to whatever lies beneath it.
    explicit CoverFrame(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 150, 210), 2));
        p.setBrush(QColor(0, 150, 210, 40));
        // Inset by half the pen's width, so that the whole stroke stays inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
};

QLabel* panelLabel(QWidget* parent, const char* name, int index, const QString& text, const QColor& colour,
                   int pixelSize, bool bold, double left, double top, double width, double height)
{
    QLabel* label =
        MakeTextLabel(parent, Element(name, index), text, colour, pixelSize, bold, left, top, width, height);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

SongPanel::SongPanel(QWidget* parent, int index) : QWidget(parent), m_index(index)
{
    setObjectName(Element("PanelSong", index));
    resize(app::Px(9270), app::Px(Height));

    // Siblings created later lie on top, so the order of creation matters: the frame goes under
    // the cover, the search button over it, and the bar under the text labels. Reordering these
    // lines would hide controls.
    Selected = new CoverFrame(this);
    Selected->setObjectName(Element("Selected", index));
    app::SetTwips(Selected, 15, 30, 1605, 1560);
    Selected->hide();
    AlbumCover = new QLabel(this);
    AlbumCover->setObjectName(Element("AlbumCover", index));
    AlbumCover->setScaledContents(true);
    app::SetTwips(AlbumCover, 60, 60, 1500, 1500);
    btnCoverSearch = MakeImage(this, Element("btnCoverSearch", index), 129, 405, 690, 750, 240,
                               QStringLiteral(" Get Lyrics / Album Cover "));
    btnCoverSearch->setCaption(QStringLiteral("Search"));
    btnCoverSearch->hide();
    imgBack = new BackBar(this);
    imgBack->setObjectName(Element("imgBack", index));
    app::SetTwips(imgBack, 1635, 0, 6015, Height);
    imgBack->hide();
    // Spans most of the right-hand column, so it must be created before the tempo, rank and stars
    // controls that lie within its area.
    Stats = panelLabel(this, "Stats", index, QString(), Qt::black, 10, false, 7695, 75, 1530, 1455);
    Stats->setScaledContents(true);

    lblTitle =
        panelLabel(this, "lblTitle", index, QStringLiteral("Title"), CaptionColour, 10, false, 1680, 90, 5910, 225);
    Title = panelLabel(this, "Title", index, QString(), ValueColour, 13, true, 1680, 315, 5895, 270);
    lblAlbum =
        panelLabel(this, "lblAlbum", index, QStringLiteral("Album"), CaptionColour, 10, false, 1680, 585, 5910, 225);
    Album = panelLabel(this, "Album", index, QString(), ValueColour, 13, true, 1680, 795, 5895, 270);
    lblArtist =
        panelLabel(this, "lblArtist", index, QStringLiteral("Artist"), CaptionColour, 10, false, 1680, 1065, 5895, 225);
    Artist = panelLabel(this, "Artist", index, QString(), ValueColour, 13, true, 1695, 1290, 5865, 270);
    // The labels cover much of the bar, so both need the filter for a click anywhere on the
    // selected row's text area to be noticed.
    for (QLabel* label : {lblTitle, Title, lblAlbum, Album, lblArtist, Artist})
        label->installEventFilter(this);
    imgBack->installEventFilter(this);

    ListBPM = panelLabel(this, "ListBPM", index, QString(), Qt::black, 11, false, 7740, 345, 1470, 210);
    btnGetBPM = MakeImage(this, Element("btnGetBPM", index), 129, 8895, 375, 270, 180, QStringLiteral(" Metronome "));
    ListRanking = panelLabel(this, "ListRanking", index, QString(), ValueColour, 11, false, 7755, 915, 1470, 210);
    Stars = panelLabel(this, "Stars", index, QString(), Qt::black, 10, false, 7905, 1380, 1095, 105);
    Stars->setScaledContents(true);
    LineSong = new SkinLine(this, Element("LineSong", index), Separator);
    LineSong->setLine(0, 1605, 9270);
}

// The label gets a pixmap converted from the picture, while m_cover keeps the image at its own
// size for cover().
void SongPanel::setCover(const QImage& picture)
{
    m_cover = picture;
    AlbumCover->setPixmap(QPixmap::fromImage(picture));
}

void SongPanel::setValueColour(const QColor& colour)
{
    // Only the text colour of each label's own palette changes; the captions keep theirs.
    for (QLabel* label : {Title, Album, Artist}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
}

void SongPanel::layOut(double panelWidth, double listWidth, double height)
{
    // A smaller request is raised to the design height, so the fixed vertical positions always
    // fit.
    height = std::max(height, Height);
    resize(app::Px(panelWidth), app::Px(height));
    // 15 twips above the bottom edge: at the design height of 1620 this is 1605, as in the
    // constructor.
    LineSong->setLine(0, height - 15, panelWidth);
    // The right-hand column keeps its distance from the panel's right edge (the scroll bar's left edge).
    const std::pair<QWidget*, double> column[] = {
        {Stats, 1605}, {ListBPM, 1560}, {ListRanking, 1560}, {Stars, 1395}, {btnGetBPM, 460}};
    // Only the left edge moves: with a panel width of 9270, Stats goes to 9270 - 1605 = 7665.
    for (const auto& [control, fromRight] : column)
        app::SetLeftTwips(control, panelWidth - fromRight);
    // A list width of 9500 gives 6015, the bar's design width. All seven controls get this same
    // width and keep their left edges and heights.
    const double barWidth = listWidth - 3485;
    // A list narrower than 3485 twips would give a negative width, so it is held at 0.
    for (QWidget* control :
         std::initializer_list<QWidget*>{imgBack, Title, Album, Artist, lblTitle, lblAlbum, lblArtist})
        control->resize(std::max(0, app::Px(barWidth)), control->height());
}

bool SongPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed on the bar and the six labels only, so anything that is not the bar
    // is a label.
    const bool back = watched == imgBack;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Taken, so that the release comes back to the same control.
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The position is relative to the watched control. A release after dragging off it is no
        // click, and other buttons go on to the control itself.
        if (mouse->button() != Qt::LeftButton ||
            !static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint()))
            return false;
        if (back)
            emit BackClick();
        else
            emit LabelClick();
        return true;
    }
    // Qt sends press, release, double-click, release, so a double-click emits the click signal,
    // then the double-click signal, then the click signal again. Handlers of the click signals
    // must tolerate being called twice.
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        if (back)
            emit BackDblClick();
        else
            emit LabelDblClick();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void SongPanel::paintEvent(QPaintEvent*)
{
    // The gradient runs over the current height, so a panel stretched by layOut is shaded down to
    // its new bottom edge.
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, CardTop);
    g.setColorAt(1, CardBottom);
    p.fillRect(rect(), g);
}

} // namespace player
