/*
 * Opens the system's default output and microphone as mono 16-bit streams at the rate the caller
 * asks for. Both streams start while they are constructed, so each is asked whether it started
 * before it is handed out. Playback reports a failure as null, recording as a problem code beside
 * the device's description.
 */
#include "speech/qt_audio/qt_audio_devices.h"

#include "speech/qt_audio/qt_audio_playback.h"
#include "speech/qt_audio/qt_audio_recording.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QMediaDevices>

namespace {

QAudioFormat monoFormat(int sampleRate)
{
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

} // namespace

AudioDevices::Output QtAudioDevices::output(int sampleRate) const
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return Output::Missing;
    if (!device.isFormatSupported(monoFormat(sampleRate)))
        return Output::CannotPlay;
    return Output::Ready;
}

std::unique_ptr<AudioPlayback> QtAudioDevices::play(int sampleRate)
{
    auto playback = std::make_unique<QtAudioPlayback>(QMediaDevices::defaultAudioOutput(),
                                                      monoFormat(sampleRate));
    if (!playback->isStarted())
        return nullptr;
    return playback;
}

AudioDevices::Opened QtAudioDevices::record(int sampleRate, AudioRecording::Events events)
{
    Opened opened;
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        opened.problem = Opened::Problem::Missing;
        return opened;
    }
    // Set before the checks below, so that their failures still carry the device's name.
    opened.description = device.description();
    const QAudioFormat wanted = monoFormat(sampleRate);
    // A microphone that cannot deliver the wanted format is opened in its own, so the caller must
    // take rate, channels and sample type from the recording.
    const QAudioFormat format =
        device.isFormatSupported(wanted) ? wanted : device.preferredFormat();
    if (format.sampleRate() <= 0 || format.channelCount() <= 0 ||
        format.sampleFormat() == QAudioFormat::Unknown) {
        opened.problem = Opened::Problem::NoFormat;
        return opened;
    }
    auto recording = std::make_unique<QtAudioRecording>(device, format, std::move(events));
    if (!recording->isStarted()) {
        opened.problem = Opened::Problem::CannotOpen;
        return opened;
    }
    opened.recording = std::move(recording);
    return opened;
}

// The module's entry. The devices live as long as the process: they are never destroyed, so
// that nothing of Qt Multimedia is torn down after the application object.
extern "C" __attribute__((visibility("default"))) AudioDevices *VERSALO_AUDIO_ENTRY()
{
    // Made on the first call; later calls return the same object, which the caller must not
    // delete.
    static AudioDevices *const devices = new QtAudioDevices;
    return devices;
}
