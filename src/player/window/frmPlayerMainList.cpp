// The play list view ListView1: its construction with the song panels, the rebuild from the engine's list 0
// (FillListView), and the list's mouse handling (select, two-click move, double click to a deck).
#include "player/window/frmPlayerMain.h"

#include "app/RuntimeText.h"
#include "app/Twips.h"
#include "engine/Amp3dj.h"
#include "player/panels/SongPanel.h"
#include "player/playlist/PlayListModel.h"
#include "player/playlist/PlayListSideFile.h"
#include "player/playlist/PlayListView.h"
#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerState.h"
#include "player/window/WindowTagHost.h"
#include "tagattr/ID3VX.h"
#include "tags/M4ATags.h"
#include "tags/PlayerTags.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace player {

namespace {

// Flags such as SideFileLoaded, UpdateCancelled and AutoSelecting hold -1 when set and are tested
// against this value. Other flags here, BPMAnalysing for one, use 1 instead, so the two kinds must
// not be mixed.
constexpr int Yes = -1;

// Hands the mouse wheel over the song panels to the panels' scroll bar, which scrolls the list as its own
// wheel does.
class WheelToScrollBar : public QObject {
public:
    // The bar is also the parent, so the filter is deleted together with the bar it sends to and
    // m_bar cannot outlive its target.
    explicit WheelToScrollBar(QScrollBar* bar) : QObject(bar), m_bar(bar) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Other events go on to the panel untouched, which keeps its clicks and double clicks
        // working.
        if (event->type() != QEvent::Wheel)
            return false;
        // sendEvent delivers at once and leaves the event with its owner, so nothing has to be
        // copied or deleted here. Returning true afterwards keeps the panel from handling the same
        // wheel turn again.
        QCoreApplication::sendEvent(m_bar, event);
        return true;
    }

private:
    QScrollBar* m_bar;
};

// The file name without its extension.
QString withoutExtension(const QString& fileName)
{
    // The last dot counts, and a dot at position 0 is part of the name: "a.b.mp3" gives "a.b",
    // while ".mp3" and a name without a dot stay whole.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

} // namespace

// Creates the widgets and timers but connects none of the list's signals; setupSongViews does that
// and needs ListView1, VScroll1, the panels and both timers to exist. The model has to be set
// before columns are hidden, because the header has no sections without one.
void frmPlayerMain::buildListArea()
{
    QWidget* c = centralWidget();
    ListView1 = new PlayListView(c);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListModel = new PlayListModel(ListView1);
    ListView1->setModel(ListModel);
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAlternatingRowColors(true);
    // One row at a time: ListSelectedRow reports the current row alone, and the click and move
    // handling is built on that single number.
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->setSectionsMovable(false);
    ListView1->setColumnHidden(PlayListModel::ColIndex, true);
    ListView1->setColumnHidden(PlayListModel::ColOrder, true);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    ListView1->setFont(font);
    app::SetTwips(ListView1, 0, 1230, 9540, 6615);
    ListView1->hide();

    // The panels take the same area as the list, starting at 1230 twips from the top. Panel 0 is
    // the topmost and its index is what the click handlers add to the scroll position to find the
    // song.
    for (int i = 0; i < 7; ++i) {
        SongPanels[i] = new SongPanel(c, i);
        // The offset is summed in twips and converted to pixels once, so rounding does not add up
        // from panel to panel.
        SongPanels[i]->move(0, app::Px(1230 + i * SongPanel::Height));
    }

    VScroll1 = new QScrollBar(Qt::Vertical, c);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    // An empty range until there are rows to scroll. ListView1_Click raises the maximum itself
    // when it has to go further down.
    VScroll1->setRange(0, 0);
    // The bar covers the right edge of the list area: 9300 + 240 = 9540, the width given to
    // ListView1.
    app::SetTwips(VScroll1, 9300, 1230, 240, 6615);
    // One filter object serves all the panels, since it ignores which of them the event came from.
    auto* wheel = new WheelToScrollBar(VScroll1);
    for (SongPanel* panel : SongPanels)
        panel->installEventFilter(wheel);

    buildNowPlaying();

    // Stays hidden until fillSlice runs out of time with rows left, so a short rebuild does not
    // make it flash.
    PanelLoading = MakePanel(c, QStringLiteral("PanelLoading"), PanelLook::Raised, 2145, 3615, 4965, 2010);
    Label8 = MakeLabel(PanelLoading, QStringLiteral("Label8"), QStringLiteral("Updating..."), LabelRole::Title, 240,
                       300, 4400, 360);
    PB = new QProgressBar(PanelLoading);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setTextVisible(false);
    app::SetTwips(PB, 240, 900, 4485, 300);
    cmdUpdateCancel = MakeImage(PanelLoading, QStringLiteral("cmdUpdateCancel"), 129, 3405, 1425, 1320, 390,
                                QStringLiteral(" Cancel "));
    cmdUpdateCancel->setCaption(QStringLiteral("Cancel"));
    PanelLoading->hide();

    tmrUpFlag = new QTimer(this);
    tmrUpFlag->setObjectName(QStringLiteral("tmrUpFlag"));
    tmrUpFlag->setInterval(350);
    tmrFill = new QTimer(this);
    // Single shot with no delay: the timer fires once the event loop has dealt with what is
    // waiting. fillSlice starts it again for as long as rows remain, which lets painting and the
    // Cancel button get their turn.
    tmrFill->setSingleShot(true);
    tmrFill->setInterval(0);
}

