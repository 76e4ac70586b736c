#include "practice/random_source.h"

#include <QDateTime>

namespace {

std::mt19937 seededEngine(quint32 seed)
{
    std::seed_seq sequence{seed};
    return std::mt19937(sequence);
}

} // namespace

SeededRandomSource::SeededRandomSource()
    : m_engine(seededEngine(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch())))
{}

SeededRandomSource::SeededRandomSource(quint32 seed)
    : m_engine(seededEngine(seed))
{}
