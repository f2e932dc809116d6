/*
 * Keeps the favourites as six parallel string lists in which index k is one song and index 0 an
 * empty placeholder. Adding, removing, loading and saving all run fitLists, so that every list is
 * FavouriteCount + 1 long before its rows are changed by index or written. Additions and removals
 * stay in memory until SaveFavourites, while ClearFavourites deletes the files at once.
 * g_removedSinceLoad tells a store that was emptied on purpose from one that merely loaded empty.
 */
#include "player/playlist/Favourites.h"

#include "app/AppFolder.h"
#include "app/SettingsFile.h"
#include "player/state/PlayerState.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <array>

namespace player {

namespace {

// Set by a removal or a clear, so that an emptied store still reaches the files.
bool g_removedSinceLoad = false;

std::array<QStringList*, 6> allLists()
{
    return {&FavouritePaths, &FavouriteLabels, &FavouriteTitles, &FavouriteArtists, &FavouriteAlbums, &FavouriteTempos};
}

// Every list gets element 0 and exactly FavouriteCount favourites: missing fields are empty.
void fitLists()
{
    for (QStringList* list : allLists()) {
        if (list->isEmpty())
            list->append(QString());
        (*list)[0].clear();
        // With FavouriteCount 3, a list of two elements gets two blanks and a list of six loses
        // its last two; both end with four.
        while (list->size() < FavouriteCount + 1)
            list->append(QString());
        while (list->size() > FavouriteCount + 1)
            list->removeLast();
    }
}

void emptyStore()
{
    FavouriteCount = 0;
    for (QStringList* list : allLists())
        *list = QStringList{QString()};
}

// Lines 1 to FavouriteCount of a list.
QStringList stored(const QStringList& list)
{
    return list.mid(1, FavouriteCount);
}

} // namespace

QString FavsFile()
{
    return app::ProgramFile(QStringLiteral("Favs.lst"));
}
QString FavsDefFile()
{
    return app::ProgramFile(QStringLiteral("FavsDef.lst"));
}
QString FavsDefTagFile()
{
    return app::ProgramFile(QStringLiteral("FavsDefTag.lst"));
}

QString FavouriteTempoText(float tempo)
{
    // Seven significant digits hide the float's rounding: 127.6 is held as about 127.599998, yet
    // gives "127.6".
    return QString::number(static_cast<double>(tempo), 'g', 7);
}

FavouriteAdd AddFavourite(const QString& path, const QString& title, const QString& artist, const QString& album,
                          float tempo)
{
    fitLists();
    // The count is checked first because element 0 is an empty string: without that, an empty path
    // would count as stored in an empty store.
    if (FavouriteCount > 0 && FavouritePaths.contains(path))
        return FavouriteAdd::AlreadyStored;
    // fitLists made all lists equally long, so each append below lands at index FavouriteCount.
    ++FavouriteCount;
    FavouritePaths << path;
    FavouriteLabels << title + QStringLiteral(" - ") + artist;
    FavouriteTitles << title;
    FavouriteArtists << artist;
    FavouriteAlbums << album;
    FavouriteTempos << FavouriteTempoText(tempo);
    return FavouriteAdd::Added;
}

void RemoveFavourite(int k)
{
    fitLists();
    if (k < 1 || k > FavouriteCount)
        return;
    for (QStringList* list : allLists())
        list->removeAt(k);
    --FavouriteCount;
    g_removedSinceLoad = true;
}

void ClearFavourites()
{
    emptyStore();
    g_removedSinceLoad = true;
    for (const QString& file : {FavsFile(), FavsDefFile(), FavsDefTagFile()})
        QFile::remove(file);
}

void LoadFavourites()
{
    emptyStore();
    g_removedSinceLoad = false;
    if (!QFileInfo::exists(FavsFile()))
        return;
    const QStringList paths = app::ReadTextLines(FavsFile());
    FavouritePaths += paths;
    FavouriteCount = static_cast<int>(paths.size());
    if (QFileInfo::exists(FavsDefFile())) {
        const QStringList labels = app::ReadTextLines(FavsDefFile());
        FavouriteLabels += labels;
        FavouriteCount = static_cast<int>(labels.size());
        if (QFileInfo::exists(FavsDefTagFile())) {
            const QStringList tags = app::ReadTextLines(FavsDefTagFile());
            // Rounded up, so nine tag lines make three favourites, the third with a title only.
            FavouriteCount = static_cast<int>((tags.size() + 3) / 4);
            for (qsizetype i = 0; i < tags.size(); i += 4) {
                FavouriteTitles << tags.at(i);
                FavouriteArtists << tags.value(i + 1);
                FavouriteAlbums << tags.value(i + 2);
                FavouriteTempos << tags.value(i + 3);
            }
        }
    }
    // The files may disagree: five paths and five labels with eight tag lines leave FavouriteCount
    // at 2, and the last three paths and labels are dropped here.
    fitLists();
}

bool SaveFavourites()
{
    fitLists();
    if (FavouriteCount == 0 && !g_removedSinceLoad)
        return true;
    QStringList tags;
    for (int k = 1; k <= FavouriteCount; ++k)
        tags << FavouriteTitles.at(k) << FavouriteArtists.at(k) << FavouriteAlbums.at(k) << FavouriteTempos.at(k);
    bool ok = app::WriteTextLines(FavsFile(), stored(FavouritePaths));
    // The write stands before && so that it still runs when an earlier one failed.
    ok = app::WriteTextLines(FavsDefFile(), stored(FavouriteLabels)) && ok;
    ok = app::WriteTextLines(FavsDefTagFile(), tags) && ok;
    return ok;
}

QString FavouriteListLine(int k)
{
    const QString label = FavouriteLabels.value(k);
    return label.isEmpty() ? QFileInfo(FavouritePaths.value(k)).completeBaseName() : label;
}

} // namespace player