// Runs after buildListArea, whose widgets it connects, and after PanelTop and btnFadePrev exist.
// It also sets Tags, which fillRow and LyricsOn use without a null check, so no rebuild may start
// before this.
void frmPlayerMain::setupSongViews()
{
    cTags = new tagattr::ID3VX(this);
    m_tagHost = new WindowTagHost(*this);
    // Tags points into m_tagHost and does not own the readers; the host has to stay alive as long
    // as Tags is used.
    Tags = &m_tagHost->readers();
    imgNoImage = WindowTagHost::DrawNoCover(200);
    for (SongPanel* panel : SongPanels)
        panel->setCover(imgNoImage);
    btnFadePrev->hide();

    // The top bar's lower strip holds the view switches: the list style pop-up at its left, the now-playing
    // and lyrics switches at its right.
    btnListStyle =
        MakeImage(PanelTop, QStringLiteral("btnListStyle"), 129, 135, 915, 1200, 270, QStringLiteral(" List Style "));
    btnNowPlaying = MakeImage(PanelTop, QStringLiteral("btnNowPlaying"), 18, 11505, 915, 345, 240,
                              QStringLiteral(" Show when song plays "));
    lblNowPlaying = MakeTextLabel(PanelTop, QStringLiteral("lblNowPlaying"), QStringLiteral("Now Playing"),
                                  QColor(128, 128, 128), 10, false, 11910, 930, 1500, 195);
    btnShowLyrics = MakeImage(PanelTop, QStringLiteral("btnShowLyrics"), 17, 13545, 915, 345, 240,
                              QStringLiteral(" Show / Hide Lyrics "));
    lblShowLyrics = MakeTextLabel(PanelTop, QStringLiteral("lblShowLyrics"), QStringLiteral("Lyrics On"),
                                  QColor(128, 128, 128), 10, false, 13950, 930, 885, 195);
    btnListStyle->setCaption(QStringLiteral("List Style"));
    mnuListStyle = new QMenu(this);
    mnuListStyle->setObjectName(QStringLiteral("mnuListStyle"));
    mnuData = mnuListStyle->addAction(QStringLiteral("Data"));
    mnuData->setObjectName(QStringLiteral("mnuData"));
    mnuGraphical = mnuListStyle->addAction(QStringLiteral("Graphical"));
    mnuGraphical->setObjectName(QStringLiteral("mnuGraphical"));
    // The pressed picture shows while the button is held; releasing it brings the normal one back
    // and opens the menu just below the button. popup returns at once, so the choice arrives later
    // through the triggered signals.
    connect(btnListStyle, &SkinImage::MouseDown, this, [this](int, int, int, int) { btnListStyle->setPicture(130); });
    connect(btnListStyle, &SkinImage::MouseUp, this, [this](int, int, int, int) {
        btnListStyle->setPicture(129);
        mnuListStyle->popup(btnListStyle->mapToGlobal(QPoint(0, btnListStyle->height())));
    });
    connect(mnuData, &QAction::triggered, this, &frmPlayerMain::mnuData_Click);
    connect(mnuGraphical, &QAction::triggered, this, &frmPlayerMain::mnuGraphical_Click);

    connect(ListView1, &PlayListView::MouseDown, this, &frmPlayerMain::ListView1_MouseDown);
    connect(ListView1, &PlayListView::Click, this, &frmPlayerMain::ListView1_Click);
    connect(ListView1, &PlayListView::DblClick, this, &frmPlayerMain::ListView1_DblClick);
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmPlayerMain::VScroll1_Change);
    connect(tmrUpFlag, &QTimer::timeout, this, &frmPlayerMain::tmrUpFlag_Timer);
    connect(tmrFill, &QTimer::timeout, this, &frmPlayerMain::fillSlice);
    connect(cmdUpdateCancel, &SkinImage::Click, this, &frmPlayerMain::cmdUpdateCancel_Click);
    for (SongPanel* panel : SongPanels) {
        // Copied into the lambdas by value, so each panel keeps its own number after the loop has
        // moved on.
        const int index = panel->index();
        // A click on the label also drops the selection in the CD list before choosing the song; a
        // click on the background leaves the CD selection as it is.
        connect(panel, &SongPanel::LabelClick, this, [this, index] {
            lstCD->setCurrentRow(-1);
            CDTrackSelected = 0;
            SelectSong(index);
        });
        connect(panel, &SongPanel::BackClick, this, [this, index] { SelectSong(index); });
        // An empty panel below the last song puts nothing on a deck: the list's selected row is another song.
        const auto putToDeck = [this, index] {
            // Scroll position plus panel index is the row counted from 0. With 5 songs and the bar
            // at 0, panel 4 passes (4 < 5) and panel 5 does not.
            if (VScroll1->value() + index < ListRowCount())
                PutToDeck();
        };
        connect(panel, &SongPanel::LabelDblClick, this, putToDeck);
        connect(panel, &SongPanel::BackDblClick, this, putToDeck);
    }
    connect(btnNowPlaying, &SkinImage::Click, this, &frmPlayerMain::btnNowPlaying_Click);
    connect(btnShowLyrics, &SkinImage::Click, this, &frmPlayerMain::btnShowLyrics_Click);
}

