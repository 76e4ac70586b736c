// The practice view in the main window against QPlainTextEdit doing the nearest operation in the
// same run, on texts of three sizes and two kinds: a mode change or amount against a
// setPlainText of the text, a font-size change against its zoom, a resize against its resize, a
// scroll by a page against its scroll, each followed by one paint. Run with
// --benchmark_repetitions and --benchmark_enable_random_interleaving so that the program and
// QPlainTextEdit alternate (bench/ratios.py does).

#include "app/ui/main_window.h"
#include "practice/practice_session.h"
#include "practice/random_source.h"
#include "practice/reveal_lookup.h"
#include "practice/ui/practice_view.h"
#include "practice/width_cache.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "bench_support.h"
#include "data_home.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;
using BenchSupport::TextKind;

namespace {

const QString &sampleText(benchmark::State &state)
{
    const int kilobytes = int(state.range(0));
    const auto kind = TextKind(state.range(1));
    static QHash<int, QString> texts;
    const int key = kilobytes * 2 + int(kind);
    auto found = texts.find(key);
    if (found == texts.end())
        found = texts.insert(key,
                             BenchSupport::generatedText(qsizetype(kilobytes) * 1024, false, kind));
    return found.value();
}

// One main window for the whole run, on a data folder of its own, 800 x 600 as at a first
// start. main() destroys it while the application object still exists.
std::unique_ptr<MainWindow> theWindow;

MainWindow &window()
{
    static DataHome home;
    if (!theWindow) {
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

void prepare(MainWindow &w, const QString &text, Mode mode, int amount = 5)
{
    if (w.practice().currentText() != text)
        w.loadText(u"Sample"_s, text);
    w.practice().resetFont();
    w.practice().selectMode(mode);
    w.practice().setAmount(amount);
    w.practiceView()->setTopLine(0);
}

void setCounters(benchmark::State &state, const QString &text)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

// The Qt plain-text view with the same text, font and size as the practice view, shown.
struct PlainEdit
{
    explicit PlainEdit(const QString &text)
    {
        MainWindow &w = window();
        edit.setFont(w.practiceView()->font());
        edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit.resize(w.practiceView()->size());
        edit.setPlainText(text);
        edit.show();
        QApplication::processEvents();
    }
    QPlainTextEdit edit;
    QImage image;
};

// A press of a mode's label: a render with new hidden words, then one paint.
void BM_ModeChange(benchmark::State &state)
{
    const QString &text = sampleText(state);
    const Mode mode = Modes::fromIndex(int(state.range(2)));
    MainWindow &w = window();
    prepare(w, text, mode, int(state.range(3)));
    QImage image;
    for (auto _ : state) {
        w.practice().selectMode(mode);
        paintOnce(w.practiceView(), image);
        benchmark::DoNotOptimize(image.constBits());
    }
    setCounters(state, text);
}

// The nearest thing QPlainTextEdit does to a new render: it is given the text anew.
void BM_PlainTextEditSetText(benchmark::State &state)
{
    const QString &text = sampleText(state);
    PlainEdit plain(text);
    for (auto _ : state) {
        plain.edit.setPlainText(text);
        paintOnce(&plain.edit, plain.image);
        benchmark::DoNotOptimize(plain.image.constBits());
    }
    setCounters(state, text);
}

// Whether a timed change ends with the paint, or once the whole text is laid out and rendered
// as well (the counter and the scroll bar follow it), as when the user waits between changes.
enum class Until { Painted, WholeText };

void finish(MainWindow &w, Until until)
{
    if (until == Until::WholeText)
        w.practice().finishLayout();
}

// A resize by 40 pixels, back and forth: the layout pass, new display lines, a render keeping
// the hidden words, and one paint.
void resizeWindow(benchmark::State &state, Until until)
{
    const QString &text = sampleText(state);
    MainWindow &w = window();
    prepare(w, text, Mode::CoverText);
    QImage image;
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        w.resize(wide ? 840 : 800, 600);
        QApplication::sendPostedEvents();
        paintOnce(w.practiceView(), image);
        finish(w, until);
        benchmark::DoNotOptimize(image.constBits());
    }
    w.resize(800, 600);
    QApplication::sendPostedEvents();
    setCounters(state, text);
}

void BM_Resize(benchmark::State &state)
{
    resizeWindow(state, Until::Painted);
}

void BM_ResizeWhole(benchmark::State &state)
{
    resizeWindow(state, Until::WholeText);
}

// The practice view alone resized by 40 pixels, as its panel's layout does on a window resize:
// the relayout for the new width, the render and one paint, without the window's own chrome
// (title strip, frames, bottom bar, line numbers), which QPlainTextEdit has none of.
void BM_ViewResize(benchmark::State &state)
{
    const QString &text = sampleText(state);
    MainWindow &w = window();
    prepare(w, text, Mode::CoverText);
    PracticeView *view = w.practiceView();
    const QSize size = view->size();
    QImage image;
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        view->resize(size + QSize(wide ? 40 : 0, 0));
        w.practice().refresh(PracticeEvent::WindowResized);
        paintOnce(view, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    view->resize(size);
    w.practice().refresh(PracticeEvent::WindowResized);
    setCounters(state, text);
}

void BM_PlainTextEditResize(benchmark::State &state)
{
    const QString &text = sampleText(state);
    PlainEdit plain(text);
    const QSize size = plain.edit.size();
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        plain.edit.resize(size + QSize(wide ? 40 : 0, 0));
        QApplication::sendPostedEvents();
        paintOnce(&plain.edit, plain.image);
        benchmark::DoNotOptimize(plain.image.constBits());
    }
    setCounters(state, text);
}

// Whether every remembered width is dropped before each change, as when a size is chosen for
// the first time.
enum class Widths { Remembered, Dropped };

// Ctrl+Up and Ctrl+Down alternately: the layout in the new font, a render, one paint. The
// widths of both sizes are remembered after the first round unless they are dropped. On a long
// text the paint comes once the view's own lines are laid out and rendered; the next change
// drops the rest.
void changeFontSize(benchmark::State &state, Widths widths, Until until)
{
    const QString &text = sampleText(state);
    MainWindow &w = window();
    prepare(w, text, Mode::CoverText);
    QImage image;
    bool larger = false;
    for (auto _ : state) {
        if (widths == Widths::Dropped) {
            state.PauseTiming();
            WidthCache::dropAll();
            state.ResumeTiming();
        }
        larger = !larger;
        if (larger)
            w.practice().enlargeFont();
        else
            w.practice().reduceFont();
        paintOnce(w.practiceView(), image);
        finish(w, until);
        benchmark::DoNotOptimize(image.constBits());
    }
    w.practice().resetFont();
    setCounters(state, text);
}

void BM_FontSize(benchmark::State &state)
{
    changeFontSize(state, Widths::Remembered, Until::Painted);
}

void BM_FontSizeWhole(benchmark::State &state)
{
    changeFontSize(state, Widths::Remembered, Until::WholeText);
}

void BM_FontSizeCold(benchmark::State &state)
{
    changeFontSize(state, Widths::Dropped, Until::Painted);
}

// Its zoom by one point in and out, as Ctrl+wheel does.
void BM_PlainTextEditZoom(benchmark::State &state)
{
    const QString &text = sampleText(state);
    PlainEdit plain(text);
    bool larger = false;
    for (auto _ : state) {
        larger = !larger;
        if (larger)
            plain.edit.zoomIn(1);
        else
            plain.edit.zoomOut(1);
        QApplication::sendPostedEvents();
        paintOnce(&plain.edit, plain.image);
        benchmark::DoNotOptimize(plain.image.constBits());
    }
    setCounters(state, text);
}

// Page Down through the text and back to the top at its end, with one paint each.
void BM_Scroll(benchmark::State &state)
{
    const QString &text = sampleText(state);
    MainWindow &w = window();
    prepare(w, text, Mode::CoverText);
    PracticeView *view = w.practiceView();
    QImage image;
    for (auto _ : state) {
        const int next = view->topLine() + view->linesThatFit();
        view->setTopLine(next > view->maximumTopLine() ? 0 : next);
        paintOnce(view, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    setCounters(state, text);
}

void BM_PlainTextEditScroll(benchmark::State &state)
{
    const QString &text = sampleText(state);
    PlainEdit plain(text);
    QScrollBar *bar = plain.edit.verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        paintOnce(&plain.edit, plain.image);
        benchmark::DoNotOptimize(plain.image.constBits());
    }
    setCounters(state, text);
}

// Opening a text: the program's loadText and one paint, against setPlainText and one paint of
// a new QPlainTextEdit. Two copies of one text alternate, so their words are measured after the
// first round unless the widths are dropped, as for a text whose words were never seen.
void openText(benchmark::State &state, Widths widths, Until until)
{
    const QString &text = sampleText(state);
    MainWindow &w = window();
    prepare(w, text, Mode::CoverText);
    // Alternating with a copy makes every open a new text.
    const QString other = text + u' ';
    QImage image;
    bool first = false;
    for (auto _ : state) {
        if (widths == Widths::Dropped) {
            state.PauseTiming();
            WidthCache::dropAll();
            state.ResumeTiming();
        }
        first = !first;
        w.loadText(u"Sample"_s, first ? other : text);
        paintOnce(w.practiceView(), image);
        finish(w, until);
        benchmark::DoNotOptimize(image.constBits());
    }
    setCounters(state, text);
}

void BM_OpenText(benchmark::State &state)
{
    openText(state, Widths::Remembered, Until::Painted);
}

void BM_OpenTextWhole(benchmark::State &state)
{
    openText(state, Widths::Remembered, Until::WholeText);
}

void BM_OpenTextCold(benchmark::State &state)
{
    openText(state, Widths::Dropped, Until::Painted);
}

void BM_PlainTextEditOpenText(benchmark::State &state)
{
    const QString &text = sampleText(state);
    const QSize size = window().practiceView()->size();
    const QFont font = window().practiceView()->font();
    QImage image;
    for (auto _ : state) {
        QPlainTextEdit edit;
        edit.setFont(font);
        edit.resize(size);
        edit.setPlainText(text);
        paintOnce(&edit, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    setCounters(state, text);
}

// The look-up under the pointer, at points spread over the visible lines.
void BM_HoverLookUp(benchmark::State &state)
{
    const QString &text = sampleText(state);
    MainWindow &w = window();
    prepare(w, text, Mode::CoverText);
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

} // namespace

BENCHMARK(BM_ModeChange)->Apply(BenchSupport::sizesModesAndAmounts);
BENCHMARK(BM_PlainTextEditSetText)->Apply(BenchSupport::sizes);
BENCHMARK(BM_Resize)->Apply(BenchSupport::sizes);
BENCHMARK(BM_ResizeWhole)->Apply(BenchSupport::sizes);
BENCHMARK(BM_ViewResize)->Apply(BenchSupport::sizes);
BENCHMARK(BM_PlainTextEditResize)->Apply(BenchSupport::sizes);
BENCHMARK(BM_FontSize)->Apply(BenchSupport::sizes);
BENCHMARK(BM_FontSizeWhole)->Apply(BenchSupport::sizes);
BENCHMARK(BM_FontSizeCold)->Apply(BenchSupport::sizes);
BENCHMARK(BM_PlainTextEditZoom)->Apply(BenchSupport::sizes);
BENCHMARK(BM_Scroll)->Apply(BenchSupport::sizes);
BENCHMARK(BM_PlainTextEditScroll)->Apply(BenchSupport::sizes);
BENCHMARK(BM_OpenText)->Apply(BenchSupport::sizes);
BENCHMARK(BM_OpenTextWhole)->Apply(BenchSupport::sizes);
BENCHMARK(BM_OpenTextCold)->Apply(BenchSupport::sizes);
BENCHMARK(BM_PlainTextEditOpenText)->Apply(BenchSupport::sizes);
BENCHMARK(BM_HoverLookUp)->Apply(BenchSupport::sizes)->Unit(benchmark::kNanosecond);

int main(int argc, char **argv)
{
    return BenchSupport::run<QApplication>(argc, argv, [] { theWindow.reset(); });
}
