/*
 * Counts polls down between checks; a poll made while a check is unanswered leaves the wait
 * untouched.
 */
#include "cd/CheckBackoff.h"

#include <algorithm>

namespace cdwin {

bool CheckBackoff::due()
{
    if (m_inFlight)
        return false;
    if (m_wait > 0) {
        --m_wait;
        return false;
    }
    m_inFlight = true;
    m_wait = m_interval;
    m_interval = std::min(m_interval * 2, MaxTicks);
    return true;
}

} // namespace cdwin
