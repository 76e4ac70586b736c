/*
 * Runs the real speech synthesis without playing it and judges the samples and word marks that
 * come out. hear() sends one text through EspeakSynthesis::synthesize and gathers what the sink
 * receives in a Heard; the tests check length, loudness, word places and errors on that. wordsOf()
 * turns the marks back into text, which shows whether they fit the caller's string. Length and
 * loudness are held to wide limits and not to exact samples.
 */
#include "speech/espeak_synthesis.h"

#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// What one synthesis produced.
struct Heard
{
    QList<qint16> samples;
    QList<SpokenWord> words;
    int buffers = 0;
    QString error;

    // Divides by the sample rate, which initTestCase has checked to be above zero.
    double seconds() const { return double(samples.size()) / EspeakSynthesis::sampleRate(); }
    // Root mean square on a scale from 0 to 1: samples that are all 16384 give 0.5. Without
    // samples it gives 0 and does not divide by zero.
    double rms() const
    {
        double sum = 0;
        for (qint16 s : samples)
            sum += double(s) * s;
        return samples.isEmpty() ? 0 : std::sqrt(sum / samples.size()) / 32768.0;
    }
};

// stopAfterBuffers is the number of the buffer at which the sink says stop by returning false.
// Buffers count from 1, so the default of -1 is never met and the whole text is spoken, while 1
// stops at the first call.
Heard hear(const QString &text, const SpeechOptions &options = {}, int stopAfterBuffers = -1)
{
    Heard heard;
    heard.error = EspeakSynthesis::synthesize(
        text, options, [&](const qint16 *samples, int count, const QList<SpokenWord> &words) {
            // Stored before the answer is given, so the buffer that ends the synthesis is kept
            // too.
            heard.samples.append(QList<qint16>(samples, samples + count));
            heard.words.append(words);
            return ++heard.buffers != stopAfterBuffers;
        });
    return heard;
}

// Position and length are UTF-16 units of the text, as mid() takes them. The trim lets a mark
// include the space beside its word.
QStringList wordsOf(const QString &text, const QList<SpokenWord> &words)
{
    QStringList list;
    for (const SpokenWord &word : words)
        list.append(text.mid(word.position, word.length).trimmed());
    return list;
}

} // namespace

// The real voice, heard through its samples: it speaks, it tells where each word is, it stops
// when asked and says when a voice is missing.
class TestEspeakSynthesis : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void line_isSpokenWithItsWordsInOrder();
    void rate_changesTheLength();
    void positions_countTheTextsOwnCharacters_data();
    void positions_countTheTextsOwnCharacters();
    void sinkStops_synthesisEndsAtOnce();
    void unknownVoice_isReportedAndTheNextTextStillSpeaks();
    void languagesAndVoices_areListedAndUsable();
};

// Qt Test runs this first and skips the tests if it fails, so a machine without a usable voice
// gives one clear failure.
void TestEspeakSynthesis::initTestCase()
{
    QCOMPARE(EspeakSynthesis::problem(), QString());
    QVERIFY(EspeakSynthesis::sampleRate() > 8000);
}

// Seven words at 175 a minute take 7 * 60 / 175 = 2.4 seconds, well inside the limits. A mark's
// sample counts from the start of the text and not of its buffer: hear() adds no offset, and the
// last mark is compared with the total.
void TestEspeakSynthesis::line_isSpokenWithItsWordsInOrder()
{
    const QString text = u"Whether nobler in the mind to suffer"_s;
    const Heard heard = hear(text);
    QCOMPARE(heard.error, QString());
    // Seven words at 175 a minute: well over a second, and not silence.
    QVERIFY2(heard.seconds() > 1.2 && heard.seconds() < 6,
             qPrintable(QString::number(heard.seconds())));
    QVERIFY(heard.rms() > 0.02);
    const QStringList words = wordsOf(text, heard.words);
    QVERIFY(words.size() >= 5);
    QCOMPARE(words.first(), u"Whether"_s);
    QCOMPARE(words.last(), u"suffer"_s);
    // Two words may share a start sample, but never a place in the text.
    for (qsizetype i = 1; i < heard.words.size(); ++i) {
        QVERIFY(heard.words[i].sample >= heard.words[i - 1].sample);
        QVERIFY(heard.words[i].position > heard.words[i - 1].position);
    }
    QVERIFY(heard.words.last().sample < heard.samples.size());
}

