/*
 * Ties frame ids of the ID3v2 revisions to the program's fields and to the kind of handling each
 * frame needs. FindFrame looks an id up in one table that serves both three-character and
 * four-character ids, and the revision 2 order refers to that table by position. Moving a row
 * therefore means adjusting the order list and the fixed indexes in FindFrame.
 */
#include "tags/ID3Field.h"

#include <cstring>

namespace id3 {

using F = ID3Field;
using K = FrameKind;

// A null second id means the frame has no revision 2 form; those rows (17, 25, 26, 35 and 36) are
// left out of kFrameOrderV22. F::Count stands in rows whose kind is a list, as they belong to no
// single field.
const std::array<FrameInfo, 38> kFrames = {{
    {"APIC", "PIC", K::PictureList, F::Count},
    {"COMM", "COM", K::Comment, F::Comments},
    {"TALB", "TAL", K::Text, F::Album},
    {"TBPM", "TBP", K::Text, F::BeatsPerMinute},
    {"TCOM", "TCM", K::Text, F::Composer},
    {"TCON", "TCO", K::Genre, F::Genre},
    {"TCOP", "TCR", K::Text, F::Copyright},
    {"TENC", "TEN", K::Text, F::EncodedBy},
    {"TEXT", "TXT", K::Text, F::Lyricist},
    {"TIT2", "TT2", K::Text, F::Title},
    {"TKEY", "TKE", K::Text, F::InitialKey},
    {"TLAN", "TLA", K::Text, F::Languages},
    {"TOAL", "TOT", K::Text, F::OriginalAlbum},
    {"TOFN", "TOF", K::Text, F::OriginalFileName},
    {"TOLY", "TOL", K::Text, F::OriginalLyricist},
    {"TOPE", "TOA", K::Text, F::OriginalArtist},
    {"TORY", "TOR", K::OriginalYear, F::OriginalReleaseYear},
    {"TOWN", nullptr, K::Text, F::FileOwner},
    {"TPE1", "TP1", K::Text, F::Artist},
    {"TPE2", "TP2", K::Text, F::Band},
    {"TPE3", "TP3", K::Text, F::Conductor},
    {"TPE4", "TP4", K::Text, F::InterpretedBy},
    {"TPOS", "TPA", K::Disc, F::DiscNumber},
    {"TPUB", "TPB", K::Text, F::Publisher},
    {"TRCK", "TRK", K::Track, F::TrackNumber},
    {"TRSN", nullptr, K::Text, F::InternetRadioStationName},
    {"TRSO", nullptr, K::Text, F::InternetRadioStationOwner},
    {"TSRC", "TRC", K::Text, F::ISRC},
    {"TYER", "TYE", K::Year, F::Year},
    {"USLT", "ULT", K::Lyrics, F::Lyrics},
    {"WCOM", "WCM", K::CommercialList, F::Count},
    {"WCOP", "WCP", K::Text, F::CopyrightInfo},
    {"WOAF", "WAF", K::Text, F::AudioURL},
    {"WOAR", "WAR", K::ArtistList, F::Count},
    {"WOAS", "WAS", K::Text, F::AudioSourceURL},
    {"WORS", nullptr, K::Text, F::InternetRadioURL},
    {"WPAY", nullptr, K::Text, F::PaymentURL},
    {"WPUB", "WPB", K::Text, F::PublisherURL},
}};

// COM and PIC stand in the other order than in the ID3v2.3 table.
const std::array<int, 33> kFrameOrderV22 = {1,  0,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                            18, 19, 20, 21, 22, 23, 24, 27, 28, 29, 30, 31, 32, 33, 34, 37};

const FrameInfo* FindFrame(QByteArrayView id)
{
    // The revision 4 date frames share the rows of the year frames they replace: 28 is TYER and 16
    // is TORY. A caller thus gets a FrameInfo whose v23 differs from the id it asked for.
    if (id == "TDRC")
        return &kFrames[28];
    if (id == "TDOR")
        return &kFrames[16];
    for (const FrameInfo& frame : kFrames)
        if (id == frame.v23 || (frame.v22 && id == frame.v22))
            return &frame;
    return nullptr;
}

// id3build::Lyrics3v2Block spells the last three ids itself, so a change here doesn't reach it.
const std::array<const char*, 5> kLyrics3FieldIDs = {"LYR", "AUT", "EAL", "EAR", "ETT"};

} // namespace id3
