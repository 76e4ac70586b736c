#pragma once

#include <QtGlobal>

#include <cstdint>
#include <random>

// Where the practice engine draws its random numbers; tests pass a seeded one.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // A uniformly distributed integer from 0 to n - 1; n must be at least 1.
    virtual int below(int n) = 0;
};

// The program's one generator, seeded from the clock at start, or from a fixed seed. It is the
// Mersenne twister seeded through a seed sequence of the one seed value and scales a 32-bit draw
// into the range, which gives the numbers of a seeded QRandomGenerator without its out-of-line
// call per draw (a scrambled text draws thirty numbers per hidden word).
class SeededRandomSource final : public RandomSource
{
public:
    SeededRandomSource();
    explicit SeededRandomSource(quint32 seed);
    int below(int n) override
    {
        const std::uint64_t scaled = std::uint64_t(m_engine()) * std::uint32_t(n);
        return int(scaled >> 32);
    }

private:
    std::mt19937 m_engine;
};
