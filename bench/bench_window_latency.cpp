// Key press to screen in real windows: the program and a QPlainTextEdit holding the same text
// run as their own processes on the X display in DISPLAY (an Xvfb); keys are sent through the
// XTEST extension, or the window is resized from outside as a window manager would, and each
// time is taken from the press or the resize to the last damage of the window that the X
// DAMAGE extension reports. Start-up is taken from the start of the process to the last damage
// of its first showing, beside a minimal Qt window. The resident memory is read after the start
// and a second after the last key. Without a display it reports so and measures nothing.
//
// The same executable is the other side (window_peer.h), and so is bench_window_peer, which
// links Qt Widgets alone.

#include "collection/collection_store.h"
#include "collection/default_collection.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <QThread>

#include "bench_support.h"
#include "collection_file.h"
#include "window_peer.h"

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <sys/select.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using BenchSupport::TextKind;

namespace {

using Clock = std::chrono::steady_clock;

// Damage that stops for this long means the window has finished painting.
constexpr auto quietTime = std::chrono::milliseconds(250);
constexpr auto giveUpTime = std::chrono::seconds(30);

QString programPath()
{
    const QString given = qEnvironmentVariable("VERSALO_BINARY");
    if (!given.isEmpty())
        return given;
    return QCoreApplication::applicationDirPath() + u"/../versalo"_s;
}

// One X connection for the run, with the two extensions.
struct XConnection
{
    Display *display = nullptr;
    int damageEvent = 0;
    bool usable = false;

