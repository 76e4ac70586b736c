#pragma once

#include "practice/random_source.h"

#include <QList>

#include <memory>

// A random source that plays back fixed numbers (each taken modulo n), then zeros, and counts
// how often it was asked.
class ScriptedRandom final : public RandomSource
{
public:
    explicit ScriptedRandom(QList<int> values = {})
        : m_values(std::move(values))
    {}
    int below(int n) override
    {
        ++m_draws;
        const int v = m_next < m_values.size() ? m_values.at(m_next++) : 0;
        return n > 0 ? v % n : 0;
    }
    std::unique_ptr<RandomSource> clone() const override
    {
        return std::make_unique<ScriptedRandom>(*this);
    }
    int draws() const { return m_draws; }

private:
    QList<int> m_values;
    qsizetype m_next = 0;
    int m_draws = 0;
};
