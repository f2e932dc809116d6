#pragma once
// The text fields of the tag object, and the frames each one comes from and goes to.

#include <QByteArray>

#include <array>

enum class ID3Field {
    Comments, Album, BeatsPerMinute, Composer, Genre, Copyright, EncodedBy, Lyricist, Title, InitialKey,
    Languages, OriginalAlbum, OriginalFileName, OriginalLyricist, OriginalArtist, OriginalReleaseYear, FileOwner,
    Artist, Band, Conductor, InterpretedBy, DiscNumber, DiscsTotal, Publisher, TrackNumber, TracksTotal,
    InternetRadioStationName, InternetRadioStationOwner, ISRC, Year, Lyrics, CopyrightInfo, AudioURL,
    AudioSourceURL, InternetRadioURL, PaymentURL, PublisherURL,
    Count
};
constexpr int kID3FieldCount = static_cast<int>(ID3Field::Count);

namespace id3 {

// How a managed frame maps onto the object.
enum class FrameKind {
    Text,           // one text field
    Comment,        // COMM/COM: only a frame without description
    Lyrics,         // USLT/ULT: only a frame without description
    Genre,          // TCON/TCO: GenreID and Genre
    Track,          // TRCK/TRK: TrackNumber and TracksTotal
    Disc,           // TPOS/TPA: DiscNumber and DiscsTotal
    Year,           // TYER/TYE, TDRC in revision 4
    OriginalYear,   // TORY/TOR, TDOR in revision 4
    CommercialList, // WCOM/WCM
    ArtistList,     // WOAR/WAR
    PictureList,    // APIC/PIC
};

struct FrameInfo {
    const char* v23; // the ID3v2.3 id; FrameIDsV23 order
    const char* v22; // the ID3v2.2 id, nullptr where there is none
    FrameKind kind;
    ID3Field field;  // for Text frames
};

// FrameIDsV23, index 0 to 37, with the ID3v2.2 id of each.
extern const std::array<FrameInfo, 38> kFrames;

// FrameIDsV22 order: the indexes into kFrames of the 33 frames that have an ID3v2.2 id.
extern const std::array<int, 33> kFrameOrderV22;

// The entry of kFrames for a frame id of 3 or 4 characters (also TDRC and TDOR), or nullptr.
const FrameInfo* FindFrame(QByteArrayView id);

// The Lyrics3 version 2 field ids: LYR, AUT, EAL, EAR, ETT.
extern const std::array<const char*, 5> kLyrics3FieldIDs;

} // namespace id3
