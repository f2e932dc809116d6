#pragma once
// Attributes of MP3 files through the program's ID3 tag object. ID3v2 frames stand for the attribute
// names of WMA files: TIT2 "Title", TPE1 "Author", TALB "WM/AlbumTitle", TYER/TDRC "WM/Year", TCON
// "WM/Genre", TRCK "WM/TrackNumber", USLT "WM/Lyrics", COMM "Description", TCOP "Copyright", TCOM
// "WM/Composer", TOPE "WM/OriginalArtist", TENC "WM/EncodedBy", TBPM "WM/BeatsPerMinute" and more,
// in that order when set, then one "WM/Picture" per APIC frame. A write keeps every frame it does not
// touch and the tag's revision.

#include "tagattr/TagAttribute.h"

namespace tagattr {

class Mp3Attributes : public AttributeBackend {
public:
    // True for a name ending in .mp3 or .mp2, whatever its case.
    static bool IsMp3(const QString& path);

    // A "WM/Genre" written as the text itself, never as a genre number (the batch editor's rule); off,
    // a name of the genre table is stored as its number.
    bool GenreAsText = false;

    std::unique_ptr<AttributeSession> Open(const QString& path) override;
};

} // namespace tagattr
