// Adding songs to the play list: the two Add Songs menus with the picker, and AddFileToPlayList, which puts
// the picked files into the engine's list 0 in the order they were picked, reads their tempos in tempo
// mode, analyses songs without one on the clip player after one question, and rebuilds the list view.
// The add runs from the event loop in short slices (and waits for each analysis the same way), with the
// list commands disabled, so the window stays responsive and cmdUpdateCancel can stop it.
#include "player/window/frmPlayerMain.h"

#include "engine/Amp3dj.h"
#include "filepick/PickerState.h"
#include "filepick/frmSelectFilesNew.h"
#include "player/playlist/DefaultList.h"
#include "player/playlist/PlayListView.h"
#include "player/playlist/TempoAnalysis.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerState.h"
#include "tags/PlayerTags.h"
#include "tags/TagValues.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace player {

namespace {

constexpr int Yes = -1;
// From this many picked files on, the analysis question warns that it takes time.
constexpr int LongQuestionFiles = 51;

} // namespace

bool frmPlayerMain::ListEditBusy() const
{
    return m_add.running || ListFilling();
}

void frmPlayerMain::mnuAddSong_Click()
{
    if (ListRowCount() == 0) {
        BPMMode = 0;
        if (BeatMatchOn == 1)
            btnRound_Click(5);
    }
    addSongs();
}

void frmPlayerMain::mnuAddSongsBPM_Click()
{
    BPMMode = 1;
    addSongs();
}

void frmPlayerMain::addSongs()
{
    if (ListEditBusy())
        return;
    AnalyseBPM = 1;
    filepick::PickForPlayer = true;
    {
        frmSelectFilesNew picker(this);
        picker.exec();
    }
    filepick::PickForPlayer = false;
    RefreshForm();
    if (filepick::PickedFiles.value(0).isEmpty())
        return;
    PlayListOrdered = 0;
    ShowOrderSelectors(27);
    AddFileToPlayList(0, ListView1,
                      [this] { Thetxt[2]->setText(QString::number(ListRowCount()) + QStringLiteral(" Songs")); });
}

void frmPlayerMain::AddFileToPlayList(int list, QTreeView* view, std::function<void()> then)
{
    if (ListEditBusy())
        return;
    m_add = SongAdd{};
    m_add.running = true;
    m_add.list = list;
    m_add.view = view;
    if (then)
        m_add.then.push_back(std::move(then));
    m_add.last = std::min<int>(filepick::PickedFileLast, static_cast<int>(filepick::PickedFiles.size()) - 1);
    m_add.selectedRow = ListSelectedRow();
    // The engine's count, not the view's: a cancelled rebuild leaves the view shorter than the list.
    m_add.position = InsertPosition(filepick::AddSongsMode, Amp3dj1->PlayListCount(0), m_add.selectedRow, SongPlaying,
                                    NowPlayingIndex);
    if (SongPlaying == 1)
        RemImage = QImage();
    setCursor(Qt::BusyCursor);

    PB->setMaximum(std::max(1, m_add.last + 1));
    PB->setValue(0);
    if (FirstListLoad != 1) {
        PanelLoading->show();
        PanelLoading->raise();
        PanelLoading->repaint();
    }
    AddingSongs = Yes;
    setListCommandsEnabled(false);
    addSlice();
}

void frmPlayerMain::addSlice()
{
    if (!m_add.running || m_add.ended)
        return;
    m_add.waiting = false;
    QElapsedTimer clock;
    clock.start();
    while (m_add.next <= m_add.last) {
        if (UpdateCancelled == Yes) {
            UpdateCancelled = 0;
            break;
        }
        const QString path = filepick::PickedFiles.at(m_add.next++);
        if (!path.isEmpty())
            addFile(path);
        if (BPMAnalysis->running()) {
            // The analysis's answer carries on with the next file.
            m_add.waiting = true;
            return;
        }
        PB->setValue(m_add.next);
        if (m_add.next <= m_add.last && clock.elapsed() >= AddSliceMs) {
            tmrAdd->start();
            return;
        }
    }
    endAdd();
}

