// Favourite songs on the player window: adding the song last started on a deck, the favourites window,
// and the store's files, read at start-up and written at shutdown.
#include "player/window/frmPlayerMain.h"

#include "player/playlist/Favourites.h"
#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/window/frmLast40.h"
#include "tags/PlayerTags.h"

#include <QImage>

namespace player {

namespace {

// A host for reading one song's tags aside: it shows nothing and touches none of the window's fields.
class QuietTagHost : public tags::PlayerTagHost {
public:
    int BPMMode() const override { return 1; }
    int DatabaseUpdating() const override { return 0; }
    int NowPlayingView() const override { return 0; }
    int SelectedListRow() const override { return 0; }
    void ShowLyrics(const QString&) override {}
    void ClearLyrics() override {}
    void ShowPanelCover(int, const QImage&) override {}
    void HideCoverSearch(int) override {}
    void ClearAlbumCover() override {}
    QImage CdPicture() const override { return {}; }
    QImage NoCoverPicture() const override { return {}; }
};

} // namespace

void frmPlayerMain::setupFavourites()
{
    // Beside the toolbar: a heart, pressed while the mouse is down on it.
    btnOrderBPM =
        MakeImage(PanelTop, QStringLiteral("btnOrderBPM"), 11, 10935, 60, 525, 525, QStringLiteral(" Favourites "));
    connect(btnOrderBPM, &SkinImage::MouseDown, this, [this](int, int, int, int) { btnOrderBPM->setPicture(12); });
    connect(btnOrderBPM, &SkinImage::MouseUp, this, [this](int, int, int, int) { btnOrderBPM->setPicture(11); });
    connect(btnOrderBPM, &SkinImage::Click, this, &frmPlayerMain::btnOrderBPM_Click);
}

void frmPlayerMain::btnOrderBPM_Click()
{
    frmLast40 favourites(*this);
    favourites.exec();
}

void frmPlayerMain::UpdateFavs(const QString& path)
{
    // The fields come from the song itself, not from whichever song the window read last.
    QuietTagHost host;
    tags::PlayerTags song(host);
    song.GetSongTags(path);
    if (tags::PlayerTags::nTag(path) != QLatin1String("MP3") && song.SongBPM == 0)
        song.GetBPMOther(path);

    const FavouriteAdd added = AddFavourite(path, song.ReadTitle, song.ReadArtist, song.ReadAlbum, song.SongBPM);
    Message(QStringLiteral("Favourites"),
            added == FavouriteAdd::Added ? QStringLiteral("Song added to favourites")
                                         : QStringLiteral("Song already in favourites"),
            0);
}

void frmPlayerMain::LoadFavs()
{
    LoadFavourites();
}

bool frmPlayerMain::SaveFavs()
{
    return SaveFavourites();
}

} // namespace player
