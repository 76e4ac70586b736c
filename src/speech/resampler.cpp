/*
 * Moves a fractional position through the buffered input, inputRate / outputRate at a time, and
 * makes one output sample at each stop. push() halts where a sample would need input that has not
 * come yet; finish() makes the rest from what is there and resets the state for another stream.
 * Both go through produce(), which then drops the input already passed.
 */
#include "speech/resampler.h"

#include <algorithm>
#include <cmath>

namespace {

qint16 toSample(double value)
{
    return qint16(std::clamp(std::lround(value * 32767.0), -32768L, 32767L));
}

} // namespace

Resampler::Resampler(int inputRate, int outputRate)
    : m_step(double(inputRate) / double(outputRate))
{}

void Resampler::push(std::span<const float> input, std::vector<qint16> &output)
{
    m_buffer.insert(m_buffer.end(), input.begin(), input.end());
    produce(output, false);
}

void Resampler::finish(std::vector<qint16> &output)
{
    produce(output, true);
    m_buffer.clear();
    m_position = 0;
}

void Resampler::produce(std::vector<qint16> &output, bool atEnd)
{
    const auto size = qsizetype(m_buffer.size());
    const double half = m_step > 1.0 ? m_step / 2.0 : 0.0;
    while (true) {
        if (m_step > 1.0) {
            // From 48000 to 16000 the step is 3 and half is 1.5: position 0 averages samples 0 and
            // 1, position 3 averages samples 2 to 4.
            const qsizetype first = std::max<qsizetype>(0, qsizetype(std::ceil(m_position - half)));
            const qsizetype last = qsizetype(std::floor(m_position + half));
            if (last >= size && !(atEnd && first < size))
                break;
            const qsizetype end = std::min(last + 1, size);
            double sum = 0;
            for (qsizetype i = first; i < end; ++i)
                sum += m_buffer[size_t(i)];
            output.push_back(toSample(end > first ? sum / double(end - first) : 0.0));
        } else {
            const auto index = qsizetype(m_position);
            if (index + 1 >= size && !(atEnd && index < size))
                break;
            const double fraction = m_position - double(index);
            const double next = index + 1 < size ? m_buffer[size_t(index + 1)] : 0.0;
            output.push_back(
                toSample(m_buffer[size_t(index)] * (1.0 - fraction) + next * fraction));
        }
        m_position += m_step;
    }
    // Keep only what the next output samples can still reach.
    const auto drop = std::clamp<qsizetype>(qsizetype(std::floor(m_position - half)) - 1, 0, size);
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + drop);
    // The position counts from the front of the buffer, so it moves back by as much as was erased.
    m_position -= double(drop);
}
