#pragma once
// What the song panels' cover commands write into song files through the tag attribute component: a
// pasted cover as the picture attribute "WM/Picture" (JPEG), and the album and artist that a cover
// search was made with. Only MP3 and WMA songs are written. GUI thread; no widgets.

#include <QImage>
#include <QString>

namespace tagattr {
class ID3VX;
}

namespace player {

// Types (nTag of the path) that take a pasted cover: "MP3" and "WMA".
bool CanPasteCover(const QString& type);

// Writes the picture into the song as its cover, handed to the component as a JPEG file in the program
// folder's Temp folder that is removed afterwards. False, with the song untouched, when the type takes no
// cover, the picture is empty or cannot be made a JPEG, or the component refuses.
bool PasteCoverInto(tagattr::ID3VX& cTags, const QString& songPath, const QImage& cover);

// A caption that stands for no value: empty, a single blank, or the list's "No ID Tag".
bool IsPlaceholderCaption(const QString& caption);

// Writes album ("WM/AlbumTitle") and artist ("Author") into an MP3 or WMA song, each only when it is a
// real value that differs from the one the song holds. Returns how many were written.
int WriteAlbumAndArtist(tagattr::ID3VX& cTags, const QString& songPath, const QString& album, const QString& artist);

// The cover search's placeholder for a panel's title: the title reduced to a plain file name with ".mp3"
// added, in `folder`; empty when nothing of the title is left or the name would leave the folder.
QString CoverSearchPlaceholder(const QString& folder, const QString& title);

} // namespace player
