// The speech libraries (espeak-ng, pocketsphinx with sphinxbase, which bring in BLAS, LAPACK and
// Fortran's runtime, and libsndfile, which brings in seven codec libraries) are loaded the first
// time one of their functions is called, not at the start of every run: each function the program
// calls is defined here with the library's own signature and hands the call to the library's
// function, which is looked up once.

#include "speech/speech_libraries.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <pocketsphinx.h>
#include <sndfile.h>
#include <sphinxbase/err.h>

#include <dlfcn.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

// These arrays serve as keys too: loaded() compares their addresses, not their characters, so an
// equal string from elsewhere would not match. The number at the end of each name is the library's
// binary interface version, which must fit the headers the program is built with.
constexpr char espeakLibrary[] = "libespeak-ng.so.1";
constexpr char pocketsphinxLibrary[] = "libpocketsphinx.so.3";
constexpr char sphinxbaseLibrary[] = "libsphinxbase.so.3";
constexpr char sndfileLibrary[] = "libsndfile.so.1";

// After load() there is either a handle or a null handle with the reason in problem. The handles
// are not closed again, so function pointers taken from them stay valid while the program runs.
struct Loaded
{
    void *handle = nullptr;
    std::string problem;
};

Loaded load(const char *library)
{
    Loaded loaded;
    // RTLD_NOW resolves the library's functions at once, so that a missing dependency shows up
    // here as a problem to report and not in the middle of a later call. RTLD_LOCAL keeps the
    // library's names from serving other libraries loaded later.
    loaded.handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!loaded.handle) {
        // Fetched right after the failure and copied into a string, because the text belongs to
        // the dynamic linker and a later call may replace it.
        const char *reason = dlerror();
        loaded.problem = reason ? reason : library;
    }
    return loaded;
}

// Loads a library at the first request and remembers the outcome, a failure included, so a missing
// library is not tried again. The reference stays valid after the lock is released: the array is
// static, and a filled entry is not written again.
const Loaded &loaded(const char *library)
{
    static std::mutex lock;
    static std::array<std::pair<const char *, Loaded>, 4> libraries{};
    // Held during the load as well, so that two threads asking for the same library at once load
    // it once, the second waiting for the result.
    std::lock_guard guard(lock);
    for (auto &[name, entry] : libraries) {
        if (name == library)
            return entry;
        // Entries fill from the front in the order of first request, so a null name means this
        // library has not been asked for. If libsndfile comes first and espeak-ng second, they
        // take entries 0 and 1, and 2 and 3 stay null. A fifth library would need a larger array.
        if (!name) {
            name = library;
            entry = load(library);
            return entry;
        }
    }
    std::abort(); // only the four libraries above are ever asked for
}

// Callers ask loadProblem() before their first call, so a symbol that is still missing here
// means a library without the function the program was built against: a broken installation,
// which the dynamic linker would have refused at the start.
void *symbol(const char *library, const char *name)
{
    const Loaded &entry = loaded(library);
    // Looked up through the library's own handle: the program defines functions of the same names
    // below, and finding one of those would make it call itself without end.
    void *found = entry.handle ? dlsym(entry.handle, name) : nullptr;
    if (!found) {
        std::fprintf(stderr, "versalo: %s: %s\n", library, name);
        std::abort();
    }
    return found;
}

// Function is the pointer type of the header's declaration, which dlsym() cannot check: it returns
// a bare address for a name.
template<typename Function> Function resolved(const char *library, const char *name)
{
    return reinterpret_cast<Function>(symbol(library, name));
}

} // namespace

// Null means the library is loaded and can be called. Otherwise the text belongs to the static
// table in loaded(), so the caller may keep the pointer but must not free it. Asking is itself
// what loads the library.
const char *SpeechLibraries::loadProblem(Library library)
{
    const auto problemOf = [](const char *name) -> const char * {
        const Loaded &entry = loaded(name);
        return entry.handle ? nullptr : entry.problem.c_str();
    };
    if (library == Library::Synthesis)
        return problemOf(espeakLibrary);
    if (library == Library::SoundFiles)
        return problemOf(sndfileLibrary);
    // Recognition needs both libraries, so null is returned when both have loaded. If pocketsphinx
    // loads and sphinxbase does not, the reason given is that of sphinxbase.
    if (const char *problem = problemOf(pocketsphinxLibrary))
        return problem;
    return problemOf(sphinxbaseLibrary);
}

