/*
 * Holds the lookup's shared values, initially unknown, empty or not set.
 */
#include "lookup/LookupState.h"

namespace lookup {

double LookupLength = 0;
double LookupBitRate = 0;
bool LookupRunning = false;
bool LookupDone = false;
QByteArray LookupReply;
bool LookupChosen = false;
QString LargeCoverParams;

} // namespace lookup
