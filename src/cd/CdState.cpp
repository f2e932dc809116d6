#include "cd/CdState.h"

namespace cdwin {

int CDDBFailCount = 0;

} // namespace cdwin