// Defines NAME with the library's signature; the call goes to the library's own NAME.
#define VERSALO_FORWARD(LIBRARY, RETURN, NAME, PARAMETERS, ARGUMENTS)                              \
    RETURN NAME PARAMETERS                                                                         \
    {                                                                                              \
        static const auto real = resolved<decltype(&NAME)>(LIBRARY, #NAME);                        \
        return real ARGUMENTS;                                                                     \
    }

extern "C" {

// In each forwarder the static pointer is looked up at the first call, which C++ guards against
// several threads, and reused afterwards. The sf_close entry, for example, looks up "sf_close" in
// libsndfile once and then returns real(sndfile). Parameters and arguments stand in parentheses so
// that their commas do not split the macro's own arguments; both must name the same things in the
// same order.
VERSALO_FORWARD(espeakLibrary, const espeak_VOICE **, espeak_ListVoices,
                (espeak_VOICE * voice_spec), (voice_spec))
VERSALO_FORWARD(espeakLibrary, void, espeak_SetSynthCallback, (t_espeak_callback * SynthCallback),
                (SynthCallback))
VERSALO_FORWARD(espeakLibrary, const char *, espeak_TextToPhonemes,
                (const void **textptr, int textmode, int phonememode),
                (textptr, textmode, phonememode))
VERSALO_FORWARD(espeakLibrary, void, espeak_ng_ClearErrorContext,
                (espeak_ng_ERROR_CONTEXT * context), (context))
VERSALO_FORWARD(espeakLibrary, int, espeak_ng_GetSampleRate, (void), ())
VERSALO_FORWARD(espeakLibrary, void, espeak_ng_GetStatusCodeMessage,
                (espeak_ng_STATUS status, char *buffer, size_t length), (status, buffer, length))
VERSALO_FORWARD(espeakLibrary, espeak_ng_STATUS, espeak_ng_Initialize,
                (espeak_ng_ERROR_CONTEXT * context), (context))
VERSALO_FORWARD(espeakLibrary, espeak_ng_STATUS, espeak_ng_InitializeOutput,
                (espeak_ng_OUTPUT_MODE output_mode, int buffer_length, const char *device),
                (output_mode, buffer_length, device))
VERSALO_FORWARD(espeakLibrary, void, espeak_ng_InitializePath, (const char *path), (path))
VERSALO_FORWARD(espeakLibrary, espeak_ng_STATUS, espeak_ng_SetParameter,
                (espeak_PARAMETER parameter, int value, int relative), (parameter, value, relative))
VERSALO_FORWARD(espeakLibrary, espeak_ng_STATUS, espeak_ng_SetVoiceByName, (const char *name),
                (name))
VERSALO_FORWARD(espeakLibrary, espeak_ng_STATUS, espeak_ng_Synthesize,
                (const void *text, size_t size, unsigned int position,
                 espeak_POSITION_TYPE position_type, unsigned int end_position, unsigned int flags,
                 unsigned int *unique_identifier, void *user_data),
                (text, size, position, position_type, end_position, flags, unique_identifier,
                 user_data))

VERSALO_FORWARD(pocketsphinxLibrary, const arg_t *, ps_args, (void), ())
VERSALO_FORWARD(pocketsphinxLibrary, ps_decoder_t *, ps_init, (cmd_ln_t * config), (config))
VERSALO_FORWARD(pocketsphinxLibrary, int, ps_free, (ps_decoder_t * ps), (ps))
VERSALO_FORWARD(pocketsphinxLibrary, int, ps_start_utt, (ps_decoder_t * ps), (ps))
VERSALO_FORWARD(pocketsphinxLibrary, int, ps_end_utt, (ps_decoder_t * ps), (ps))
VERSALO_FORWARD(pocketsphinxLibrary, int, ps_process_raw,
                (ps_decoder_t * ps, const int16 *data, size_t n_samples, int no_search,
                 int full_utt),
                (ps, data, n_samples, no_search, full_utt))
VERSALO_FORWARD(pocketsphinxLibrary, uint8, ps_get_in_speech, (ps_decoder_t * ps), (ps))
VERSALO_FORWARD(pocketsphinxLibrary, ps_seg_t *, ps_seg_iter, (ps_decoder_t * ps), (ps))
VERSALO_FORWARD(pocketsphinxLibrary, ps_seg_t *, ps_seg_next, (ps_seg_t * seg), (seg))
VERSALO_FORWARD(pocketsphinxLibrary, const char *, ps_seg_word, (ps_seg_t * seg), (seg))
VERSALO_FORWARD(pocketsphinxLibrary, void, ps_seg_frames,
                (ps_seg_t * seg, int *out_sf, int *out_ef), (seg, out_sf, out_ef))

VERSALO_FORWARD(sndfileLibrary, SNDFILE *, sf_open, (const char *path, int mode, SF_INFO *sfinfo),
                (path, mode, sfinfo))
VERSALO_FORWARD(sndfileLibrary, SNDFILE *, sf_open_virtual,
                (SF_VIRTUAL_IO * sfvirtual, int mode, SF_INFO *sfinfo, void *user_data),
                (sfvirtual, mode, sfinfo, user_data))
VERSALO_FORWARD(sndfileLibrary, int, sf_close, (SNDFILE * sndfile), (sndfile))
VERSALO_FORWARD(sndfileLibrary, int, sf_error, (SNDFILE * sndfile), (sndfile))
VERSALO_FORWARD(sndfileLibrary, const char *, sf_strerror, (SNDFILE * sndfile), (sndfile))
VERSALO_FORWARD(sndfileLibrary, sf_count_t, sf_readf_float,
                (SNDFILE * sndfile, float *ptr, sf_count_t frames), (sndfile, ptr, frames))
VERSALO_FORWARD(sndfileLibrary, sf_count_t, sf_write_short,
                (SNDFILE * sndfile, const short *ptr, sf_count_t items), (sndfile, ptr, items))

VERSALO_FORWARD(sphinxbaseLibrary, void, err_set_logfp, (FILE * stream), (stream))
VERSALO_FORWARD(sphinxbaseLibrary, int, cmd_ln_free_r, (cmd_ln_t * cmdln), (cmdln))

// Its arguments are strings up to a null pointer; they are handed on as they came, with null
// pointers after them.
cmd_ln_t *cmd_ln_init(cmd_ln_t *inout_cmdln, const arg_t *defn, int32 strict, ...)
{
    // Written out by hand because C++ cannot pass a variable argument list on to another variadic
    // function as it came.
    static const auto real = resolved<decltype(&cmd_ln_init)>(sphinxbaseLibrary, "cmd_ln_init");
    constexpr std::size_t most = 32;
    // Starts out all null, so whatever is not filled below ends the list for the library.
    std::array<const char *, most> given{};
    va_list arguments;
    va_start(arguments, strict);
    std::size_t count = 0;
    // A variadic call carries no count, so the caller must close the list with a null pointer;
    // without it this loop would read beyond the arguments.
    while (const char *argument = va_arg(arguments, const char *)) {
        // The last entry is kept for the closing null: 31 strings fill entries 0 to 30, and a 32nd
        // stops the program rather than being dropped silently.
        if (count == most - 1) {
            va_end(arguments);
            std::fprintf(stderr, "versalo: more than %zu recogniser settings\n", most - 1);
            std::abort();
        }
        given[count++] = argument;
    }
    va_end(arguments);
    // All 32 entries are passed whatever the count; with four strings, entry 4 is the null at
    // which the library stops, and the rest go unread. The list must grow or shrink together with
    // the constant above.
    return real(inout_cmdln, defn, strict, given[0], given[1], given[2], given[3], given[4],
                given[5], given[6], given[7], given[8], given[9], given[10], given[11], given[12],
                given[13], given[14], given[15], given[16], given[17], given[18], given[19],
                given[20], given[21], given[22], given[23], given[24], given[25], given[26],
                given[27], given[28], given[29], given[30], given[31]);
}
}

#undef VERSALO_FORWARD
