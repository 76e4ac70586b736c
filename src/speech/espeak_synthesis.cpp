/*
 * Wraps the process-wide state of espeak-ng behind one lock: each public call reaches the library
 * through a set-up step that runs once and remembers its outcome. Speaking is synchronous:
 * synthesize() puts its state on its own stack, publishes it through the shared Library object,
 * and the library calls onBuffer() from inside that call for each buffer. onBuffer() turns the
 * library's word events into text ranges and sample positions and hands them with the samples to
 * the caller's sink. The voice and rate last set are remembered, so they are sent again only when
 * they change.
 */
#include "speech/espeak_synthesis.h"

#include "speech/speech_libraries.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <QCoreApplication>

#include <mutex>
#include <vector>

using namespace Qt::StringLiterals;

namespace EspeakSynthesis {

namespace {

// Short buffers: the first one reaches the sound card sooner.
constexpr int bufferMilliseconds = 40;

// The text being said, for the library's callback, which has no context argument of its own.
struct Synthesis
{
    // Borrowed from the caller of synthesize(), so valid only during that call.
    const BufferSink *sink = nullptr;
    // The library counts characters (code points) from 1; the text counts UTF-16 units.
    std::vector<int> unitOfCharacter;
    int textLength = 0;
    // Set when the sink returns false. It also keeps the status after such a stop from being
    // reported as a failure.
    bool stopped = false;
};

struct Library
{
    // Guards the fields below and the library's own state. onBuffer() reads them without locking,
    // because it runs while synthesize() holds the lock. The mutex is not recursive, so a sink
    // must not call functions of this namespace.
    std::mutex lock;
    bool setUp = false;
    QString problem;
    int sampleRate = 0;
    // The voice last set with success; cleared on failure, so that the next call sets its voice
    // anew.
    QString voiceName;
    int rate = -1;
    // Set only while the library is synthesising; it points at a local variable of synthesize().
    Synthesis *current = nullptr;
};

Library &library()
{
    static Library instance;
    return instance;
}

QString statusMessage(espeak_ng_STATUS status)
{
    char text[512] = {};
    espeak_ng_GetStatusCodeMessage(status, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

// Returns 0 to let the synthesis go on and 1 to stop it.
int onBuffer(short *samples, int count, espeak_EVENT *events)
{
    Synthesis *synthesis = library().current;
    if (!synthesis || synthesis->stopped)
        return 1;
    QList<SpokenWord> words;
    const int rate = library().sampleRate;
    for (espeak_EVENT *event = events; event && event->type != espeakEVENT_LIST_TERMINATED;
         ++event) {
        if (event->type != espeakEVENT_WORD)
            continue;
        // In the text "😀 hi" the library gives "hi" position 3 and length 2, so first is 2 and end
        // is 4. The units are {0, 2, 3, 4}: the word starts at unit 3, and as end lies past the
        // list, it ends at textLength, 5.
        const int first = event->text_position - 1;
        const int end = first + event->length;
        const auto &units = synthesis->unitOfCharacter;
        if (first < 0 || first >= int(units.size()))
            continue;
        const int position = units[first];
        const int endUnit = end < int(units.size()) ? units[end] : synthesis->textLength;
        // Event times are in milliseconds: 500 ms at 22050 samples per second is sample 11025. The
        // product needs 64 bits, since at that rate it passes the range of int before 100 seconds
        // of audio.
        words.append(
            {qint64(event->audio_position) * rate / 1000, position, qMax(0, endUnit - position)});
    }
    // The library marks the end of the synthesis with a null buffer, which is not passed to the
    // sink.
    if (!samples)
        return 0;
    if (!(*synthesis->sink)(reinterpret_cast<const qint16 *>(samples), qMax(0, count), words))
        synthesis->stopped = true;
    return synthesis->stopped ? 1 : 0;
}

// Called with the lock held.
void setUp(Library &lib)
{
    if (lib.setUp)
        return;
    // Set before the attempt, so that a failed set-up is remembered in the problem text and not
    // tried again.
    lib.setUp = true;
    if (const char *problem = SpeechLibraries::loadProblem(SpeechLibraries::Library::Synthesis)) {
        lib.problem = QCoreApplication::translate("Speech", "No voice is available (%1).")
                          .arg(QString::fromLocal8Bit(problem));
        return;
    }
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    // Cleared before the status is looked at, so that the context is released on success and
    // failure alike.
    espeak_ng_ClearErrorContext(&context);
    // In synchronous mode the synthesis call returns only when all buffers have gone through the
    // callback; synthesize() relies on this to keep its state on the stack.
    if (status == ENS_OK)
        status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, bufferMilliseconds, nullptr);
    if (status != ENS_OK) {
        lib.problem = QCoreApplication::translate("Speech", "No voice is available (%1).")
                          .arg(statusMessage(status));
        return;
    }
    // Reached only on success; after a failure the rate stays 0, which is what sampleRate() then
    // returns.
    lib.sampleRate = espeak_ng_GetSampleRate();
    espeak_SetSynthCallback(onBuffer);
}

QList<VoiceEntry> listVoices(const char *language)
{
    Library &lib = library();
    std::lock_guard guard(lib.lock);
    setUp(lib);
    QList<VoiceEntry> entries;
    if (!lib.problem.isEmpty())
        return entries;
    espeak_VOICE selector{};
    selector.languages = language;
    // The list belongs to the library and ends with a null pointer; its strings are copied while
    // the lock is held.
    const espeak_VOICE **voices = espeak_ListVoices(language ? &selector : nullptr);
    for (; voices && *voices; ++voices) {
        const espeak_VOICE *voice = *voices;
        if (language) {
            // Variants are named by their file: "!v/f3" is given as "f3".
            const QString identifier = QString::fromUtf8(voice->identifier);
            entries.append({QString::fromUtf8(voice->name), identifier.section(u'/', -1, -1)});
        } else if (voice->languages && voice->languages[0]) {
            // The first language of the voice, behind its priority byte.
            entries.append(
                {QString::fromUtf8(voice->name), QString::fromUtf8(voice->languages + 1)});
        }
    }
    return entries;
}

} // namespace

QString problem()
{
    Library &lib = library();
    std::lock_guard guard(lib.lock);
    setUp(lib);
    return lib.problem;
}

int sampleRate()
{
    Library &lib = library();
    std::lock_guard guard(lib.lock);
    setUp(lib);
    return lib.sampleRate;
}

QList<VoiceEntry> languages()
{
    return listVoices(nullptr);
}

QList<VoiceEntry> voices()
{
    return listVoices("variant");
}

QString synthesize(const QString &text, const SpeechOptions &options, const BufferSink &sink)
{
    Library &lib = library();
    std::lock_guard guard(lib.lock);
    setUp(lib);
    if (!lib.problem.isEmpty())
        return lib.problem;

    const QString voiceName = options.voiceName();
    // phonemes() shares this remembered name, so a voice it has switched to is noticed here and
    // switched back.
    if (voiceName != lib.voiceName) {
        const espeak_ng_STATUS status = espeak_ng_SetVoiceByName(voiceName.toUtf8().constData());
        if (status != ENS_OK) {
            lib.voiceName.clear();
            return QCoreApplication::translate("Speech", "The voice %1 is not available (%2).")
                .arg(voiceName, statusMessage(status));
        }
        lib.voiceName = voiceName;
    }
    if (options.rate != lib.rate) {
        espeak_ng_SetParameter(espeakRATE, options.rate, 0);
        lib.rate = options.rate;
    }

    Synthesis synthesis;
    synthesis.sink = &sink;
    synthesis.textLength = int(text.size());
    synthesis.unitOfCharacter.reserve(text.size() + 1);
    // One entry per code point, holding its first UTF-16 unit; a surrogate pair takes a single
    // entry. "a😀b" gives {0, 1, 3}.
    for (int i = 0; i < text.size(); ++i) {
        synthesis.unitOfCharacter.push_back(i);
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    const QByteArray utf8 = text.toUtf8();
    lib.current = &synthesis;
    const espeak_ng_STATUS status =
        espeak_ng_Synthesize(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                             espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, nullptr);
    lib.current = nullptr;
    if (status != ENS_OK && !synthesis.stopped)
        return QCoreApplication::translate("Speech", "Speaking failed (%1).")
            .arg(statusMessage(status));
    return QString();
}

QString phonemes(const QString &text, const QString &voiceName)
{
    Library &lib = library();
    std::lock_guard guard(lib.lock);
    setUp(lib);
    if (!lib.problem.isEmpty())
        return QString();
    if (voiceName != lib.voiceName) {
        // Forgotten before the attempt, so that a failure leaves no name that may no longer match
        // the library's voice.
        lib.voiceName.clear();
        if (espeak_ng_SetVoiceByName(voiceName.toUtf8().constData()) != ENS_OK)
            return QString();
        lib.voiceName = voiceName;
    }
    const QByteArray utf8 = text.toUtf8();
    const void *cursor = utf8.constData();
    // A space between phoneme names, so that each one can be looked up whole.
    const int mode = int(' ') << 8;
    QByteArray names;
    // Each call converts one part of the text and moves the cursor on; the library sets it to null
    // at the end. The space added after each part keeps names of neighbouring parts separate, and
    // simplified() trims the last one.
    while (cursor) {
        const char *part = espeak_TextToPhonemes(&cursor, espeakCHARS_UTF8, mode);
        if (!part)
            break;
        names += part;
        names += ' ';
    }
    return QString::fromUtf8(names).simplified();
}

} // namespace EspeakSynthesis
