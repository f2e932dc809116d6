#pragma once
// Program-wide values of the batch tag editor: the leave-out flags of an update of all files (1 = leave
// the field out), which the dialog sets and the writer and the reader read, and the dialog's answer.
// Outside an update of all files every flag is 0. GUI thread only.

namespace tagtools {

extern int UpdateAllSkipTitle;
extern int UpdateAllSkipYear;
extern int UpdateAllSkipAlbum;
extern int UpdateAllSkipArtist;
extern int UpdateAllSkipComment;
extern int UpdateAllSkipGenre;
extern int UpdateAllSkipOrigArtist;
extern int UpdateAllSkipEncodedBy;
extern int UpdateAllSkipCopyright;
extern int UpdateAllSkipComposer;
extern int UpdateAllSkipCovers;
extern int UpdateAllSkipAny;
extern int UpdateAllCancelled;

// Sets all twelve leave-out flags to 0.
void ClearUpdateAllFlags();

} // namespace tagtools
