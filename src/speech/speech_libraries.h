#pragma once

// The speech libraries are loaded the first time they are needed, not at the start. Whoever
// sets one up asks first, so that a library that cannot be loaded becomes a message where
// speech is asked for instead of stopping the program.
namespace SpeechLibraries {

enum class Library {
    Synthesis,   // espeak-ng
    Recognition, // pocketsphinx with sphinxbase
    SoundFiles,  // libsndfile with its codecs (FLAC, Ogg, Vorbis, Opus, MP3)
};

// Loads the library once; nullptr when it is there, else the loader's reason.
const char *loadProblem(Library library);

} // namespace SpeechLibraries
