#pragma once
// The song information the editor carries from an opened file to what it saves: the tag-entry values
// (app/SharedState.h) and the program-wide tag component (id3component). Genre numbers are named by
// the converter's genre table. GUI thread.

#include <QString>

namespace editor {

// Empties the component's album, artist, comment and title, its year and genre index, and the cover.
void ClearID();
// MP3: the tag-entry values from the file's ID3 tags.
void GetIDV2(const QString& path);
// M4A/MP4: the component and the tag-entry values from the file's metadata items.
void GetM4AID3(const QString& path);
// WMA/WAV: the component from the file's tag, then the tag-entry values from the component.
void LoadTagsIntoEntry(const QString& path);
// The first GIF, else the first JPG, in EditorSourceFolder.
void GetCover();
// A saved MP3: title, artist, album, genre, year and comment from the tag-entry values (no track).
void SaveIDV2(const QString& path);
// A saved WMA: the component's fields with album, artist and title from the tag-entry values, then
// "WM/Year" from the tag entry.
void SaveWMATag(const QString& path);

} // namespace editor
