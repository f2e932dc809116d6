#pragma once
// The program folder and the mapping of the design's fixed Windows paths onto it.
// All functions are safe to call from any thread once the QCoreApplication exists.

#include <QString>
#include <QStringList>

namespace app {

// The per-user program folder: KORVANE_HOME when set, else the user's data folder. Created on first use.
QString AppFolder();

// A file directly in the program folder.
QString ProgramFile(const QString& name);

// Sub-folders of the program folder, created on demand.
QString TempFolder();
QString CacheFolder();
QString TmpFilesFolder();

// Where bundled assets (sounds, help pages) live in this install or build tree.
QString BundledAssetsFolder();

// Copies bundled assets into the program folder when they are missing there; originals stay put.
void SeedBundledAssets();

// Maps a fixed Windows path of the design onto this machine:
//   C:\Program Files\Korvane\<x>  -> <program folder>/<x>
//   C:\<file>                     -> <program folder>/Temp/<file>
//   C:\My Media[\<x>]             -> <music folder>[/<x>]
// Any other text is returned unchanged (with '/' separators).
QString MapFixedPath(const QString& windowsPath);

// The user's music folder, standing for "C:\My Media".
QString MyMediaFolder();

// Joins a folder and a file name that comes from outside text (tags, disc titles). Returns an empty
// string when the name would leave the folder (separators, "..", empty).
QString SafeChildPath(const QString& folder, const QString& name);

// Deletes the regular files directly in `folder` whose names end in `suffix` (any letter case; an empty
// suffix matches every file). Links, sub-folders and whatever they lead to are left alone. Returns the
// number of files deleted.
int RemoveWorkFiles(const QString& folder, const QString& suffix = QString());
// The ripped tracks in the CD work folder (TempFolder()): regular files directly in it whose extension is
// ".wav" in any letter case; links are never followed. Full paths, in name order.
QStringList WorkFolderWavs();
// Deletes the work folder's ripped tracks; returns how many went.
int RemoveWorkFolderWavs();
// Deletes one file only when it is such a ripped track (a regular .wav file directly in the work folder).
bool RemoveWorkFolderWav(const QString& path);

} // namespace app
