// Files in and out. Opening a 10 MB text file (read, decode, line ends, add to the collection
// with its save) against a plain read of the same bytes plus the same collection save; laying
// out a worksheet of a 2 000-line text against the plain wrap of that text at the paper's
// width; the print preview of a one-page poem against the same dialog showing one line.

#include "bench_support.h"

#include "collection/collection_store.h"
#include "files/text_file_import.h"
#include "files/ui/worksheet_preview.h"
#include "files/worksheet_maker.h"
#include "files/worksheet_paper.h"
#include "files/worksheet_printer.h"
#include "practice/display_layout.h"
#include "practice/practice_font.h"
#include "practice/random_source.h"

#include <QApplication>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype openBytes = 10 * 1000 * 1000;

// Encodings of the opened file: UTF-8 with LF line ends (a text written on Linux), and
// Windows-1252 with CR LF, which is read only after the UTF-8 check has failed.
enum class FileKind { Utf8Lf = 0, Windows1252 = 1 };

struct OpenFixture
{
    QTemporaryDir dir;
    QString paths[2];

    OpenFixture()
    {
        const QString text =
            BenchSupport::generatedText(openBytes, false, BenchSupport::TextKind::Prose);
        paths[0] = dir.filePath(u"prose-utf8.txt"_s);
        paths[1] = dir.filePath(u"prose-1252.txt"_s);
        write(paths[0], QString(text).replace(u"\r\n"_s, u"\n"_s).toUtf8());
        // The prose holds é and ï, which are Latin-1 too; its dash is 0x97 in Windows-1252.
        write(paths[1], QString(text).replace(u'—', QChar(0x97)).toLatin1());
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the benchmark file");
    }
    static OpenFixture &instance()
    {
        static OpenFixture fixture;
        return fixture;
    }
};

// A collection of twenty short texts, as a learner has it, in a folder of its own.
QString freshCollection(const QTemporaryDir &dir, int run)
{
    const QString path = dir.filePath(u"texts-%1.dat"_s.arg(run));
    CollectionStore store;
    store.open(path);
    QList<std::pair<QString, QString>> texts;
    for (int i = 0; i < 20; ++i)
        texts.append({u"Poem %1"_s.arg(i), BenchSupport::generatedText(2000)});
    store.addAll(texts);
    return path;
}

void BM_OpenTextFile(benchmark::State &state)
{
    OpenFixture &f = OpenFixture::instance();
    const auto kind = std::size_t(state.range(0));
    QTemporaryDir dir;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString collection = freshCollection(dir, run++);
        state.ResumeTiming();
        CollectionStore store;
        store.open(collection);
        const TextFileImport::Result read = TextFileImport::read(f.paths[kind]);
        const FileResult saved = store.addAll({{read.text.title, read.text.text}});
        benchmark::DoNotOptimize(saved.ok());
        state.PauseTiming();
        QFile::remove(collection);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * openBytes);
}

// The comparison: the file's bytes read as they are, and the text (decoded beforehand) added
// with the same save.
void BM_PlainReadAndSave(benchmark::State &state)
{
    OpenFixture &f = OpenFixture::instance();
    const auto kind = std::size_t(state.range(0));
    const QString text = TextFileImport::read(f.paths[kind]).text.text;
    QTemporaryDir dir;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString collection = freshCollection(dir, run++);
        state.ResumeTiming();
        CollectionStore store;
        store.open(collection);
        QFile file(f.paths[kind]);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.data());
        const FileResult saved = store.addAll({{u"prose"_s, text}});
        benchmark::DoNotOptimize(saved.ok());
        state.PauseTiming();
        QFile::remove(collection);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * openBytes);
}

void openKinds(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"cp1252"})->Arg(int(FileKind::Utf8Lf))->Arg(int(FileKind::Windows1252));
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_OpenTextFile)->Apply(openKinds);
BENCHMARK(BM_PlainReadAndSave)->Apply(openKinds);

