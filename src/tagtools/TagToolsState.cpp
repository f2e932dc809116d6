/*
 * Holds the storage of the update-all flags, all 0 at start, and the one function that resets the
 * leave-out flags together.
 */
#include "tagtools/TagToolsState.h"

#include <initializer_list>

namespace tagtools {

int UpdateAllSkipTitle = 0;
int UpdateAllSkipYear = 0;
int UpdateAllSkipAlbum = 0;
int UpdateAllSkipArtist = 0;
int UpdateAllSkipComment = 0;
int UpdateAllSkipGenre = 0;
int UpdateAllSkipOrigArtist = 0;
int UpdateAllSkipEncodedBy = 0;
int UpdateAllSkipCopyright = 0;
int UpdateAllSkipComposer = 0;
int UpdateAllSkipCovers = 0;
int UpdateAllSkipAny = 0;
int UpdateAllCancelled = 0;

// UpdateAllCancelled is left alone, so the dialog's answer can still be read after the flags are
// cleared. A new leave-out flag has to join this list.
void ClearUpdateAllFlags()
{
    for (int* flag : {&UpdateAllSkipTitle, &UpdateAllSkipYear, &UpdateAllSkipAlbum, &UpdateAllSkipArtist,
                      &UpdateAllSkipComment, &UpdateAllSkipGenre, &UpdateAllSkipOrigArtist, &UpdateAllSkipEncodedBy,
                      &UpdateAllSkipCopyright, &UpdateAllSkipComposer, &UpdateAllSkipCovers, &UpdateAllSkipAny})
        *flag = 0;
}

} // namespace tagtools
