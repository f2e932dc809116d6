#pragma once
// The program-wide tag object that carries one file's tag fields between the readers, the tag entry
// dialog, the encoders and the writers. A field keeps its value until something sets it again.
// MP3, MP2 and MP1 files go through the program's own ID3 tag object; the other formats that carry a tag
// (WMA/ASF, Ogg Vorbis and Opus, FLAC, MP4/M4A, APE, WavPack, Musepack, WAV, AIFF) through TagLib. Files
// of any other kind (raw PCM, G.72x, VOX...) have no tag: they are neither read nor written.
// GUI thread only.

#include <QString>

namespace id3component {

class ID3TagComponent {
public:
    static constexpr int NoGenre = 255;

    QString Title;
    QString Artist;
    QString Album;
    QString Comment;
    QString Genre; // the genre's name
    qint32 Year = 0;
    qint16 Track = 0;
    qint16 GenreIndex = NoGenre;
    // Set by every load of the converter window; nothing reads it back.
    bool StartupSwitch = false;

    // Reads the file's tag into the fields. A file without a tag, of a kind without one, or that cannot
    // be read leaves the fields as they were. True when a tag was read.
    bool LoadTags(const QString& path);
    // Writes the fields into the file's tag, replacing the file whole or not at all; a year or track of 0
    // writes none. False, and the file untouched, for a kind that carries no tag or a failed write.
    bool SaveTags(const QString& path);
    // Empties every field, so that the next file's reading cannot inherit the last one's values.
    void Reset();

    // True for a file whose kind (by its extension) carries a tag this object reads and writes.
    static bool CarriesTags(const QString& path);
};

// The one instance, made on first use.
ID3TagComponent& TagComponent();

} // namespace id3component
