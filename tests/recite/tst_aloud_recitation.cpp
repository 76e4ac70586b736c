// Recitations said aloud, from short recordings espeak-ng makes at test time, checked through
// the same aligner as typed ones.

#include "../support/spoken_recitations.h"

#include "recite/aloud_recitation.h"
#include "recite/aloud_session.h"
#include "speech/recognition_model.h"
#include "speech/sound_file_reader.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sndfile.h>

using namespace Qt::StringLiterals;

namespace {

const QString poem = u"The sun was shining on the sea,\n"
                     "Shining with all his might:\n"
                     "He did his very best to make\n"
                     "The billows smooth and bright."_s;

const SpokenRecitations::Voice voice{u"en-us"_s, 160};

// The recitation must have been prepared. The recognizer turns the whole file into words, and
// check() compares them with the text. Pass heard to get the words themselves as well, with their
// times.
RecitationResult reciteFile(AloudRecitation &recitation, const QString &wav,
                            QList<RecognizedWord> *heard = nullptr)
{
    SoundFileReader reader;
    if (!reader.open(wav))
        return {};
    const QList<RecognizedWord> words = recitation.recognizer().recognizeFile(reader);
    if (heard)
        *heard = words;
    return recitation.check(words);
}

// Writes 16-bit mono sound at 16000 samples a second, either zeros or noise. True means that all
// samples were written and the file closed without error.
bool writeSilence(const QString &path, int seconds, bool noise)
{
    SF_INFO info{};
    info.samplerate = 16000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    std::vector<short> samples(size_t(16000 * seconds));
    quint32 state = 12345;
    for (short &s : samples) {
        // A linear congruential generator with a fixed start, so the noise is the same in each
        // run. The unsigned product wraps at 32 bits by definition.
        state = state * 1664525u + 1013904223u;
        // The upper 16 bits are used, as the low bits of such a generator repeat quickly. The
        // remainder is 0 to 7999, so a sample lies between -4000 and 3999.
        s = noise ? short(int(state >> 16) % 8000 - 4000) : 0;
    }
    const bool written = sf_write_short(file, samples.data(), sf_count_t(samples.size())) ==
                         sf_count_t(samples.size());
    // sf_close stands first so that the file is closed even when the writing failed.
    return sf_close(file) == 0 && written;
}

} // namespace

class TestAloudRecitation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeRecitation_isRight();
    void lineLeftOut_isMissing();
    void wordWithoutPronunciation_isUnchecked();
    void silenceAndNoise_hearNoText_data();
    void silenceAndNoise_hearNoText();
    void liveSession_followsTheLinesAndEndsInSilence();
    void nothingPronounceable_isRefused_data();
    void nothingPronounceable_isRefused();

private:
    QTemporaryDir m_dir;
};

void TestAloudRecitation::initTestCase()
{
    if (!RecognitionModel(RecognitionModel::defaultFolder()).isValid())
        QSKIP("The US English speech model is not installed");
}

void TestAloudRecitation::wholeRecitation_isRight()
{
    const QString wav = m_dir.filePath(u"whole.wav"_s);
    QVERIFY(SpokenRecitations::speak(poem, voice, wav));
    // The lines count from 0 and the last one is included: 0 to 3 takes in the whole poem, hence
    // the 24 words expected below.
    AloudRecitation recitation(poem, 0, 3);
    QVERIFY2(recitation.prepare(RecognitionModel::defaultFolder()),
             qPrintable(recitation.errorString()));
    QList<RecognizedWord> heard;
    const RecitationResult result = reciteFile(recitation, wav, &heard);
    QCOMPARE(result.style, ReciteStyle::Aloud);
    // Each word heard has its place in the sound, in order, within the recording.
    double end = 0;
    for (const RecognizedWord &word : std::as_const(heard)) {
        // A word may begin up to 0.011 seconds before the previous one ends, but it must have a
        // length of its own.
        QVERIFY(word.startSeconds >= end - 0.011 && word.endSeconds > word.startSeconds);
        end = word.endSeconds;
    }
    // This also fails when nothing was heard, as end is then still 0.
    QVERIFY(end > 5 && end < 15);
    QCOMPARE(result.words.size(), 24);
    QVERIFY2(result.count(WordOutcome::Right) >= 22,
             qPrintable(QString::number(result.count(WordOutcome::Right))));
    for (const LineScore &line : result.lines)
        QVERIFY(!line.missed());
}

void TestAloudRecitation::lineLeftOut_isMissing()
{
    const QString wav = m_dir.filePath(u"left_out.wav"_s);
    // The third line is left out of the sound but not of the expected text. The result must still
    // have four lines, and the last must be found again after the gap.
    QVERIFY(SpokenRecitations::speak(SpokenRecitations::withoutLine(poem, 2), voice, wav));
    AloudRecitation recitation(poem, 0, 3);
    QVERIFY(recitation.prepare(RecognitionModel::defaultFolder()));
    const RecitationResult result = reciteFile(recitation, wav);
    QCOMPARE(result.lines.size(), 4);
    QVERIFY(!result.lines.at(0).missed());
    QVERIFY(!result.lines.at(1).missed());
    QVERIFY(result.lines.at(2).missed());
    QVERIFY(!result.lines.at(3).missed());
}

