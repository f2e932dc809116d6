/*
 * Moves a level in equal steps between 0 and a span that the first tick fixes; later ticks ignore
 * their level argument.
 */
#include "player/deck/VolumeRamp.h"

#include <algorithm>

namespace player {

double VolumeRamp::StepsFor(int fadeTimeMs)
{
    return std::max(fadeTimeMs / 20.0, 1.0);
}

float VolumeRamp::stepIn(float target, double steps)
{
    if (m_span == 0) {
        m_span = target;
        m_inLevel = 0;
    }
    // The cap makes the last step land exactly on the span, which inEnded() needs: span 50 in 10
    // steps gives 5, 10, up to 50.
    m_inLevel = static_cast<float>(std::min(m_inLevel + m_span / steps, static_cast<double>(m_span)));
    return m_inLevel;
}

float VolumeRamp::stepOut(float start, double steps)
{
    if (m_span == 0) {
        m_span = start;
        m_outLevel = m_span;
    }
    m_outLevel = static_cast<float>(std::max(m_outLevel - m_span / steps, 0.0));
    return m_outLevel;
}

void VolumeRamp::finish()
{
    m_span = 0;
    m_inLevel = 0;
    m_outLevel = 0;
}

} // namespace player