    XConnection()
    {
        display = XOpenDisplay(nullptr);
        if (!display)
            return;
        // A window that went away with its process takes its damage object along.
        XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
        int damageError = 0;
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        usable = XDamageQueryExtension(display, &damageEvent, &damageError) &&
                 XTestQueryExtension(display, &event, &error, &major, &minor);
    }
    ~XConnection()
    {
        if (display)
            XCloseDisplay(display);
    }
};

XConnection &x()
{
    static XConnection connection;
    return connection;
}

// The mapped top-level window of a process, by the process id its toolkit puts on it.
Window windowOf(qint64 pid)
{
    Display *d = x().display;
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(d, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(d, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &after, &data) == Success &&
            data) {
            if (items == 1 && format == 32 &&
                qint64(*reinterpret_cast<unsigned long *>(data)) == pid)
                found = children[i];
            XFree(data);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// The first and the last damage of a window before it went quiet: the first is when something
// of the change is on screen (a long text's own lines, say), the last when all of it is (its
// counter and scroll bar too).
struct DamageSpan
{
    Clock::time_point first;
    Clock::time_point last;
};

// Waits for damage of the window until it goes quiet; nothing if none came.
std::optional<DamageSpan> damageUntilQuiet(Window window)
{
    Display *d = x().display;
    std::optional<Clock::time_point> first;
    std::optional<Clock::time_point> last;
    const Clock::time_point start = Clock::now();
    for (;;) {
        while (XPending(d)) {
            XEvent event;
            XNextEvent(d, &event);
            if (event.type == x().damageEvent + XDamageNotify &&
                reinterpret_cast<XDamageNotifyEvent *>(&event)->drawable == window) {
                last = Clock::now();
                if (!first)
                    first = last;
            }
        }
        const Clock::time_point now = Clock::now();
        if ((last && now - *last >= quietTime) || now - start >= giveUpTime)
            return last ? std::optional<DamageSpan>(DamageSpan{*first, *last}) : std::nullopt;
        fd_set read;
        FD_ZERO(&read);
        FD_SET(ConnectionNumber(d), &read);
        timeval wait{0, 10'000};
        select(ConnectionNumber(d) + 1, &read, nullptr, nullptr, &wait);
    }
}

// A process with a window on the display, watched for damage, ended with the benchmark.
class WindowProcess
{
public:
    WindowProcess(const QString &program, const QStringList &arguments,
                  const QProcessEnvironment &environment)
    {
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_started = Clock::now();
        m_process.start();
        if (!m_process.waitForStarted())
            return;
        const Clock::time_point start = Clock::now();
        while (!m_window && Clock::now() - start < giveUpTime) {
            m_window = windowOf(m_process.processId());
            if (!m_window)
                QThread::msleep(2);
        }
        if (!m_window)
            return;
        Display *d = x().display;
        m_damage = XDamageCreate(d, m_window, XDamageReportRawRectangles);
        XSetInputFocus(d, m_window, RevertToParent, CurrentTime);
        XWindowAttributes attributes;
        XGetWindowAttributes(d, m_window, &attributes);
        XTestFakeMotionEvent(d, DefaultScreen(d), attributes.x + attributes.width / 2,
                             attributes.y + attributes.height / 2, CurrentTime);
        XFlush(d);
        m_firstShown = damageUntilQuiet(m_window);
    }
    ~WindowProcess()
    {
        if (m_damage)
            XDamageDestroy(x().display, m_damage);
        m_process.kill();
        m_process.waitForFinished();
    }

    bool isShown() const { return m_window != 0 && m_firstShown.has_value(); }
    // The process's resident memory in megabytes, as the kernel counts it.
    double residentMegabytes() const
    {
        QFile status(u"/proc/%1/status"_s.arg(m_process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
        }
        return 0;
    }
    // From the start of the process to the end of the first painting.
    double startUpSeconds() const
    {
        return std::chrono::duration<double>(m_firstShown->last - m_started).count();
    }
    // From the start of the process to the first damage of its window.
    double mappedSeconds() const
    {
        return std::chrono::duration<double>(m_firstShown->first - m_started).count();
    }

    // Seconds from a key press to the window's first and last damage.
    struct Times
    {
        double first = 0;
        double last = 0;
    };
    // Presses the key (with Control when asked) and waits for the window to go quiet.
    std::optional<Times> press(KeySym key, bool control = false)
    {
        Display *d = x().display;
        const KeyCode code = XKeysymToKeycode(d, key);
        const KeyCode controlCode = XKeysymToKeycode(d, XK_Control_L);
        const Clock::time_point pressed = Clock::now();
        if (control)
            XTestFakeKeyEvent(d, controlCode, True, CurrentTime);
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        if (control)
            XTestFakeKeyEvent(d, controlCode, False, CurrentTime);
        XFlush(d);
        return timesSince(pressed);
    }
    // Resizes the window from outside, as a window manager does, and waits for it to go quiet.
    std::optional<Times> resize(QSize size)
    {
        Display *d = x().display;
        const Clock::time_point asked = Clock::now();
        XResizeWindow(d, m_window, unsigned(size.width()), unsigned(size.height()));
        XFlush(d);
        return timesSince(asked);
    }

private:
    std::optional<Times> timesSince(Clock::time_point start)
    {
        const std::optional<DamageSpan> damage = damageUntilQuiet(m_window);
        if (!damage)
            return std::nullopt;
        return Times{std::chrono::duration<double>(damage->first - start).count(),
                     std::chrono::duration<double>(damage->last - start).count()};
    }

    QProcess m_process;
    Window m_window = 0;
    Damage m_damage = 0;
    Clock::time_point m_started;
    std::optional<DamageSpan> m_firstShown;
};

// A data folder whose collection holds the sample text alone, given texts, or the default
// collection of a first start, and the text the program shows first as a file.
struct Fixture
{
    QTemporaryDir home;
    QString textPath;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    explicit Fixture(benchmark::State &state)
    {
        const QString text =
            BenchSupport::generatedText(state.range(0) * 1024, false, TextKind(state.range(1)));
        writeCollectionFile(home.filePath(u"versalo/texts.dat"_s), {{u"Sample"_s, text}});
        prepare(text);
    }
    // The texts given, the first of them shown at the start.
    explicit Fixture(const QList<std::pair<QString, QString>> &entries)
    {
        writeCollectionFile(home.filePath(u"versalo/texts.dat"_s), entries);
        prepare(entries.first().second);
    }
    // The collection a first start writes, as the second start finds it.
    Fixture()
    {
        QDir().mkpath(home.filePath(u"versalo"_s));
        QFile collection(home.filePath(u"versalo/texts.dat"_s));
        if (collection.open(QIODevice::WriteOnly))
            collection.write(DefaultCollection::fileBytes());
        // The edit is given the lines the program shows, without the file's CR LF.
        prepare(QString::fromUtf8(DefaultCollection::welcomeText()).replace(u"\r\n"_s, u"\n"_s));
    }

private:
    void prepare(const QString &text)
    {
        textPath = home.filePath(u"sample.txt"_s);
        QFile file(textPath);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
        environment.insert(u"XDG_DATA_HOME"_s, home.path());
        environment.remove(u"QT_QPA_PLATFORM"_s);
    }
};

bool displayUsable(benchmark::State &state)
{
    if (x().usable)
        return true;
    state.SkipWithError("needs an X display with DAMAGE and XTEST in DISPLAY");
    return false;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// What one iteration does to the window: a key, a resize.
using Action = std::function<std::optional<WindowProcess::Times>(WindowProcess &, std::size_t)>;

// The keys in turn, one per iteration, with Control where asked.
Action keys(std::vector<std::pair<KeySym, bool>> keys)
{
    return [keys = std::move(keys)](WindowProcess &process, std::size_t iteration) {
        const auto &[key, control] = keys[iteration % keys.size()];
        return process.press(key, control);
    };
}

// 40 pixels wider and back, as the view benchmarks resize.
Action widerAndBack()
{
    return [](WindowProcess &process, std::size_t iteration) {
        return process.resize(QSize(iteration % 2 == 0 ? 840 : 800, 600));
    };
}

// Does the action once per iteration and reports the times.
void actInTurn(benchmark::State &state, WindowProcess &process, const Action &action)
{
    if (!process.isShown()) {
        state.SkipWithError("the window did not show");
        return;
    }
    std::size_t next = 0;
    std::vector<double> firsts;
    for (auto _ : state) {
        const std::optional<WindowProcess::Times> times = action(process, next++);
        if (!times) {
            state.SkipWithError("no damage after the action");
            return;
        }
        state.SetIterationTime(times->last);
        firsts.push_back(times->first);
    }
    state.counters["first damage ms"] = 1000 * median(firsts);
    // Once the program has rested a while, as between a user's actions.
    QThread::sleep(1);
    state.counters["resident MB"] = process.residentMegabytes();
}

void program(benchmark::State &state, const Action &action)
{
    if (!displayUsable(state))
        return;
    Fixture fixture(state);
    WindowProcess process(programPath(), {}, fixture.environment);
    actInTurn(state, process, action);
}

void plainTextEdit(benchmark::State &state, const Action &action)
{
    if (!displayUsable(state))
        return;
    Fixture fixture(state);
    WindowProcess process(QCoreApplication::applicationFilePath(),
                          {u"--plain-text-edit"_s, fixture.textPath}, fixture.environment);
    actInTurn(state, process, action);
}

void BM_WindowModeChange(benchmark::State &state)
{
    program(state, keys({{XK_Down, false}}));
}
void BM_WindowPlainTextEditSetText(benchmark::State &state)
{
    plainTextEdit(state, keys({{XK_F5, false}}));
}
void BM_WindowFontSize(benchmark::State &state)
{
    program(state, keys({{XK_KP_Add, false}, {XK_KP_Subtract, false}}));
}
void BM_WindowPlainTextEditZoom(benchmark::State &state)
{
    plainTextEdit(state, keys({{XK_F6, false}, {XK_F7, false}}));
}
void BM_WindowScroll(benchmark::State &state)
{
    program(state, keys({{XK_Next, false}, {XK_Prior, false}}));
}
void BM_WindowPlainTextEditScroll(benchmark::State &state)
{
    plainTextEdit(state, keys({{XK_Next, false}, {XK_Prior, false}}));
}

// The window 40 pixels wider and back, against the QPlainTextEdit's window.
void BM_WindowResize(benchmark::State &state)
{
    program(state, widerAndBack());
}
void BM_WindowPlainTextEditResize(benchmark::State &state)
{
    plainTextEdit(state, widerAndBack());
}

void startUp(benchmark::State &state, const Fixture &fixture, const QString &program,
             const QStringList &arguments)
{
    if (!displayUsable(state))
        return;
    double resident = 0;
    std::vector<double> firsts;
    for (auto _ : state) {
        WindowProcess process(program, arguments, fixture.environment);
        if (!process.isShown()) {
            state.SkipWithError("the window did not show");
            return;
        }
        state.SetIterationTime(process.startUpSeconds());
        firsts.push_back(process.mappedSeconds());
        resident = std::max(resident, process.residentMegabytes());
    }
    state.counters["resident MB"] = resident;
    state.counters["first damage ms"] = 1000 * median(firsts);
}

void BM_WindowStartUp(benchmark::State &state)
{
    startUp(state, Fixture(state), programPath(), {});
}
void BM_WindowPlainTextEditStartUp(benchmark::State &state)
{
    const Fixture fixture(state);
    startUp(state, fixture, QCoreApplication::applicationFilePath(),
            {u"--plain-text-edit"_s, fixture.textPath});
}
// The start users meet most: the default collection, its first text on screen.
void BM_WindowStartUpDefaultCollection(benchmark::State &state)
{
    startUp(state, Fixture(), programPath(), {});
}
// A collection of 20 MB whose current text is 2 MB of prose.
void BM_WindowStartUpLargeCollection(benchmark::State &state)
{
    startUp(state, Fixture(BenchSupport::largeCollection()), programPath(), {});
}
// The nearest operation to it: that text in a QPlainTextEdit with the program's font.
void BM_WindowPlainTextEditStartUpDefaultCollection(benchmark::State &state)
{
    const Fixture fixture;
    startUp(state, fixture, QCoreApplication::applicationFilePath(),
            {u"--plain-text-edit"_s, fixture.textPath});
}
// A window that draws no text at all.
void BM_WindowMinimalStartUp(benchmark::State &state)
{
    startUp(state, Fixture(), QCoreApplication::applicationFilePath(), {u"--minimal-window"_s});
}

// The same two from a program that links Qt Widgets alone, not the program's libraries.
QString qtOnlyPeer()
{
    return QCoreApplication::applicationDirPath() + u"/bench_window_peer"_s;
}
void BM_WindowPlainTextEditStartUpDefaultCollectionQtOnly(benchmark::State &state)
{
    const Fixture fixture;
    startUp(state, fixture, qtOnlyPeer(), {u"--plain-text-edit"_s, fixture.textPath});
}
void BM_WindowMinimalStartUpQtOnly(benchmark::State &state)
{
    startUp(state, Fixture(), qtOnlyPeer(), {u"--minimal-window"_s});
}

void keyBenchmark(benchmark::internal::Benchmark *b)
{
    BenchSupport::sizes(b);
    b->UseManualTime()->Iterations(12);
}

void startUpBenchmark(benchmark::internal::Benchmark *b)
{
    BenchSupport::sizes(b);
    b->UseManualTime()->Iterations(5);
}

void singleStartUpBenchmark(benchmark::internal::Benchmark *b)
{
    b->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_WindowModeChange)->Apply(keyBenchmark);
BENCHMARK(BM_WindowPlainTextEditSetText)->Apply(keyBenchmark);
BENCHMARK(BM_WindowFontSize)->Apply(keyBenchmark);
BENCHMARK(BM_WindowPlainTextEditZoom)->Apply(keyBenchmark);
BENCHMARK(BM_WindowScroll)->Apply(keyBenchmark);
BENCHMARK(BM_WindowPlainTextEditScroll)->Apply(keyBenchmark);
BENCHMARK(BM_WindowResize)->Apply(keyBenchmark);
BENCHMARK(BM_WindowPlainTextEditResize)->Apply(keyBenchmark);
BENCHMARK(BM_WindowStartUp)->Apply(startUpBenchmark);
BENCHMARK(BM_WindowPlainTextEditStartUp)->Apply(startUpBenchmark);
BENCHMARK(BM_WindowStartUpDefaultCollection)->Apply(singleStartUpBenchmark);
BENCHMARK(BM_WindowStartUpLargeCollection)->Apply(singleStartUpBenchmark);
BENCHMARK(BM_WindowPlainTextEditStartUpDefaultCollection)->Apply(singleStartUpBenchmark);
BENCHMARK(BM_WindowMinimalStartUp)->Apply(singleStartUpBenchmark);
BENCHMARK(BM_WindowPlainTextEditStartUpDefaultCollectionQtOnly)->Apply(singleStartUpBenchmark);
BENCHMARK(BM_WindowMinimalStartUpQtOnly)->Apply(singleStartUpBenchmark);

int main(int argc, char **argv)
{
    if (const int peer = WindowPeer::runIfAsked(argc, argv); peer >= 0)
        return peer;
    // The harness itself needs no window of its own.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
