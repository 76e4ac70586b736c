#pragma once

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

// Where the practice engine draws its random numbers; tests pass a seeded one.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // A uniformly distributed integer from 0 to n - 1; n must be at least 1.
    virtual int below(int n) = 0;
    // A source that draws from here on exactly what this one would: the shown lines of a
    // scrambled text are made later, for the lines that are painted, from such a copy.
    virtual std::unique_ptr<RandomSource> clone() const = 0;
    // Draws `count` numbers and forgets them, as `count` draws of below() would.
    virtual void discard(qint64 count)
    {
        for (qint64 i = 0; i < count; ++i)
            below(1);
    }
};

// The program's one generator, seeded from the clock at start, or from a fixed seed. It is the
// 32-bit Mersenne twister seeded through a seed sequence of the one seed value, scaling a draw
// into the range: the numbers of a seeded QRandomGenerator. Written out here because a scrambled
// text draws thirty numbers per hidden word, and the library's twist branches on random bits.
class SeededRandomSource final : public RandomSource
{
public:
    SeededRandomSource();
    explicit SeededRandomSource(quint32 seed);
    int below(int n) override
    {
        const std::uint64_t scaled = std::uint64_t(next()) * std::uint32_t(n);
        return int(scaled >> 32);
    }
    std::unique_ptr<RandomSource> clone() const override
    {
        return std::make_unique<SeededRandomSource>(*this);
    }
    // Tempering only shapes a number: the numbers forgotten need the twists alone.
    void discard(qint64 count) override
    {
        while (count > 0) {
            if (m_index >= stateSize)
                twist();
            const std::size_t step = std::min<std::size_t>(std::size_t(count), stateSize - m_index);
            m_index += step;
            count -= qint64(step);
        }
    }

private:
    static constexpr std::size_t stateSize = 624;

    void seed(quint32 value);
    void twist();
    std::uint32_t next()
    {
        if (m_index >= stateSize)
            twist();
        std::uint32_t y = m_state[m_index++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        return y;
    }

    std::array<std::uint32_t, stateSize> m_state{};
    std::size_t m_index = stateSize;
};