// The rates differ by a factor of 3.5. Asking for more than 2 leaves room for parts of the speech
// that do not shrink in step.
void TestEspeakSynthesis::rate_changesTheLength()
{
    const QString text = u"the silent river over golden stone"_s;
    SpeechOptions slow;
    slow.rate = 100;
    SpeechOptions fast;
    fast.rate = 350;
    QVERIFY(hear(text, slow).seconds() > 2 * hear(text, fast).seconds());
}

// In the accented row the last word starts at unit 11 but at byte 13 of the UTF-8 form. In the row
// after it, "sounds" starts at unit 9 but is character 8; using 8 unchanged would cut out "sound".
void TestEspeakSynthesis::positions_countTheTextsOwnCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lastWord");
    QTest::newRow("plain") << u"one two three"_s << u"three"_s;
    QTest::newRow("accented") << u"élan naïve über"_s << u"über"_s;
    // A character outside the basic plane is two UTF-16 units but one character to the library.
    QTest::newRow("outside the basic plane") << u"\U0001D11E music sounds"_s << u"sounds"_s;
}

// Looks at the last word because miscounted characters add up towards the end of the text.
void TestEspeakSynthesis::positions_countTheTextsOwnCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, lastWord);
    const Heard heard = hear(text);
    QCOMPARE(heard.error, QString());
    QCOMPARE(wordsOf(text, heard.words).last(), lastWord);
}

// Forty sentences stopped at the first buffer must give fewer samples than one sentence spoken
// whole. A count of 1 shows that the sink is not called again after returning false, and the empty
// error that a stop is no failure.
void TestEspeakSynthesis::sinkStops_synthesisEndsAtOnce()
{
    const QString longText = u"the river and the light of morning over the sea. "_s.repeated(40);
    const Heard whole = hear(u"the river and the light of morning over the sea."_s);
    const Heard stopped = hear(longText, {}, 1);
    QCOMPARE(stopped.error, QString());
    QCOMPARE(stopped.buffers, 1);
    QVERIFY(stopped.samples.size() < whole.samples.size());
}

// Each synthesis is a static call, so a refused voice could affect the text after it. The second
// call, with default options, shows that speech still works.
void TestEspeakSynthesis::unknownVoice_isReportedAndTheNextTextStillSpeaks()
{
    SpeechOptions missing;
    missing.language = u"zz-nowhere"_s;
    const Heard failed = hear(u"one"_s, missing);
    QVERIFY(failed.error.contains(u"zz-nowhere"_s));
    QVERIFY(failed.samples.isEmpty());
    const Heard after = hear(u"one two"_s);
    QCOMPARE(after.error, QString());
    QVERIFY(after.rms() > 0.02);
}

// The size checks come before voices.last(), which must not be called on an empty list. A listed
// voice is then combined with German to show that voice and language can be chosen apart.
void TestEspeakSynthesis::languagesAndVoices_areListedAndUsable()
{
    const QList<VoiceEntry> languages = EspeakSynthesis::languages();
    const QList<VoiceEntry> voices = EspeakSynthesis::voices();
    QVERIFY(languages.size() > 10);
    QVERIFY(voices.size() > 1);
    const auto has = [](const QList<VoiceEntry> &list, const QString &name) {
        return std::any_of(list.begin(), list.end(),
                           [&](const VoiceEntry &e) { return e.name == name; });
    };
    QVERIFY(has(languages, u"en"_s) || has(languages, u"en-gb"_s));
    SpeechOptions options;
    options.language = u"de"_s;
    options.voice = voices.last().name;
    const Heard heard = hear(u"guten Morgen"_s, options);
    QCOMPARE(heard.error, QString());
    QVERIFY(heard.rms() > 0.01);
}

QTEST_GUILESS_MAIN(TestEspeakSynthesis)
#include "tst_espeak_synthesis.moc"
