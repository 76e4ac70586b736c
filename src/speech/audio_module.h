#pragma once

#include <QString>
#include <QStringList>

class AudioDevices;

// The audio devices come from a module of their own (versalo_audio.so, beside the program in
// the build folder, in its library folder once installed), loaded the first time sound is
// played or recorded. Whoever needs the devices asks first, so that a module that cannot be
// loaded becomes a message where sound is asked for instead of stopping the program.
namespace AudioModule {

// Loads the module once; empty when it is there, otherwise the loader's reason.
QString loadProblem();
// Only after loadProblem() has come back empty.
AudioDevices &devices();

// Where the module is looked for, in turn: the file the environment variable
// VERSALO_AUDIO_MODULE names if it is set (tests, a moved installation), else the program's
// folder, then the installed library folder relative to it.
QStringList candidates();

struct Loaded
{
    AudioDevices *devices = nullptr;
    QString problem; // when devices is nullptr
};
// The first of the files that loads as the module, each time anew.
Loaded load(const QStringList &files);

} // namespace AudioModule
