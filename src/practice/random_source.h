#pragma once

#include <QRandomGenerator>

// Where the practice engine draws its random numbers; tests pass a seeded one.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // A uniformly distributed integer from 0 to n - 1; n must be at least 1.
    virtual int below(int n) = 0;
};

// The program's one generator, seeded from the clock at start, or from a fixed seed.
class SeededRandomSource final : public RandomSource
{
public:
    SeededRandomSource();
    explicit SeededRandomSource(quint32 seed);
    int below(int n) override;

private:
    QRandomGenerator m_generator;
};
