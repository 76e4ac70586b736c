#pragma once

#include <QSaveFile>
#include <QString>

#include <sndfile.h>

// Writes 16-bit mono samples into a WAV file as they come. The file goes through QSaveFile:
// it appears whole when commit() succeeds and not at all otherwise.
class WavWriter final
{
public:
    WavWriter(const QString &path, int sampleRate);
    ~WavWriter();
    Q_DISABLE_COPY_MOVE(WavWriter)

    bool open();
    bool write(const qint16 *samples, qsizetype count);
    // Completes the header, flushes and puts the file in place.
    bool commit();
    QString errorString() const { return m_error; }

private:
    static sf_count_t fileLength(void *self);
    static sf_count_t seek(sf_count_t offset, int whence, void *self);
    static sf_count_t read(void *buffer, sf_count_t count, void *self);
    static sf_count_t writeBytes(const void *buffer, sf_count_t count, void *self);
    static sf_count_t tell(void *self);
    bool fail(const QString &error);

    QSaveFile m_file;
    int m_sampleRate;
    SNDFILE *m_sound = nullptr;
    bool m_writeFailed = false;
    QString m_error;
};
