#pragma once
// The player window as the tag readers see it: their switches, the lyrics panel, the song panels' covers
// and the window's pictures. It owns the window's reader object (frmPlayerMain::Tags) and forwards the tag
// attribute object's events to it. GUI thread.

#include "tags/PlayerTags.h"

#include <QObject>

namespace player {

class frmPlayerMain;

class WindowTagHost : public QObject, public tags::PlayerTagHost {
    Q_OBJECT
public:
    // The window's cTags must exist already.
    explicit WindowTagHost(frmPlayerMain& window);

    tags::PlayerTags& readers() { return m_readers; }

    int BPMMode() const override;
    int DatabaseUpdating() const override;
    int NowPlayingView() const override;
    int SelectedListRow() const override;
    void ShowLyrics(const QString& lyrics) override;
    void ClearLyrics() override;
    void ShowPanelCover(int panel, const QImage& cover) override;
    void HideCoverSearch(int panel) override;
    void ClearAlbumCover() override;
    QImage CdPicture() const override;
    QImage NoCoverPicture() const override;

    // The no-cover picture, drawn once for the window.
    static QImage DrawNoCover(int side);

private:
    frmPlayerMain& m_window;
    tags::PlayerTags m_readers;
};

} // namespace player
