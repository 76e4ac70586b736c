#pragma once

#include <QList>
#include <QObject>
#include <QString>

// Where live sound comes from, as 16 kHz mono 16-bit samples: the microphone, or in tests a
// recording played at its own pace.
class SoundSource : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SoundSource)

public:
    using QObject::QObject;

    // False with errorString() when no sound can come.
    virtual bool start() = 0;
    virtual void stop() = 0;
    virtual QString errorString() const = 0;

signals:
    void samplesReady(const QList<qint16> &samples);
    // The source stopped on its own (unplugged, failed); it is stopped already.
    void failed(const QString &message);
};
