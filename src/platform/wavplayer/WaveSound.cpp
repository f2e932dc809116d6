#include "wavplayer/WaveSound.h"

#include <algorithm>

namespace wavplayer {

void WaveSound::reset(int rate, int channels, Samples data)
{
    m_rate = rate;
    m_channels = channels;
    m_data = std::move(data);
    if (m_channels > 0)
        m_data.resize(m_data.size() - m_data.size() % static_cast<size_t>(m_channels));
    m_undo.clear();
    m_redo.clear();
    m_cleanDepth = 0;
}

void WaveSound::clear()
{
    reset(0, 0);
}

Samples WaveSound::copy(long long start, long long count) const
{
    const long long total = frames();
    start = std::clamp(start, 0LL, total);
    count = std::clamp(count, 0LL, total - start);
    const auto begin = m_data.begin() + start * m_channels;
    return Samples(begin, begin + count * m_channels);
}

WaveSound::Step WaveSound::apply(long long start, long long count, Samples with)
{
    const long long total = frames();
    start = std::clamp(start, 0LL, total);
    count = std::clamp(count, 0LL, total - start);
    with.resize(with.size() - with.size() % static_cast<size_t>(std::max(1, m_channels)));
    Step step;
    step.start = start;
    step.inserted = m_channels > 0 ? static_cast<long long>(with.size()) / m_channels : 0;
    const auto first = m_data.begin() + start * m_channels;
    const auto last = first + count * m_channels;
    step.removed.assign(first, last);
    if (count * m_channels == static_cast<long long>(with.size())) {
        std::copy(with.begin(), with.end(), first); // same length: no move of the tail
    } else {
        const auto at = m_data.erase(first, last);
        m_data.insert(at, with.begin(), with.end());
    }
    return step;
}

void WaveSound::replace(long long start, long long count, Samples with)
{
    if (!isOpen())
        return;
    if (m_cleanDepth > static_cast<long long>(m_undo.size()))
        m_cleanDepth = -1; // the unchanged sound was on the redo list, which this change empties
    m_undo.push_back(apply(start, count, std::move(with)));
    m_redo.clear();
}

WaveSound::Span WaveSound::undo()
{
    if (m_undo.empty())
        return {};
    Step step = std::move(m_undo.back());
    m_undo.pop_back();
    const long long back = static_cast<long long>(step.removed.size()) / m_channels;
    m_redo.push_back(apply(step.start, step.inserted, std::move(step.removed)));
    return {step.start, back};
}

WaveSound::Span WaveSound::redo()
{
    if (m_redo.empty())
        return {};
    Step step = std::move(m_redo.back());
    m_redo.pop_back();
    const long long back = static_cast<long long>(step.removed.size()) / m_channels;
    m_undo.push_back(apply(step.start, step.inserted, std::move(step.removed)));
    return {step.start, back};
}

} // namespace wavplayer