// ---- Rebuild ----

void frmPlayerMain::FillListView(int list, QTreeView* view, std::function<void()> then)
{
    // Queued before the running check, so a call made during a rebuild adds its callback to those
    // already waiting. The reading starts over, and endFill runs them all once the last restart is
    // finished.
    if (then)
        m_fill.then.push_back(std::move(then));
    // Done for the first call alone. A restart would find the view already hidden and would record
    // that as its state, and it would switch the commands off a second time with a single endFill
    // to undo it.
    if (!m_fill.running) {
        m_fill.viewWasVisible = !view->isHidden();
        m_fill.running = true;
        setListCommandsEnabled(false);
    }
    m_fill.view = view;
    view->hide();

    // The engine's list as it stands now, and the side file's columns for it.
    m_fill.count = std::max(0, Amp3dj1->PlayListCount(list));
    m_fill.next = 0;
    m_fill.previousTempo = 0;
    m_fill.fromSide = SideFileLoaded == Yes;
    // The side columns are moved out, so they serve this rebuild and the shared lists fall back to
    // one blank entry. That entry fills index 0, because these lists count songs from 1.
    m_fill.titles = std::exchange(SideTitles, QStringList{QString()});
    m_fill.albums = std::exchange(SideAlbums, QStringList{QString()});
    m_fill.artists = std::exchange(SideArtists, QStringList{QString()});
    m_fill.tempos = std::exchange(SideTempos, QStringList{QString()});
    BPMAnalysing = 1;
    // The rows are set up before any tag is read; fillRow and keepSideRows then write their texts
    // by row number.
    ListModel->resetRows(m_fill.count);
    // Entry 0 is a blank here too: the path of row i stands at i + 1, which is where fillRow looks
    // it up.
    PlayListPaths = QStringList{QString()};
    for (int i = 0; i < m_fill.count; ++i)
        PlayListPaths.append(Amp3dj1->PlayListItem(0, i, Amp3dj::FieldPath));
    // At least 1, because a QProgressBar whose minimum and maximum are both 0 shows a busy
    // animation instead of progress.
    PB->setMaximum(std::max(1, m_fill.count));
    PB->setValue(0);
    Label8->setText(QStringLiteral("Reading Tag Info"));
    // Drops a slice still waiting from a rebuild that this call replaces, so that two chains of
    // slices do not run side by side.
    tmrFill->stop();
    // The first slice runs directly. A list that fits into it is finished, callbacks included,
    // before FillListView returns; a longer one goes on from tmrFill, so work that needs the full
    // list belongs in the callback.
    fillSlice();
}

