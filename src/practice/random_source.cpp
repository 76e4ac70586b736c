#include "practice/random_source.h"

#include <QDateTime>

SeededRandomSource::SeededRandomSource()
    : m_generator(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()))
{}

SeededRandomSource::SeededRandomSource(quint32 seed)
    : m_generator(seed)
{}

int SeededRandomSource::below(int n)
{
    return static_cast<int>(m_generator.bounded(static_cast<quint32>(n)));
}
