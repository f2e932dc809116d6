#pragma once
// Program-wide values of the CD windows that no other subsystem reads. GUI thread only.

namespace cdwin {

// Failed CD database answers received while the CD window showed, over the whole run; back to 0 at the
// fifth.
extern int CDDBFailCount;
inline constexpr int CDDBFailLimit = 5;

} // namespace cdwin