void frmPlayerMain::fillSlice()
{
    // Started anew for each slice. The time is checked after a row, so one slow file can overrun
    // FillSliceMs, but at least one row gets done per slice.
    QElapsedTimer clock;
    clock.start();
    while (m_fill.next < m_fill.count) {
        // Tested before each row and cleared here, so that the next rebuild does not stop at once.
        // The loop is left through break, so a cancelled rebuild still goes through endFill.
        if (UpdateCancelled == Yes) {
            UpdateCancelled = 0;
            keepSideRows();
            break;
        }
        fillRow(m_fill.next++);
        PB->setValue(m_fill.next - 1);
        // With no rows left the time does not matter: the loop ends and endFill follows in the
        // same call rather than after another timer round.
        if (m_fill.next < m_fill.count && clock.elapsed() >= FillSliceMs) {
            // More to read: show the progress and let the event loop run before the next slice.
            if (FirstListLoad != 1 || AddingSongs == 0) {
                PanelLoading->show();
                PanelLoading->raise();
            }
            tmrFill->start();
            return;
        }
    }
    endFill();
}

// Fills the shared Read fields of Tags, picking the reader by the type nTag gives for the path.
// Callers must take the results before the next song is read, as that overwrites them.
void frmPlayerMain::readListTags(const QString& path)
{
    tags::PlayerTags& t = *Tags;
    const QString type = tags::PlayerTags::nTag(path);
    // Cleared first, because an empty title is the sign below that no reader succeeded; the
    // previous song's title would hide that.
    t.ReadTitle.clear();
    if (type == QLatin1String("MP3"))
        t.GetBPM(path);
    else if (tags::IsMp4Type(type))
        t.GetM4ABasic(path);
    else if (type == QLatin1String("WMA"))
        t.GetWMABasicTag(path);
    // Catches two cases: a type with no reader above, and a reader that ran but found no title.
    if (t.ReadTitle.isEmpty())
        t.GetOthersTag(path);
}

// Returns the tempo and leaves the texts in Tags. Outside tempo mode the result is 0, whatever the
// song has stored.
double frmPlayerMain::readSongRow(const QString& path)
{
    tags::PlayerTags& t = *Tags;
    readListTags(path);
    if (BPMMode != 1)
        return 0;
    // MP3 and M4A readers take the tempo themselves; the others keep it in the tempo cache.
    const QString type = tags::PlayerTags::nTag(path);
    if (type != QLatin1String("MP3") && !tags::IsMp4Type(type))
        t.GetBPMOther(path);
    return t.SongBPM;
}

// Fills one row, counted from 0, from the side file if it has a line for it and otherwise from the
// song's tags. The texts pass through the Read fields of Tags in both cases, so the fallbacks
// below are shared.
void frmPlayerMain::fillRow(int i)
{
    tags::PlayerTags& t = *Tags;
    const QString path = PlayListPaths.value(i + 1);
    double tempo = 0;
    // The side row serves whatever its title; an empty title is filled in below like a song's.
    if (m_fill.fromSide && HasSideRow(m_fill.titles, m_fill.albums, m_fill.artists, m_fill.tempos, i + 1)) {
        // Outside tempo mode the side tempo is not used and the row gets 0, as a row read from
        // tags does.
        if (BPMMode == 1)
            tempo = SideTempo(m_fill.tempos.value(i + 1));
        // A side file written outside tempo mode holds 000 for every song: the song's own stored tempo
        // (its tag, or the tempo cache) is shown instead.
        if (BPMMode == 1 && tempo <= 0)
            tempo = readSongRow(path);
        // These must follow readSongRow, which overwrites the same fields with the song's own
        // tags; the side file's texts are the ones to show.
        t.ReadTitle = m_fill.titles.value(i + 1);
        t.ReadAlbum = m_fill.albums.value(i + 1);
        t.ReadArtist = m_fill.artists.value(i + 1);
    } else {
        tempo = readSongRow(path);
    }

    // The list counts as in beat order while whole tempos do not rise. 128.9 after 128.2 compares
    // 128 with 128 and passes; 129 after 128 clears the flag. A previous tempo of 0 is skipped, so
    // a row after a song without tempo is not judged.
    if (m_fill.previousTempo > 0 && std::trunc(tempo) > std::trunc(m_fill.previousTempo))
        InBeatOrder = 0;
    m_fill.previousTempo = tempo;

    // The title falls back in steps: the side file or tag, then the engine's title field, then the
    // file name without extension.
    QString title = t.ReadTitle;
    if (title.isEmpty())
        title = Amp3dj1->PlayListItem(0, i, Amp3dj::FieldTitle);
    if (title.isEmpty())
        title = withoutExtension(Amp3dj1->PlayListItem(0, i, Amp3dj::FieldFileName));
    const QString noTag = QStringLiteral("No ID Tag");
    if (t.ReadAlbum.isEmpty())
        t.ReadAlbum = noTag;
    if (t.ReadArtist.isEmpty())
        t.ReadArtist = noTag;
    // The tempo is cut, not rounded, so 127.9 goes into the column as 127. The comparison for the
    // beat order uses the same cut value.
    ListModel->setTexts(i, title, t.ReadAlbum, t.ReadArtist, app::FormatDigits(std::trunc(tempo), 3));
}