void frmPlayerMain::addFile(const QString& path)
{
    if (Amp3dj1->PlayListAdd(0, path, m_add.position) == Amp3dj::Ok) {
        if (m_add.firstPlace < 0)
            m_add.firstPlace = m_add.position;
        ++m_add.position;
    }

    // Each song's own tempo: nothing read means nothing to analyse.
    tags::PlayerTags& t = *Tags;
    tags::TagBPM.clear();
    t.SongBPM = 0;
    qint64 size = 0;
    const bool read = !m_add.declined && BPMMode == 1;
    if (read) {
        if (tags::PlayerTags::nTag(path) == QLatin1String("MP3"))
            t.GetBPM(path);
        else
            t.GetBPMOther(path);
        if (tags::TagBPM.isEmpty() || tags::TagBPM == QLatin1String(" "))
            size = QFileInfo(path).size();
    }
    const bool needed =
        read && (tags::TagBPM == QLatin1String(" ") ||
                 (tags::TagBPM.isEmpty() && size > TempoAnalysis::MinimumFileSize && CommandLineFile.isEmpty()));
    if (!needed)
        return;

    if (!m_add.asked) {
        m_add.asked = true;
        if (FirstListLoad != 1 && SkipBeatMatchPrompts == 0) {
            if (m_add.last + 1 >= LongQuestionFiles)
                Message(QStringLiteral("First time load. Analyse for beat match dance music?"),
                        QStringLiteral("This can take some time with more than 50 files."), 1);
            else
                Message(QStringLiteral("First time load"),
                        QStringLiteral("Analyse these files for beat matching dance music?"), 1);
        } else {
            MessageAnswer = 1;
        }
        RefreshForm();
        PB->repaint();
        m_add.declined = MessageAnswer == 1;
        m_add.analyse = !m_add.declined;
    }
    if (!m_add.analyse)
        return;

    lblBPMNote->show();
    BPMReady = 0;
    BPMAnalysing = 1;
    AnalyseBPM = 1;
    BPMAnalysis->start(path, [this, path](float tempo) {
        BPMReady = 1;
        Tags->SongBPM = tempo;
        // A 0 is stored too, so that the song is not analysed again.
        SaveSongTempo(path, Tags->SongBPM);
        if (m_add.waiting) {
            PB->setValue(m_add.next);
            tmrAdd->start();
        }
    });
}

void frmPlayerMain::SaveSongTempo(const QString& path, float& tempo)
{
    if (!tags::PlayerTags::SaveBPM(path, tempo))
        Message(QStringLiteral("Tempo"), QStringLiteral("Cannot save the tempo of ") + QDir::toNativeSeparators(path), 0);
}

void frmPlayerMain::endAdd()
{
    m_add.ended = true;
    InBeatOrder = Yes;
    StatsResortNeeded = Yes;
    FillListView(m_add.list, m_add.view, [this] { afterAddRebuild(); });
}

void frmPlayerMain::afterAddRebuild()
{
    PanelLoading->hide();
    if (InBeatOrder == 0 && SkipBeatMatchPrompts == 0) {
        Message(QStringLiteral("Beat Match"), QStringLiteral("Order list for beat matching?"), 1);
        if (MessageAnswer == 0) {
            ShowOrderSelectors(28);
            OrderByBPM();
        }
    }
    unsetCursor();
    SkipBeatMatchPrompts = 0;
    // The row selected before stays selected; without one, the first song added is.
    if (m_add.selectedRow > 0)
        showRow(m_add.selectedRow);
    else if (m_add.firstPlace >= 0)
        showRow(m_add.firstPlace + 1);
    lblBPMNote->hide();
    AddingSongs = 0;
    ListChanged = Yes;
    UpdateList();
    PanelLoading->hide();

    m_add.running = false;
    setListCommandsEnabled(true);
    for (auto& then : std::exchange(m_add.then, {}))
        then();
}

} // namespace player
