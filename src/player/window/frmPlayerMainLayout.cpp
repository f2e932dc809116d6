// Layout of the player window on every change of its size or state: the bottom strip follows the window's
// bottom edge, the tool column its right edge, the list area takes the rest and holds as many song panels
// as fit. All arithmetic is in twips, on the design sizes, so that rounding to pixels never accumulates.
#include "player/window/frmPlayerMain.h"

#include "app/Twips.h"
#include "player/panels/SongPanel.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerState.h"

#include "player/playlist/PlayListView.h"
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace player {

namespace {

// The frame the layout rules count around the client area: the design's border and caption, to the
// nearest whole pixel.
constexpr int FrameWidthTwips = 15;
constexpr int FrameHeightTwips = 555;

constexpr double ListTop = 1230;
constexpr double PanelHeight = 1620;
constexpr double ToolsWidth = 5325;
constexpr double BottomHeight = 1785;
constexpr double ControlsBlockWidth = 14805;
constexpr double PlayingDesignHeight = 6540;
constexpr double CoverSide = 2550;
constexpr double StarsWidth = 1155;

void setWidthTwips(QWidget* w, double width)
{
    w->resize(std::max(0, app::Px(width)), w->height());
}
void setHeightTwips(QWidget* w, double height)
{
    w->resize(w->width(), std::max(0, app::Px(height)));
}

} // namespace

QSize frmPlayerMain::outerSizeTwips() const
{
    return QSize(static_cast<int>(app::Tw(width())) + FrameWidthTwips, static_cast<int>(app::Tw(height())) + FrameHeightTwips);
}

void frmPlayerMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmPlayerMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    Form_Resize();
}

void frmPlayerMain::Form_Resize()
{
    const double W = outerSizeTwips().width();
    const double H = outerSizeTwips().height();

    // Back on the screen when the window went above its top edge. A maximised window is left where the
    // window system put it: moving it would make it a normal window again, and that state would be saved.
    if (frameGeometry().top() < 0 && !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized |
                                                         Qt::WindowFullScreen))) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize area = screen ? screen->size() : QSize();
        if (app::Tw(area.height()) > H)
            move((area.width() - app::Px(W)) / 2, (area.height() - app::Px(H)) / 2);
        else
            move(x(), 0);
    }
    ArrangeControls(W, H);
}

void frmPlayerMain::ArrangeControls(double W, double H)
{
    const bool playingShown = !PanelPlaying->isHidden();

    for (int i = 0; i <= VisiblePanels && i < 7; ++i)
        SongPanels[i]->hide();

    // Bottom strip.
    const double bottomTop = H - BottomHeight - 755 + 270;
    app::SetTwips(PanelBottom, 0, bottomTop, W, BottomHeight);
    setWidthTwips(PanelControls[0], W);
    const double blockLeft = (W - ControlsBlockWidth) / 2 - 60;
    app::SetLeftTwips(PanelControls[1], blockLeft);
    app::SetLeftTwips(PanelPosition[0], blockLeft - 15);
    app::SetLeftTwips(PanelPosition[1], blockLeft + 7540);

    // Tool column and list.
    const double toolsLeft = W - ToolsWidth;
    const double listWidth = W - ToolsWidth;
    const double listHeight = H - 3520;
    app::SetLeftTwips(PanelTools, toolsLeft);
    app::SetTwips(ListView1, 0, ListTop, listWidth, listHeight);
    setHeightTwips(txtLyrics, listHeight - 330);
    setHeightTwips(PanelLyrics, listHeight);
    app::SetLeftTwips(PanelLyrics, toolsLeft);
    setHeightTwips(PanelTools, listHeight);
    app::SetTopTwips(PanleSpeedPitch, listHeight - 2505);

    // Clip panel: tall with the quick-load list when the window is high enough.
    const bool tall = H >= 11400;
    setHeightTwips(PanelClips, tall ? 3000 : 1455);
    app::SetTopTwips(PanelClips, (listHeight - 6510) / 2 + (tall ? 1800 : 2550));
    lblAny[1]->setVisible(tall);
    cboClipList->setVisible(tall);
    btnSelectClip->setVisible(tall);
    // The manual-beat panel, when shown, covers the clip panel's buttons.
    PanelManualBeat->move(PanelManualBeat->x(), PanelClips->y());

    app::SetTopTwips(PanelLoading, ListTop + (listHeight - 1575) / 2);

    // Now-playing panel: its contents stay centred.
    PanelPlaying->resize(ListView1->size());
    app::SetTwips(btnHideLyrics[19], listWidth - 305, 90, 225, 225);
    const double o = std::round((listHeight - PlayingDesignHeight) / 2);
    const double centred = (listWidth - CoverSide) / 2;
    app::SetTwips(imgStarsY, (listWidth - StarsWidth) / 2, o + 360, StarsWidth, 270);
    app::SetTwips(PanelImg, centred, o + 690, CoverSide, CoverSide);
    app::SetTwips(btnFadeNext, centred + CoverSide + 150, o + 1710, 720, 480);
    app::SetTwips(PanelShadow, centred, o + 3285, CoverSide, 495);
    const std::pair<QLabel*, double> labels[] = {{lblCurTitle, 3795}, {lblCurAlbum, 4320}, {lblCurArtist, 4680},
                                                 {lblCurYear, 5205},  {lblCurGenre, 5475}, {lblCurComment, 5760}};
    for (const auto& [label, top] : labels)
        app::SetTwips(label, 0, o + top, listWidth, 300);
    Image20->resize(ListView1->size());

    PanelTop->resize(app::Px(W), PanelTop->height());
    app::SetLeftTwips(Image17, W - 2670);
    setWidthTwips(lblCurrent, W - 6860);

    // Song panels: as many as fit, spread so that the last one ends at the list's bottom.
    const int n = std::clamp(static_cast<int>(std::floor(listHeight / PanelHeight)), 0, 7);
    const double scrollLeft = W - ToolsWidth - 240;
    app::SetTwips(VScroll1, scrollLeft, ListTop, 240, listHeight);
    VScroll1->setPageStep(n);
    const double gap = n >= 2 ? (listHeight - n * PanelHeight) / (n - 1) : 0;
    for (SongPanel* panel : SongPanels)
        panel->hide();
    VisiblePanels = n - 1;
    double t = ListTop;
    for (int i = 0; i <= VisiblePanels; ++i) {
        SongPanel* panel = SongPanels[i];
        const double next = std::round(t + PanelHeight + gap);
        panel->move(0, app::Px(t));
        // Each panel reaches down to the next, so that no dark gap opens between them.
        panel->layOut(listWidth - 240, listWidth, i < VisiblePanels ? app::Tw(app::Px(next) - app::Px(t)) : PanelHeight);
        t = next;
    }

    // A resize always shows the list as song panels, whichever style the menu holds; the data style comes
    // back when it is chosen again or when the now-playing view closes. The list view goes before the
    // redraw, which shows the panels' captions only beside a hidden list.
    const bool nowPlaying = SongPlaying == 1 && NowPlayingView == 1;
    if (!nowPlaying)
        ListView1->hide();
    if (!playingShown) {
        ListChanged = -1;
        UpdateList();
        showSongPanels();
    }
    if (nowPlaying)
        PanelPlayingView(1);
}

} // namespace player