// A text of 2 000 lines of prose, laid out on A4 at the PDF writer's 1 200 dots per inch.
QString twoThousandLines()
{
    static const QString text = [] {
        QString t = BenchSupport::generatedText(2000 * 80, false, BenchSupport::TextKind::Prose);
        const QStringList lines = t.split(u"\r\n"_s);
        return QStringList(lines.begin(), lines.begin() + std::min<qsizetype>(2000, lines.size()))
            .join(u"\r\n"_s);
    }();
    return text;
}

WorksheetPaper a4Paper(const QString &text, bool lineNumbers)
{
    // A4 less 20 mm margins, in dots at 1 200 per inch.
    return WorksheetPaper(PracticeFont::family, QSize(8031, 12094), 1200,
                          WorksheetMaker::textLineCount(text), lineNumbers);
}

void BM_WorksheetLayout(benchmark::State &state)
{
    const QString text = twoThousandLines();
    WorksheetOptions options;
    options.mode = Mode(state.range(0));
    options.amount = 5;
    options.lineNumbers = true;
    options.answerPage = true;
    const WorksheetPaper paper = a4Paper(text, true);
    for (auto _ : state) {
        SeededRandomSource random(7);
        const Worksheet sheet = WorksheetMaker::make(u"Prose"_s, text, options, paper, random);
        benchmark::DoNotOptimize(sheet.pages.size());
    }
    state.counters["lines"] = double(WorksheetMaker::textLineCount(text));
}
BENCHMARK(BM_WorksheetLayout)
    ->ArgName("mode")
    ->Arg(int(Mode::CoverText))
    ->Arg(int(Mode::FirstLetterBlanks))
    ->Arg(int(Mode::ScrambleWords))
    ->Unit(benchmark::kMillisecond);

// The comparison: the same text wrapped once at the paper's width, nothing else.
void BM_WorksheetPlainWrap(benchmark::State &state)
{
    const QString text = twoThousandLines();
    const WorksheetPaper paper = a4Paper(text, true);
    for (auto _ : state) {
        const QStringList lines =
            DisplayLayout::wrapDisplayLines(text, paper.textFont(), paper.textWidth());
        benchmark::DoNotOptimize(lines.size());
    }
}
BENCHMARK(BM_WorksheetPlainWrap)->Unit(benchmark::kMillisecond);

// The whole PDF of the 2 000 lines, for the teacher's command line.
void BM_WorksheetPdf(benchmark::State &state)
{
    const QString text = twoThousandLines();
    QTemporaryDir dir;
    WorksheetOptions options;
    options.lineNumbers = true;
    for (auto _ : state) {
        SeededRandomSource random(7);
        const FileResult written = WorksheetPrinter::writePdf(
            dir.filePath(u"sheet.pdf"_s), u"Prose"_s, text, options, PracticeFont::family, random);
        benchmark::DoNotOptimize(written.ok());
    }
}
BENCHMARK(BM_WorksheetPdf)->Unit(benchmark::kMillisecond);

// From the key press to the first page on screen: the dialog made, shown and its pages drawn.
void previewUntilShown(const QString &text, benchmark::State &state)
{
    WorksheetOptions options;
    options.lineNumbers = true;
    for (auto _ : state) {
        WorksheetPreview preview({u"Poem"_s, text, PracticeFont::family, options}, 7);
        preview.dialog()->show();
        while (preview.previewWidget()->pageCount() == 0)
            QApplication::processEvents();
        QApplication::processEvents();
        benchmark::DoNotOptimize(preview.previewWidget()->pageCount());
        preview.dialog()->hide();
    }
}

void BM_PreviewPoem(benchmark::State &state)
{
    // Thirty lines of a poem: one page.
    QStringList lines =
        BenchSupport::generatedText(30 * 45, false, BenchSupport::TextKind::Prose).split(u"\r\n"_s);
    previewUntilShown(lines.mid(0, 30).join(u"\r\n"_s), state);
}
BENCHMARK(BM_PreviewPoem)->Unit(benchmark::kMillisecond);

// The comparison: the same dialog with a one-line sheet.
void BM_PreviewOneLine(benchmark::State &state)
{
    previewUntilShown(u"One line."_s, state);
}
BENCHMARK(BM_PreviewOneLine)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::run<QApplication>(argc, argv);
}
