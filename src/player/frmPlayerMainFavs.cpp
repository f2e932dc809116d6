// Favourite songs on the player window: adding the song last started on a deck, and the store's files,
// read at start-up and written at shutdown.
#include "player/frmPlayerMain.h"

#include "player/Favourites.h"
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

void frmPlayerMain::SaveFavs()
{
    SaveFavourites();
}

} // namespace player
