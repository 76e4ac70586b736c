/*
 * Seeds and refills the 624-word state of the generator; next() and discard() call twist() once
 * the index reaches the end.
 */
#include "practice/random_source.h"

#include <QDateTime>

#include <random>

namespace {

constexpr std::size_t shift = 397;
constexpr std::uint32_t upperBit = 0x80000000u;
constexpr std::uint32_t lowerBits = 0x7fffffffu;
constexpr std::uint32_t matrix = 0x9908b0dfu;

// One step of the recurrence, without a branch on the random low bit.
inline std::uint32_t mix(std::uint32_t upper, std::uint32_t lower, std::uint32_t far)
{
    const std::uint32_t y = (upper & upperBit) | (lower & lowerBits);
    // The subtraction gives all ones for odd y and zero for even y, so matrix counts just for odd
    // y.
    return far ^ (y >> 1) ^ (matrix & (0u - (y & 1u)));
}

} // namespace

SeededRandomSource::SeededRandomSource()
{
    seed(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
}

SeededRandomSource::SeededRandomSource(quint32 seed)
{
    this->seed(seed);
}

void SeededRandomSource::seed(quint32 value)
{
    // The standard engine's seeding from a seed sequence.
    std::seed_seq sequence{value};
    sequence.generate(m_state.begin(), m_state.end());
    // A state whose used bits are all zero would yield zeros for ever.
    bool zero = (m_state[0] & upperBit) == 0;
    for (std::size_t i = 1; zero && i < stateSize; ++i)
        zero = m_state[i] == 0;
    if (zero)
        m_state[0] = upperBit;
    m_index = stateSize;
}

void SeededRandomSource::twist()
{
    std::uint32_t *s = m_state.data();
    std::size_t i = 0;
    for (; i < stateSize - shift; ++i)
        s[i] = mix(s[i], s[i + 1], s[i + shift]);
    // From i = 227 the far word wraps round to i - 227, which this pass has already renewed.
    for (; i < stateSize - 1; ++i)
        s[i] = mix(s[i], s[i + 1], s[i + shift - stateSize]);
    s[stateSize - 1] = mix(s[stateSize - 1], s[0], s[shift - 1]);
    m_index = 0;
}
