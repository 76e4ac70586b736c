// The practice view in the main window: a mode change, a resize and a hover look-up on the
// 2 KB poem and the 200 KB text of the engine benchmark (and the 2 MB text for the huge-text
// case), against a QPlainTextEdit that shows the same plain text at the same size and paints
// once.

#include "app/ui/main_window.h"
#include "practice/practice_session.h"
#include "practice/random_source.h"
#include "practice/reveal_lookup.h"
#include "practice/ui/practice_view.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString &sampleText(int kilobytes)
{
    static QHash<int, QString> texts;
    auto found = texts.find(kilobytes);
    if (found == texts.end())
        found = texts.insert(kilobytes, BenchSupport::generatedText(qsizetype(kilobytes) * 1024));
    return found.value();
}

// One main window for the whole run, on a data folder of its own, 800 x 600 as at a first
// start. main() destroys it while the application object still exists.
std::unique_ptr<MainWindow> theWindow;

MainWindow &window()
{
    static QTemporaryDir home;
    if (!theWindow) {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        theWindow = std::make_unique<MainWindow>();
        theWindow->practice().setRandomSource(std::make_unique<SeededRandomSource>(1));
        theWindow->setMessageHandler([](const QString &) {});
        theWindow->show();
        QApplication::processEvents();
    }
    return *theWindow;
}

void paintOnce(QWidget *widget, QImage &image)
{
    if (image.size() != widget->size())
        image = QImage(widget->size(), QImage::Format_ARGB32_Premultiplied);
    widget->render(&image);
}

void prepare(MainWindow &w, int kilobytes, Mode mode)
{
    const QString &text = sampleText(kilobytes);
    if (w.practice().currentText() != text)
        w.loadText(u"Sample"_s, text);
    w.practice().selectMode(mode);
    w.practice().setAmount(5);
}

void setCounters(benchmark::State &state, const MainWindow &w, int kilobytes)
{
    state.counters["lines"] = double(w.practice().engine().displayLines().size());
    state.SetBytesProcessed(int64_t(state.iterations()) * sampleText(kilobytes).size());
}

// (a) A press of the active mode's label: a render with new hidden words, then one paint.
void BM_ModeChange(benchmark::State &state)
{
    const int kilobytes = int(state.range(0));
    const Mode mode = Modes::fromIndex(int(state.range(1)));
    MainWindow &w = window();
    prepare(w, kilobytes, mode);
    QImage image;
    for (auto _ : state) {
        w.practice().selectMode(mode);
        paintOnce(w.practiceView(), image);
        benchmark::DoNotOptimize(image.constBits());
    }
    setCounters(state, w, kilobytes);
}

// (b) A resize by a few pixels, back and forth: the layout pass, new display lines, a render
// keeping the hidden words, and one paint.
void BM_Resize(benchmark::State &state)
{
    const int kilobytes = int(state.range(0));
    MainWindow &w = window();
    prepare(w, kilobytes, Mode::CoverText);
    QImage image;
    int renders = 0;
    const auto connection = QObject::connect(&w, &MainWindow::rendered, [&renders] { ++renders; });
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        w.resize(wide ? 840 : 800, 600);
        QApplication::sendPostedEvents();
        paintOnce(w.practiceView(), image);
        benchmark::DoNotOptimize(image.constBits());
    }
    QObject::disconnect(connection);
    w.resize(800, 600);
    QApplication::sendPostedEvents();
    // Each resize must have laid the text out and rendered it once.
    state.counters["renders/iteration"] = double(renders) / double(state.iterations());
    setCounters(state, w, kilobytes);
}

// (c) The look-up under the pointer, at points spread over the visible lines.
void BM_HoverLookUp(benchmark::State &state)
{
    const int kilobytes = int(state.range(0));
    MainWindow &w = window();
    prepare(w, kilobytes, Mode::CoverText);
    const PracticeView *view = w.practiceView();
    RevealQuery query;
    query.topLine = 0;
    query.lineHeight = view->lineHeight();
    query.leftMargin = PracticeView::margin;
    int step = 0;
    qint64 found = 0;
    for (auto _ : state) {
        query.x = 10 + (step * 37) % qMax(1, view->width() - 20);
        query.y = (step * 11) % qMax(1, view->height());
        ++step;
        const RevealHit hit = w.practice().engine().lookUp(query);
        found += hit.isEmpty() ? 0 : 1;
        benchmark::DoNotOptimize(hit.text.constData());
    }
    state.counters["hit share"] = double(found) / double(state.iterations());
}

// (d) The plain text shown by Qt's own plain-text view at the practice view's size, and
// painted once.
void BM_PlainTextEdit(benchmark::State &state)
{
    const int kilobytes = int(state.range(0));
    const QString &text = sampleText(kilobytes);
    MainWindow &w = window();
    QPlainTextEdit edit;
    edit.setFont(w.practiceView()->font());
    edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit.resize(w.practiceView()->size());
    edit.show();
    QApplication::processEvents();
    QImage image;
    for (auto _ : state) {
        edit.setPlainText(text);
        paintOnce(&edit, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

} // namespace

BENCHMARK(BM_ModeChange)->Apply(BenchSupport::sizesAndModes);
BENCHMARK(BM_Resize)->Apply(BenchSupport::sizes);
BENCHMARK(BM_HoverLookUp)->Arg(2)->Arg(200)->Arg(2048)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_PlainTextEdit)->Apply(BenchSupport::sizes);

int main(int argc, char **argv)
{
    return BenchSupport::run<QApplication>(argc, argv, [] { theWindow.reset(); });
}
