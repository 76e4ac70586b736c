#include "speech/audio_module.h"

#include "speech/audio_devices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

#define VERSALO_STRINGIFY(NAME) VERSALO_STRINGIFY_NAME(NAME)
#define VERSALO_STRINGIFY_NAME(NAME) #NAME

namespace {

constexpr char moduleVariable[] = "VERSALO_AUDIO_MODULE";

// Why one file did not load, for the message.
QString openProblem(const QString &file)
{
    const char *reason = dlerror();
    return reason ? QString::fromLocal8Bit(reason) : file;
}

const AudioModule::Loaded &loaded()
{
    // The application object exists by the time sound is asked for, and a static here is
    // made once even when two threads ask together.
    static const AudioModule::Loaded module = AudioModule::load(AudioModule::candidates());
    return module;
}

} // namespace

QStringList AudioModule::candidates()
{
    if (const QString given = qEnvironmentVariable(moduleVariable); !given.isEmpty())
        return {given};
    const QString folder = QCoreApplication::applicationDirPath();
    const QString name = QStringLiteral(VERSALO_AUDIO_MODULE_NAME);
    return {
        folder + u'/' + name,
        QDir::cleanPath(folder + u'/' + QStringLiteral(VERSALO_AUDIO_MODULE_FOLDER) + u'/' + name)};
}

AudioModule::Loaded AudioModule::load(const QStringList &files)
{
    Loaded loaded;
    QStringList missing;
    for (const QString &file : files) {
        if (!QFile::exists(file)) {
            missing.append(file);
            continue;
        }
        void *handle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            loaded.problem = openProblem(file);
            continue;
        }
        const auto entry = reinterpret_cast<AudioDevicesEntry>(
            dlsym(handle, VERSALO_STRINGIFY(VERSALO_AUDIO_ENTRY)));
        if (!entry) {
            loaded.problem =
                QCoreApplication::translate("Audio", "%1 is not this version's audio module")
                    .arg(file);
            dlclose(handle);
            continue;
        }
        loaded.devices = entry();
        loaded.problem.clear();
        return loaded;
    }
    // A file that is there and fails says more than the places where none is.
    if (loaded.problem.isEmpty())
        loaded.problem = QCoreApplication::translate("Audio", "no audio module at %1")
                             .arg(missing.join(QStringLiteral(" or ")));
    return loaded;
}

QString AudioModule::loadProblem()
{
    return loaded().problem;
}

AudioDevices &AudioModule::devices()
{
    return *loaded().devices;
}
