#pragma once
// The play list's state on the player window: the rows' paths and side columns, the flags of the list
// commands, and the two jobs that run from the event loop (a rebuild of the list view, an add of songs).
// GUI thread only.

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QObject;
class QTreeView;

namespace player {

struct ListState {
    QStringList PlayListPaths{QString()}; // entry n: the path of row n; entry 0 stays empty
    int SideFileLoaded = 0;               // -1: the side arrays hold the columns of the list about to be built
    QStringList SideTitles{QString()};    // entries from 1
    QStringList SideAlbums{QString()};
    QStringList SideArtists{QString()};
    QStringList SideTempos{QString()};
    int AddingSongs = 0;
    int UpdateCancelled = 0;
    int InBeatOrder = 0;
    int BPMAnalysing = 0;
    int ListMouseButton = 0;
    int MoveOriginRow = 0;
    int MoveFromIndex = 0;
    int AutoSelecting = 0;
    int SelectedListIndex = 0;
    QString SelectedSongPath;
    int StatsResortNeeded = 0;
    int SongStepping = 0;
    int LeavingNowPlaying = 0;
    int NowPlayingChanged = 0;
    QImage imgNoImage;    // the no-cover picture
    QImage RemImage2;     // the cover last shown on panel 3
    QImage imgAlbumCover; // the cover that the cover search handed back
    int MoveToIndex = 0;
    QString PlayListFolder;
    int AddSliceMs = 25; // longest run of adds between two passes of the event loop
    QImage imgCopy;      // the held cover that Paste writes
};

// A rebuild of the list view, run in slices (frmPlayerMain::FillListView).
struct ListFill {
    bool running = false;
    bool viewWasVisible = false;
    QTreeView* view = nullptr;
    int count = 0;
    int next = 0;
    double previousTempo = 0;
    bool fromSide = false;
    QStringList titles, albums, artists, tempos; // the side columns taken at the start
    std::vector<std::function<void()>> then;
    std::vector<std::pair<QObject*, bool>> disabled; // list commands and whether they were enabled
};

// An add of songs, run in slices (frmPlayerMain::AddFileToPlayList).
struct SongAdd {
    bool running = false;
    int list = 0;
    QTreeView* view = nullptr;
    int next = 0;          // the next PickedFiles entry
    int last = -1;         // the last PickedFiles entry
    int position = 0;      // the engine place of the next song
    int selectedRow = 0;   // the row selected when the add began
    int firstPlace = -1;   // the engine place of the first song added
    bool declined = false; // the analysis was declined for this add
    bool analyse = false;  // the analysis is on for this add
    bool asked = false;    // the question step has run
    bool waiting = false;  // an analysis is in flight and the next slice waits for its answer
    bool ended = false;    // every file is handled; the rebuild runs
    std::vector<std::function<void()>> then;
};

} // namespace player
