#pragma once

#include "speech/audio_devices.h"

// The audio devices through Qt Multimedia: the default output and the default microphone.
class QtAudioDevices final : public AudioDevices
{
public:
    Output output(int sampleRate) const override;
    std::unique_ptr<AudioPlayback> play(int sampleRate) override;
    Opened record(int sampleRate, AudioRecording::Events events) override;
};
