#pragma once
// Program-wide values of the advanced tag editor, set by whoever opens it (the extension of the files it
// lists in mode 0 is app::TagEditorExtension, kept in the converter's settings), and the lists of its
// repeatable-frame navigators, which outlive the window. GUI thread only.

#include "tags/MultiFrameData.h"
#include "tags/modCollection.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>

namespace tageditor {

// 0 tag editing of a folder; 1 cover search for the CD window; 2 cover search for a player song; the
// editor writes 3 when it handed a cover back in mode 2. Openers that use 1 or 2 set it back to 0.
extern int TagEditorMode;
// How many entries of app::AlbumTrackTitles the cover-search modes list.
extern int TagEditorItemCount;
// The ID3v2 major version of the file open in the editor; 3 while none is open.
extern int TagVersion;

// A navigator's items (frame texts, or the shown pictures' data), the 1-based position shown (0 for
// none), the count, and whether the blank slot after the last item (or of an empty list) shows.
extern Collection<QByteArray> ArtistURLList;
extern int ArtistURLIndex;
extern int ArtistURLCount;
extern bool ArtistURLEmpty;
extern Collection<QByteArray> CommercialInfoURLList;
extern int CommercialInfoURLIndex;
extern int CommercialInfoURLCount;
extern bool CommercialInfoURLEmpty;
extern Collection<QByteArray> AlbumArtList;
extern int AlbumArtIndex;
extern int AlbumArtCount;
extern bool AlbumArtEmpty;
// Parallel to AlbumArtList: each shown picture's type name ("image/png", or "PNG" in a 2.2 tag), its
// picture type (0..20) and the position of its frame in AlbumArtFrames.
extern Collection<QString> AlbumArtMIMETypes;
extern Collection<int> AlbumArtPictureTypes;
extern Collection<int> AlbumArtFrameIndexes;
// The tag's attached-picture frames, shown or not; saving writes them back.
extern std::shared_ptr<MultiFrameData> AlbumArtFrames;

// The fields that Copy keeps for Paste, in their fixed order (title and lyrics are never copied).
inline constexpr int CopiedTagFields = 37;
extern std::array<QString, CopiedTagFields> CopiedTag;

} // namespace tageditor
