/*
 * Answers the readers' questions from plain members that a test sets beforehand, and keeps what
 * they ask to show in lists and a counter that it checks afterwards. No display call changes an
 * answer, so a test can switch a member between two reads. The recordings add up over the reads
 * made with one object.
 */
#pragma once
// A player window stand-in for the tag readers: answers the switches and records what was shown.

#include "tags/PlayerTags.h"

#include <QList>
#include <QPair>

struct PlayerHost : tags::PlayerTagHost {
    int bpmMode = 0;
    int databaseUpdating = 0;
    int nowPlayingView = 0;
    int selectedRow = 0;
    QStringList lyricsShown; // "" for a ClearLyrics
    QList<QPair<int, QImage>> panelCovers;
    QList<int> coverSearchHidden;
    int albumCoverClears = 0;
    QImage cd = Solid(Qt::black);
    QImage noCover = Solid(Qt::gray);

    // The two stock pictures differ only in colour, which is enough to tell by comparison which
    // one a reader chose.
    static QImage Solid(QColor color)
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(color);
        return image;
    }

    int BPMMode() const override { return bpmMode; }
    int DatabaseUpdating() const override { return databaseUpdating; }
    int NowPlayingView() const override { return nowPlayingView; }
    int SelectedListRow() const override { return selectedRow; }
    void ShowLyrics(const QString& lyrics) override { lyricsShown << lyrics; }
    void ClearLyrics() override { lyricsShown << QString(); }
    void ShowPanelCover(int panel, const QImage& cover) override { panelCovers.append({panel, cover}); }
    void HideCoverSearch(int panel) override { coverSearchHidden << panel; }
    void ClearAlbumCover() override { ++albumCoverClears; }
    QImage CdPicture() const override { return cd; }
    QImage NoCoverPicture() const override { return noCover; }
};