void TestAloudRecitation::wordWithoutPronunciation_isUnchecked()
{
    // A model folder whose dictionary knows a few words and a few phones only.
    const QString model = m_dir.filePath(u"small_model"_s);
    QVERIFY(QDir().mkpath(model));
    // A link stands in for a copy of the acoustic model, so the small folder differs from the full
    // one in its dictionary.
    QVERIFY(QFile::link(RecognitionModel(RecognitionModel::defaultFolder()).acousticModelFolder(),
                        model + u"/acoustic"_s));
    QFile dictionary(model + u"/small.dict"_s);
    QVERIFY(dictionary.open(QIODevice::WriteOnly));
    dictionary.write("the DH AH\ncat K AE T\nsat S AE T\non AA N\nmat M AE T\n");
    // Closed before prepare() so that the entries are on disk when the folder is read.
    dictionary.close();

    const QString text = u"The cat sat on the mat.\nThe zyzzogeton sat."_s;
    const QString wav = m_dir.filePath(u"unchecked.wav"_s);
    QVERIFY(SpokenRecitations::speak(text, voice, wav));
    AloudRecitation recitation(text, 0, 1);
    QVERIFY2(recitation.prepare(model), qPrintable(recitation.errorString()));
    // Counting from 0 over both lines, "The cat sat on the mat" takes 0 to 5, "The" is 6 and the
    // word outside the dictionary is 7.
    QCOMPARE(recitation.uncheckedWords(), QList<qsizetype>{7});
    const RecitationResult result = reciteFile(recitation, wav);
    // The word is spoken in the recording, yet it must be neither right nor wrong, because there
    // is no pronunciation to listen for. Of the other eight words, two may be misheard.
    QCOMPARE(result.words.at(7).outcome, WordOutcome::Unchecked);
    QVERIFY(result.count(WordOutcome::Right) >= 6);
}

void TestAloudRecitation::silenceAndNoise_hearNoText_data()
{
    QTest::addColumn<bool>("noise");
    QTest::newRow("silence") << false;
    QTest::newRow("noise") << true;
}

void TestAloudRecitation::silenceAndNoise_hearNoText()
{
    QFETCH(bool, noise);
    // The row's name becomes the file name, so the two rows do not share a file.
    const QString wav = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".wav"_s);
    QVERIFY(writeSilence(wav, 5, noise));
    AloudRecitation recitation(poem, 0, 3);
    QVERIFY(recitation.prepare(RecognitionModel::defaultFolder()));
    const RecitationResult result = reciteFile(recitation, wav);
    // A recognizer may take noise for a short word or two, so a couple of chance matches are
    // allowed, but no more.
    QVERIFY(result.count(WordOutcome::Right) <= 2);
}

void TestAloudRecitation::liveSession_followsTheLinesAndEndsInSilence()
{
    const QString wav = m_dir.filePath(u"live.wav"_s);
    QVERIFY(SpokenRecitations::speak(poem, voice, wav));
    SoundFileReader reader;
    QVERIFY(reader.open(wav));
    std::vector<qint16> samples;
    while (reader.read(samples)) {
    }
    AloudSession session(poem, 0, 3);
    QVERIFY(session.prepare(RecognitionModel::defaultFolder()));
    session.start();
    // No line is current until something has been heard.
    QCOMPARE(session.currentLine(), -1);
    // As the microphone gives it: a tenth of a second at a time, the view updated every half.
    constexpr size_t chunk = 1600;
    QList<int> lines;
    // Feeds the sound in chunks and notes the current line after every fifth one, that is after
    // chunks 4, 9, 14 and so on. While there is speech the session must not finish; during the
    // closing silence it may.
    const auto feed = [&](std::span<const qint16> sound, bool speech) {
        for (size_t at = 0; at < sound.size(); at += chunk) {
            // The last chunk can be shorter, and a subspan past the end would be undefined.
            session.feed(sound.subspan(at, std::min(chunk, sound.size() - at)));
            if ((at / chunk) % 5 == 4) {
                session.update();
                lines.append(session.currentLine());
                if (speech)
                    QVERIFY(!session.isFinished());
            }
        }
    };
    feed(samples, true);
    // Takes in the chunks fed since the last fifth one, up to four of them, before the final line
    // is checked.
    session.update();
    QCOMPARE(session.currentLine(), 3);
    QVERIFY(!session.isFinished());
    // Half-way through, the voice was on the second or third line.
    const int half = lines.at(lines.size() / 2);
    QVERIFY2(half == 1 || half == 2, qPrintable(QString::number(half)));
    // The current line may stay or move forward but must not jump back; the -1 from before the
    // first word sorts first.
    QVERIFY(std::is_sorted(lines.cbegin(), lines.cend()));
    // One second more than the pause that ends a session, so the limit is passed and not just met.
    const std::vector<qint16> silence(size_t(16000 * (AloudSession::endSilenceSeconds + 1)), 0);
    feed(silence, false);
    session.update();
    QVERIFY(session.isFinished());
    QVERIFY(session.heardWords().size() >= 22);
    QString error;
    const std::optional<RecitationResult> result = session.finish(&error);
    QVERIFY(result.has_value());
    QVERIFY(result->count(WordOutcome::Right) >= 22);
}

void TestAloudRecitation::nothingPronounceable_isRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folder");
    // Dashes and ornaments alone leave nothing to pronounce, even with a good model. The other row
    // is the reverse: a good text with a folder that does not exist.
    QTest::newRow("no words") << u"— ✦ —\n* * *"_s << RecognitionModel::defaultFolder();
    QTest::newRow("no model") << poem << u"/nonexistent/model"_s;
}

void TestAloudRecitation::nothingPronounceable_isRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, folder);
    AloudRecitation recitation(text, 0, 10);
    // Both cases have to be refused here, before any sound is taken in, with a reason left in
    // errorString().
    QVERIFY(!recitation.prepare(folder));
    QVERIFY(!recitation.errorString().isEmpty());
}

// No window is opened, so the tests run without a display.
QTEST_GUILESS_MAIN(TestAloudRecitation)
#include "tst_aloud_recitation.moc"
