// Play statistics on the player window: counting deck starts, the positions and stars of the shown song
// panels and the selected song's strip on the now-playing panel, the rating range and its legends, the
// statistics menu and StatsMP3W.dat.
#include "player/window/frmPlayerMain.h"

#include "app/Twips.h"
#include "engine/Amp3dj.h"
#include "player/panels/SongPanel.h"
#include "player/playlist/PlayStats.h"
#include "player/playlist/StatsPictures.h"
#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerState.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>

namespace player {

namespace {

constexpr double StarTwips = 231; // the now-playing strip's width per star
constexpr double StarStripHeight = 195;

} // namespace

// Creates the star strips, the Ratings button and its menu; the ranges are picked there and
// handled by mnuStatsRange_Click.
void frmPlayerMain::setupStats()
{
    // The star strips stand as high as the foot of the panel allows, so that the stars can be seen.
    for (SongPanel* panel : SongPanels)
        panel->Stars->resize(panel->Stars->width(), app::Px(StarStripHeight));
    imgStarsY->setPixmap(YellowStarsPixmap(app::Px(StarTwips), imgStarsY->height()));
    // ShowStats changes the label's width but not its pixmap, so the picture has to start at the
    // left edge.
    imgStarsY->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    btnStats = MakeImage(PanelTop, QStringLiteral("btnStats"), 129, 13785, 45, 570, 225,
                         QStringLiteral(" Change or reset statstics "));
    btnStats->setCaption(QStringLiteral("Ratings"));
    mnuStatsRange = new QMenu(this);
    mnuStatsRange->setObjectName(QStringLiteral("mnuStatsRange"));
    // The range numbers do not follow the menu order: Top 20 is 2, Top 100 is 0 and Top 500 is 1.
    // They are stored in StatsRange and select both the thresholds and the legend picture.
    const struct {
        QAction** slot;
        const char* name;
        const char* text;
        int range;
    } ranges[] = {{&mnuTop20, "mnuTop20", "Star Rating Top 20", 2},
                  {&mnuStats100, "mnuStats100", "Star Rating Top 100", 0},
                  {&mnuStats500, "mnuStats500", "Star Rating Top 500", 1}};
    for (const auto& r : ranges) {
        *r.slot = mnuStatsRange->addAction(QLatin1String(r.text));
        (*r.slot)->setObjectName(QLatin1String(r.name));
        // The number is captured by value because the table is a local array that is gone when the
        // menu is used.
        connect(*r.slot, &QAction::triggered, this, [this, range = r.range] { mnuStatsRange_Click(range); });
    }
    mnuResetStats = mnuStatsRange->addAction(QStringLiteral("Reset Statistics"));
    mnuResetStats->setObjectName(QStringLiteral("mnuResetStats"));
    connect(mnuResetStats, &QAction::triggered, this, &frmPlayerMain::mnuResetStats_Click);

    connect(btnStats, &SkinImage::MouseDown, this, [this](int, int, int, int) { btnStats->setPicture(130); });
    connect(btnStats, &SkinImage::MouseUp, this, [this](int, int, int, int) { btnStats->setPicture(129); });
    connect(btnStats, &SkinImage::Click, this, [this] { mnuStatsRange->popup(QCursor::pos()); });
}

// Touches the counts only. SortedStats keeps its old ranking until SortStats runs again.
void frmPlayerMain::DoStats(const QString& path)
{
    CountPlay(PlayStats, path);
}

void frmPlayerMain::SortStats()
{
    SortedStats = RankStats(PlayStats);
}

// Ranks the counts afresh, then fills the rank labels and stars of the visible rows. While the
// now-playing panel is up, the small star strips are left as they are, but the labels and the
// strip on that panel are still brought up to date.
void frmPlayerMain::ShowStats()
{
    const bool nowPlayingUp = !PanelPlaying->isHidden();
    if (!nowPlayingUp) {
        for (SongPanel* panel : SongPanels) {
            panel->ListRanking->clear();
            panel->Stars->setPixmap(StarStripPixmap(0, panel->Stars->size()));
        }
    }
    SortStats();
    const QString selectedPath = Amp3dj1->PlayListItem(0, ListSelectedRow() - 1, Amp3dj::FieldPath);
    // The bound is inclusive, so VisiblePanels of 3 fills panels 0 to 3, and seven panels, 0 to 6,
    // are the most that can be filled.
    for (int k = 0; k <= std::min(VisiblePanels, 6); ++k) {
        SongPanel* panel = SongPanels[k];
        const QString path = Amp3dj1->PlayListItem(0, VScroll1->value() + k, Amp3dj::FieldPath);
        const SortedStat* row = FindRanked(SortedStats, path);
        // A song without a ranking is passed as position 0 and gets an empty label.
        const int stars = StarsFor(row ? row->Position : 0, StarThresholds);
        panel->ListRanking->setText(row ? row->Label : QString());
        if (!nowPlayingUp)
            panel->Stars->setPixmap(StarStripPixmap(stars, panel->Stars->size()));
        // Rows without a song give an empty path, which would otherwise match an empty selection.
        // The strip's width follows the stars: three stars make 3 * 231 = 693 twips.
        if (!path.isEmpty() && path == selectedPath)
            imgStarsY->resize(app::Px(StarTwips * stars), imgStarsY->height());
    }
    // The width may just have changed, so the strip is centred again; its height on the panel
    // stays.
    imgStarsY->move((PanelPlaying->width() - imgStarsY->width()) / 2, imgStarsY->y());
}

// Draws from the ranking as SortStats last left it, which spares the sort but does not show plays
// counted since. Unlike ShowStats it redraws the small strips whether or not the now-playing panel
// is up, and it leaves that panel's strip alone.
void frmPlayerMain::ShowStatsNoSort()
{
    for (SongPanel* panel : SongPanels) {
        panel->ListRanking->clear();
        panel->Stars->setPixmap(StarStripPixmap(0, panel->Stars->size()));
    }
    for (int k = 0; k <= std::min(VisiblePanels, 6); ++k) {
        SongPanel* panel = SongPanels[k];
        const SortedStat* row =
            FindRanked(SortedStats, Amp3dj1->PlayListItem(0, VScroll1->value() + k, Amp3dj::FieldPath));
        panel->ListRanking->setText(row ? row->Label : QString());
        panel->Stars->setPixmap(
            StarStripPixmap(StarsFor(row ? row->Position : 0, StarThresholds), panel->Stars->size()));
    }
}

// Replaces thresholds and legends together so that the legend agrees with the stars. It has to run
// after StatsRange changes and before the stars are drawn, because StarsFor is given
// StarThresholds.
void frmPlayerMain::LoadStatsRange()
{
    StarThresholds = StarThresholdsFor(StatsRange);
    for (SongPanel* panel : SongPanels)
        panel->Stats->setPixmap(LegendPixmap(StatsRange, panel->Stats->size()));
}

// Replaces the counts held in memory; the ranking is not rebuilt here.
void frmPlayerMain::LoadStats()
{
    PlayStats = ReadStatsFile(StatsFile());
}

bool frmPlayerMain::SaveStats()
{
    return WriteStatsFile(StatsFile(), PlayStats);
}

void frmPlayerMain::mnuStatsRange_Click(int range)
{
    StatsRange = range;
    LoadStatsRange();
    ShowStats();
}

// The answer is read straight after Message returns; 1 means the user declined, and other answers
// go on to the reset.
void frmPlayerMain::mnuResetStats_Click()
{
    Message(QStringLiteral("Song Rating Statistics"), QStringLiteral("Reset Song Statistics - Sure?"), 1);
    if (MessageAnswer == 1)
        return;
    // One default entry remains rather than an empty list, so code that walks PlayStats meets a
    // blank entry. The file itself changes when SaveStats next writes it.
    PlayStats = std::vector<PlayStat>(1);
    ShowStats();
}

} // namespace player
