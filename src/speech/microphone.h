#pragma once

#include <QAudioDevice>
#include <QAudioFormat>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

#include "speech/resampler.h"

class QAudioSource;
class QIODevice;
class QMediaDevices;

// The default microphone as 16 kHz mono 16-bit samples, whatever format the device itself
// records in. Tells when there is no microphone, or when the one in use goes away or fails.
class Microphone final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Microphone)

public:
    static constexpr int sampleRate = 16000;

    explicit Microphone(QObject *parent = nullptr);
    ~Microphone() override;

    // False with errorString() when there is no microphone or it cannot be opened.
    bool start();
    void stop();
    bool isActive() const { return m_source != nullptr; }
    QString errorString() const { return m_error; }

signals:
    void samplesReady(const QList<qint16> &samples);
    // The microphone stopped on its own (unplugged, failed); it is stopped here too.
    void failed(const QString &message);

private:
    void readAvailable();
    void fail(const QString &message);

    QMediaDevices *m_devices = nullptr;
    QAudioDevice m_device;
    QAudioFormat m_format;
    std::unique_ptr<QAudioSource> m_source;
    QIODevice *m_input = nullptr;
    std::optional<Resampler> m_resampler;
    QString m_error;
};
