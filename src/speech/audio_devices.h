#pragma once

#include "speech/audio_playback.h"
#include "speech/audio_recording.h"

#include <QString>

#include <memory>

// The system's audio devices as the speaker and the microphone use them. Qt Multimedia, with
// the sound server's and the codecs' libraries, sits behind it in a module of its own
// (src/speech/qt_audio) that audio_module.cpp loads on first use, so that a start loads none of
// them. Nothing of Qt Multimedia crosses this interface.
class AudioDevices
{
public:
    enum class Output {
        Ready,
        Missing,    // no audio output at all
        CannotPlay, // the output does not take the format asked for
    };

    // What opening the default microphone gave.
    struct Opened
    {
        enum class Problem {
            None,
            Missing,    // no microphone at all
            NoFormat,   // it offers no format that can be read
            CannotOpen, // it would not start
        };
        Problem problem = Problem::None;
        // The device's name, for the messages.
        QString description;
        // Set when there is no problem.
        std::unique_ptr<AudioRecording> recording;
    };

    AudioDevices() = default;
    AudioDevices(const AudioDevices &) = delete;
    AudioDevices &operator=(const AudioDevices &) = delete;
    virtual ~AudioDevices() = default;

    // Whether the default output can play 16-bit mono samples at the rate.
    virtual Output output(int sampleRate) const = 0;
    // Starts playing on the default output; nullptr when it will not start.
    virtual std::unique_ptr<AudioPlayback> play(int sampleRate) = 0;
    // Opens the default microphone in 16-bit mono at the rate where it can, else in the format
    // it prefers.
    virtual Opened record(int sampleRate, AudioRecording::Events events) = 0;
};

// The one function the module exports: the devices, the same object at every call, made at the
// first call (on the thread of the application object). Its name carries the version of this
// interface, so that a module built against another one is refused when it is loaded.
#define VERSALO_AUDIO_ENTRY versalo_audio_devices_1
using AudioDevicesEntry = AudioDevices *(*)();
