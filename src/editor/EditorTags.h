#pragma once
// The song information the editor carries from an opened file to what it saves: the tag-entry values
// (app/SharedState.h) and the fields of the tag component. Reads only; GUI thread.

#include <QString>

namespace editor {

// The fields of the tag component that an open fills.
struct TagComponentFields {
    QString Title;
    QString Artist;
    QString Album;
    QString Comment;
    long Year = 0;
    int Track = 0;
    int GenreIndex = 0;
    QString Genre;
};

// The editor's component (one per program, as the window's state is).
TagComponentFields& TagComponent();

// The genre names by ID3v1 number, 0 to 200; a number outside gives empty text.
QString GenreTableName(int index);

// Empties the component's album, artist, comment and title, its year and genre index, and the cover.
void ClearID();
// MP3: the tag-entry values from the file's ID3 tags.
void GetIDV2(const QString& path);
// M4A/MP4: the component and the tag-entry values from the file's metadata items.
void GetM4AID3(const QString& path);
// WMA/WAV: the component from the file's attributes, then the tag-entry values from the component.
void LoadTagsIntoEntry(const QString& path);
// The first GIF, else the first JPG, in EditorSourceFolder.
void GetCover();
// A saved MP3: title, artist, album, genre, year and comment from the tag-entry values (no track).
void SaveIDV2(const QString& path);
// A saved WMA: the component's fields with album, artist and title from the tag-entry values, and
// "WM/Year"; fields left empty are not written. One safe rewrite of the file.
void SaveWMATag(const QString& path);

} // namespace editor
