#pragma once
// Program-wide values of the online lookup. GUI thread only.

namespace lookup {

// Play time (seconds) and bit rate (bits per second) of the file open in the tag editor, sent with the
// track query; 0 when unknown. The tag editor records them when it opens a file.
extern double LookupLength;
extern double LookupBitRate;

} // namespace lookup
