#pragma once
// The favourite songs: the store in FavouriteCount and the six lists of PlayerState.h, and its three files
// in the program folder (Favs.lst the paths, FavsDef.lst the display lines, FavsDefTag.lst title, artist,
// album and tempo, four lines a favourite). Values are written unchanged and read back as whole lines,
// so commas, quotes and blanks survive. GUI thread; no widgets.

#include <QString>

namespace player {

QString FavsFile();       // Favs.lst
QString FavsDefFile();    // FavsDef.lst
QString FavsDefTagFile(); // FavsDefTag.lst

// The tempo as favourites keep it: plain decimal, the fraction only when there is one (127.6, 120).
QString FavouriteTempoText(float tempo);

enum class FavouriteAdd { Added, AlreadyStored };
// Adds a favourite unless its path is stored already (exact comparison; with favourites stored, an
// empty path matches the empty element 0). Nothing is written to disk.
FavouriteAdd AddFavourite(const QString& path, const QString& title, const QString& artist, const QString& album,
                          float tempo);
// Takes favourite k (from 1) out; later ones move down. Nothing for a k outside 1 to FavouriteCount.
void RemoveFavourite(int k);
// Empties the store and deletes the three files.
void ClearFavourites();

// Empties the store and reads the files: the paths, then the display lines, then the tag fields, each file only when
// the one before it exists; FavouriteCount is the count of the last file read and every list is made that long.
void LoadFavourites();
// Writes the three files. An empty store writes empty files only when favourites were removed since the
// load, so that the removal lasts; otherwise it leaves the files as they are. False when a write failed.
bool SaveFavourites();

// The line the favourites window shows for favourite k: its display line, or without one the file name
// without its extension.
QString FavouriteListLine(int k);

} // namespace player
