/*
 * Has libsndfile encode the samples while the bytes go to a QSaveFile through callbacks. The calls
 * run open(), write() as often as needed, then commit(). A short write in a callback is kept in
 * m_writeFailed, which makes write() and commit() fail from then on.
 */
#include "speech/wav_writer.h"

#include "speech/speech_libraries.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

WavWriter::WavWriter(const QString &path, int sampleRate)
    : m_file(path)
    , m_sampleRate(sampleRate)
{}

WavWriter::~WavWriter()
{
    // Still set only when commit() did not get as far as closing. Closing may call back into
    // m_file, which outlives this body.
    if (m_sound)
        sf_close(m_sound);
    // An uncommitted QSaveFile leaves no file behind.
}

bool WavWriter::fail(const QString &error)
{
    // The first error is kept, as later ones tend to follow from it. Returning false lets callers
    // write return fail(...).
    if (m_error.isEmpty())
        m_error = error;
    return false;
}

bool WavWriter::open()
{
    if (const char *problem = SpeechLibraries::loadProblem(SpeechLibraries::Library::SoundFiles))
        return fail(QCoreApplication::translate("Speech", "Sound files cannot be written (%1).")
                        .arg(QString::fromLocal8Bit(problem)));
    if (!m_file.open(QIODevice::WriteOnly))
        return fail(m_file.errorString());
    SF_INFO info{};
    info.samplerate = m_sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SF_VIRTUAL_IO io{&WavWriter::fileLength, &WavWriter::seek, &WavWriter::read,
                     &WavWriter::writeBytes, &WavWriter::tell};
    m_sound = sf_open_virtual(&io, SFM_WRITE, &info, this);
    // There is no handle after a failed open, so the library is asked with a null one.
    if (!m_sound)
        return fail(QString::fromUtf8(sf_strerror(nullptr)));
    return true;
}

bool WavWriter::write(const qint16 *samples, qsizetype count)
{
    if (!m_sound)
        return fail(u"The file is not open."_s);
    if (sf_write_short(m_sound, samples, count) != count || m_writeFailed)
        return fail(m_file.errorString());
    return true;
}

bool WavWriter::commit()
{
    if (!m_sound)
        return fail(u"The file is not open."_s);
    // Closing can still write through the callbacks, so m_writeFailed is tested after it. The null
    // pointer then stops the destructor from closing twice.
    const int closed = sf_close(m_sound);
    m_sound = nullptr;
    if (closed != 0 || m_writeFailed)
        return fail(m_file.errorString());
    if (!m_file.flush())
        return fail(m_file.errorString());
    if (!m_file.commit())
        return fail(m_file.errorString());
    return true;
}

sf_count_t WavWriter::fileLength(void *self)
{
    return static_cast<WavWriter *>(self)->m_file.size();
}

sf_count_t WavWriter::seek(sf_count_t offset, int whence, void *self)
{
    QSaveFile &file = static_cast<WavWriter *>(self)->m_file;
    qint64 target = offset;
    if (whence == SEEK_CUR)
        target += file.pos();
    else if (whence == SEEK_END)
        target += file.size();
    // With a size of 100, SEEK_END and offset -4 give 96; a target before the start is refused.
    if (target < 0 || !file.seek(target))
        return -1;
    return file.pos();
}

sf_count_t WavWriter::read(void *, sf_count_t, void *)
{
    // The file is only written.
    return 0;
}

sf_count_t WavWriter::writeBytes(const void *buffer, sf_count_t count, void *self)
{
    auto *writer = static_cast<WavWriter *>(self);
    const qint64 written = writer->m_file.write(static_cast<const char *>(buffer), count);
    if (written != count)
        writer->m_writeFailed = true;
    // QFile answers -1 on an error, but the library expects a count, so it gets 0.
    return qMax<qint64>(0, written);
}

sf_count_t WavWriter::tell(void *self)
{
    return static_cast<WavWriter *>(self)->m_file.pos();
}