void frmPlayerMain::keepSideRows()
{
    // A cancelled rebuild reads no more songs, but the rows it did not reach keep the columns they came
    // with, as stored, so that the next save writes them back instead of blank lines.
    if (!m_fill.fromSide)
        return;
    // Starts at the first row fillRow has not done. Cancelled with next at 40 of 100, rows 40 to
    // 99 take side entries 41 to 100.
    for (int i = m_fill.next; i < m_fill.count; ++i) {
        const int n = i + 1;
        // The check has to come first, because at() needs an index within the list; value() gives
        // an empty string where a column is shorter.
        if (HasSideRow(m_fill.titles, m_fill.albums, m_fill.artists, m_fill.tempos, n))
            ListModel->setTexts(i, m_fill.titles.at(n), m_fill.albums.value(n), m_fill.artists.value(n),
                                m_fill.tempos.value(n));
    }
}

// Closes a rebuild, finished or cancelled. The state is reset, the view and commands come back,
// and the callbacks run last, so that they find everything usable and may start a new rebuild
// themselves.
void frmPlayerMain::endFill()
{
    PanelLoading->hide();
    Label8->setText(QStringLiteral("Updating"));
    BPMAnalysing = 0;
    AnalyseBPM = 0;
    m_fill.previousTempo = 0;
    m_fill.titles = m_fill.albums = m_fill.artists = m_fill.tempos = QStringList();
    m_fill.running = false;
    // Restores what the first FillListView call found: a list hidden behind the song panels stays
    // hidden.
    if (m_fill.viewWasVisible)
        m_fill.view->show();
    setListCommandsEnabled(true);
    // While songs are being added this step is left out, and neither the changed mark nor
    // UpdateList comes from here.
    if (AddingSongs == 0) {
        ListChanged = -1;
        UpdateList();
    }
    // The callbacks are taken out of m_fill before they run. One that calls FillListView adds to a
    // fresh queue instead of changing the one being walked through.
    for (auto& then : std::exchange(m_fill.then, {}))
        then();
}

void frmPlayerMain::setListCommandsEnabled(bool enabled)
{
    // Calls nest (a rebuild inside an add): the commands come back when the outermost caller is done.
    if (!enabled) {
        // The counter is raised on every disabling call, but only the call that finds it at 0
        // records states. A nested one would record everything as disabled and lose the real
        // states.
        if (m_listCommandsOff++ > 0)
            return;
        // The commands that change the list; each gets back its own state at the end.
        QList<QObject*> commands{btnRound[3], btnRound[4], btnClearPlayList, btnRemoveSelected};
        for (SkinImage* selector : std::as_const(imgARR))
            commands << selector;
        // Quit stays usable during a long rebuild, and separators have no state worth keeping.
        for (QAction* action : mnuFile->actions()) {
            if (action != mnuQuit && !action->isSeparator())
                commands << action;
        }
        m_fill.disabled.clear();
        for (QObject* command : commands) {
            // Buttons and menu actions share no base class with setEnabled, so they are held as
            // QObject and told apart by cast, here and when restoring.
            if (auto* widget = qobject_cast<QWidget*>(command)) {
                m_fill.disabled.emplace_back(widget, widget->isEnabled());
                widget->setEnabled(false);
            } else if (auto* action = qobject_cast<QAction*>(command)) {
                m_fill.disabled.emplace_back(action, action->isEnabled());
                action->setEnabled(false);
            }
        }
        return;
    }
    // An add that contains a rebuild counts 1, 2, then 1 when the rebuild ends, which returns
    // here, and 0 when the add ends, which restores. A surplus enabling call is ignored, so the
    // counter does not go below 0.
    if (m_listCommandsOff == 0 || --m_listCommandsOff > 0)
        return;
    // Each command gets back its recorded state, so one that was disabled before stays so. A state
    // set on it in the meantime is overwritten.
    for (const auto& [command, wasEnabled] : std::exchange(m_fill.disabled, {})) {
        if (auto* widget = qobject_cast<QWidget*>(command))
            widget->setEnabled(wasEnabled);
        else if (auto* action = qobject_cast<QAction*>(command))
            action->setEnabled(wasEnabled);
    }
}

