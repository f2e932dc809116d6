#pragma once
// Program-wide values of the online lookup. GUI thread only.

#include <QByteArray>
#include <QString>

namespace lookup {

// Play time (seconds) and bit rate (bits per second) of the file open in the tag editor, sent with the
// track query; 0 when unknown. The tag editor records them when it opens a file.
extern double LookupLength;
extern double LookupBitRate;

// A lookup chain is under way; the lookup windows connect only while it is set.
extern bool LookupRunning;
// The connection window has a reply (or the candidate list found none in it).
extern bool LookupDone;
// The body of the last successful reply, inflated when it came compressed; UTF-8 not yet decoded.
extern QByteArray LookupReply;
// The user selected a candidate whose cover can be fetched.
extern bool LookupChosen;
// The cover identifier of the last reply ("" when it named none).
extern QString LargeCoverParams;

} // namespace lookup
