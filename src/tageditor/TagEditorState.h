#pragma once
// Program-wide values of the advanced tag editor, set by whoever opens it (the extension of the files it
// lists in mode 0 is app::TagEditorExtension, kept in the converter's settings). GUI thread only.

namespace tageditor {

// 0 tag editing of a folder; 1 cover search for the CD window; 2 cover search for a player song; the
// editor writes 3 when it handed a cover back in mode 2. Openers that use 1 or 2 set it back to 0.
extern int TagEditorMode;
// How many entries of app::AlbumTrackTitles the cover-search modes list.
extern int TagEditorItemCount;
// The ID3v2 major version of the file open in the editor; 3 while none is open.
extern int TagVersion;

} // namespace tageditor