// ---- Rows ----

int frmPlayerMain::ListRowCount() const
{
    return ListModel->rowCount();
}

// Rows count from 1 here, to match ListSelectedRow; the model counts from 0.
QString frmPlayerMain::ListSubItem(int row, int column) const
{
    return ListModel->cell(row - 1, column);
}

// Returns 0 when no row is current, so callers can test for s <= 0.
int frmPlayerMain::ListSelectedRow() const
{
    const QModelIndex current = ListView1->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

// Accepts both kinds of slash and keeps the last one: "Music/a.mp3" gives "Music/". A bare file
// name gives an empty string.
QString frmPlayerMain::GetPath(const QString& path)
{
    const qsizetype at = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return at < 0 ? QString() : path.left(at + 1);
}

// ---- Mouse ----

void frmPlayerMain::ListView1_MouseDown(int Button, int, int, int)
{
    // Kept for ListView1_Click, whose signal does not carry the button. The press has to arrive
    // before the click for this to work.
    ListMouseButton = Button;
}

void frmPlayerMain::ListView1_Click()
{
    // Swallows one click that follows a selection made by the program; the flag is used up by it.
    if (AutoSelecting == Yes) {
        AutoSelecting = 0;
        return;
    }
    const int count = ListRowCount();
    const int s = ListSelectedRow();
    if (count <= 0 || s <= 0)
        return;
    lstCD->setCurrentRow(-1);
    CDTrackSelected = 0;

    // The panel (from 1) that shows row s; scroll so that it stands in the last panel when out of view.
    const int V = VisiblePanels;
    int p = 0;
    // A row near the top scrolls the panels to the start, where row and panel number agree.
    if (s <= V) {
        VScroll1->setValue(0);
        p = s;
    } else {
        // With t rows scrolled away, panel p shows row t + p. VisiblePanels is one less than the
        // panels counted here: with V = 6 and t = 10, row 14 is in panel 4, and row 30 scrolls to
        // 23 and lands in panel 7.
        const int t = VScroll1->value();
        if (s - t > 0 && s - t <= V + 1) {
            p = s - t;
        } else {
            // The maximum is raised before the value is set, as a scroll bar cuts a value down to
            // its range and the row would then miss the last panel.
            VScroll1->setMaximum(std::max(VScroll1->maximum(), s - V - 1));
            VScroll1->setValue(s - V - 1);
            p = V + 1;
        }
    }

    // 0 means that no press was recorded, and it is treated as a left click. Either one also gives
    // up a move that was waiting for its second click.
    if (ListMouseButton == 0 || ListMouseButton == 1) {
        ListMouseButton = 0;
        m_movePending = false;
        ListView1->unsetCursor();
        SelectSong(p - 1);
        // Remembered so that a right click, which moves the list's selection too, can put it back.
        MoveOriginRow = s;
        return;
    }
    if (ListMouseButton != 2)
        return;
    ListMouseButton = 0;
    // The first right click picks the song to move, storing its row from 0, and returns the
    // selection to the row last chosen by a left click. The busy cursor shows that a target is
    // awaited. During a rebuild the second click does nothing and the move stays pending.
    if (!m_movePending) {
        m_movePending = true;
        ListView1->setCursor(Qt::BusyCursor);
        MoveFromIndex = s - 1;
        ListView1->selectRow(MoveOriginRow);
    } else if (!ListFilling()) {
        // The song of the first right click goes to the place of the row just right-clicked.
        ListView1->unsetCursor();
        DoMove();
        m_movePending = false;
    }
}

void frmPlayerMain::ListView1_DblClick()
{
    PutToDeck();
}

} // namespace player
