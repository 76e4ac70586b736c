// Recognition quality on recitations spoken by espeak-ng (whole, a line left out, a word
// replaced; two voices at two speeds), checked through the same aligner as a typed recitation.
// Prints the figures by voice and speed.

#include "../support/spoken_recitations.h"

#include "recite/aloud_recitation.h"
#include "speech/recognition_model.h"
#include "speech/sound_file_reader.h"

#include <QTemporaryDir>
#include <QtTest>

#include <future>
#include <optional>

using namespace SpokenRecitations;

namespace {

// One recitation to speak and check. poem and voice are borrowed pointers into the lists that
// poems() and voices() return, so those lists must outlive the cases.
struct Case
{
    const Poem *poem;
    const Voice *voice;
    QString spoken;
    enum Kind { Whole, LeftOut, Replaced } kind;
    // Stays 0 for Whole, where count() does not read it.
    int detail = 0; // the left-out line or the replaced word's index
};

// Tallies that count() adds to, kept once per voice and once for the whole set.
struct Figures
{
    // words and right grow only with whole recitations, so a line left out or a word replaced on
    // purpose does not lower the share of right words.
    int words = 0;
    int right = 0;
    int leftOut = 0;
    int leftOutFound = 0;
    int replaced = 0;
    int caught = 0;
    int wronglyMissingWhole = 0;
    int wronglyMissingOther = 0;
};

// Gives each poem and voice pair one whole recitation, one with a line left out and one for each
// replacement. A poem with 3 replacements and 4 voices would make 4 * (1 + 1 + 3) = 20 cases.
std::vector<Case> testCases()
{
    std::vector<Case> cases;
    for (const Poem &poem : poems()) {
        for (const Voice &voice : voices()) {
            cases.push_back({&poem, &voice, poem.text, Case::Whole, 0});
            cases.push_back({&poem, &voice, withoutLine(poem.text, poem.leftOutLine), Case::LeftOut,
                             poem.leftOutLine});
            for (const auto &[index, word] : poem.replacements)
                cases.push_back({&poem, &voice, withReplacement(poem.text, index, word),
                                 Case::Replaced, index});
        }
    }
    return cases;
}

// Speaks the case into wav, then recognises that file against the full poem, not against the
// altered text that was spoken. Empty when speaking, preparing the recognizer or opening the file
// fails.
std::optional<RecitationResult> recite(const Case &c, const QString &wav)
{
    if (!speak(c.spoken, *c.voice, wav))
        return std::nullopt;
    AloudRecitation recitation(c.poem->text, 0, 1000);
    SoundFileReader reader;
    if (!recitation.prepare(RecognitionModel::defaultFolder()) || !reader.open(wav))
        return std::nullopt;
    return recitation.check(recitation.recognizer().recognizeFile(reader));
}

void count(const Case &c, const RecitationResult &result, Figures &f)
{
    switch (c.kind) {
    case Case::Whole:
        f.words += int(result.words.size());
        f.right += result.count(WordOutcome::Right);
        for (const LineScore &line : result.lines)
            f.wronglyMissingWhole += line.missed() ? 1 : 0;
        break;
    case Case::LeftOut:
        ++f.leftOut;
        for (const LineScore &line : result.lines) {
            // The left-out line must be numbered as LineScore numbers its lines. A miss there is
            // the wanted finding, while a miss on another line is a false alarm.
            if (line.line == c.detail)
                f.leftOutFound += line.missed() ? 1 : 0;
            else
                f.wronglyMissingOther += line.missed() ? 1 : 0;
        }
        break;
    case Case::Replaced:
        ++f.replaced;
        // Anything but Right counts as caught, so a replaced word reported as Missing or Unchecked
        // is a success too.
        f.caught += result.words.at(c.detail).outcome != WordOutcome::Right ? 1 : 0;
        break;
    }
}

} // namespace

class TestAloudTestSet : public QObject
{
    Q_OBJECT

private slots:
    void spokenRecitations_meetQualityTargets();
};

void TestAloudTestSet::spokenRecitations_meetQualityTargets()
{
    if (!RecognitionModel(RecognitionModel::defaultFolder()).isValid())
        QSKIP("The US English speech model is not installed");
    QTemporaryDir dir;
    const std::vector<Case> cases = testCases();
    // Sized before the threads start. Each one writes only its own elements and the vector never
    // grows, so no lock is needed.
    std::vector<std::optional<RecitationResult>> results(cases.size());
    // Independent decoders: four recitations at a time.
    constexpr size_t workers = 4;
    std::vector<std::future<void>> running;
    // Worker w takes cases w, w + 4, w + 8 and so on; worker 1 has 1, 5, 9. The case number also
    // names the sound file, so two threads never write the same one.
    for (size_t w = 0; w < workers; ++w) {
        // w is captured by value because the loop goes on changing it. The rest is captured by
        // reference and must stay alive until the workers are done.
        running.push_back(std::async(std::launch::async, [&, w] {
            for (size_t n = w; n < cases.size(); n += workers)
                results[n] = recite(cases[n], dir.filePath(QString::number(n) + u".wav"_qs));
        }));
    }
    // Waits for each worker before results is read, and rethrows here what a worker threw.
    for (auto &worker : running)
        worker.get();

    QMap<QString, Figures> byVoice;
    Figures total;
    for (size_t n = 0; n < cases.size(); ++n) {
        QVERIFY2(results[n].has_value(), "a recitation could not be spoken or recognised");
        // Counted twice on purpose: into the voice's own figures, which start at zero on first
        // use, and into the total.
        count(cases[n], *results[n], byVoice[voiceLabel(*cases[n].voice)]);
        count(cases[n], *results[n], total);
    }
    // Printed ahead of the targets below, so the figures can still be read when one of them fails.
    for (auto it = byVoice.cbegin(); it != byVoice.cend(); ++it) {
        const Figures &f = *it;
        qInfo("%s: words right %d/%d (%.1f %%), left-out lines reported missing %d/%d, replaced "
              "words caught %d/%d, other lines reported missing: %d in whole recitations, %d in "
              "those with a line left out",
              qPrintable(it.key()), f.right, f.words, 100.0 * f.right / f.words, f.leftOutFound,
              f.leftOut, f.caught, f.replaced, f.wronglyMissingWhole, f.wronglyMissingOther);
    }
    // At least nine words in ten, in whole numbers to avoid rounding.
    QVERIFY(total.right * 10 >= total.words * 9);
    QCOMPARE(total.leftOutFound, total.leftOut);
    // At least eight in ten: of 12 replaced words, 10 pass (100 >= 96) and 9 do not (90 < 96).
    QVERIFY(total.caught * 10 >= total.replaced * 8);
    QCOMPARE(total.wronglyMissingWhole, 0);
    QCOMPARE(total.wronglyMissingOther, 0);
}

QTEST_GUILESS_MAIN(TestAloudTestSet)
#include "tst_aloud_test_set.moc"
