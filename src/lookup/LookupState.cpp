#include "lookup/LookupState.h"

namespace lookup {

double LookupLength = 0;
double LookupBitRate = 0;

} // namespace lookup
