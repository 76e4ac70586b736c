#pragma once

#include <QtGlobal>

#include <span>
#include <vector>

// Turns a stream of mono samples at one rate into 16-bit samples at another, chunk by chunk, so
// that a long recording never has to be held whole. Going down it averages each output sample's
// span of input (enough low-pass for speech recognition); going up it interpolates linearly.
class Resampler final
{
public:
    Resampler(int inputRate, int outputRate);

    // Appends to `output` every sample the input so far allows.
    void push(std::span<const float> input, std::vector<qint16> &output);
    // Appends the samples still held back at the end of the stream.
    void finish(std::vector<qint16> &output);

private:
    void produce(std::vector<qint16> &output, bool atEnd);

    double m_step;         // input samples per output sample
    double m_position = 0; // of the next output sample, in m_buffer
    std::vector<float> m_buffer;
};
