#include "practice/practice_session.h"
#include "practice/random_source.h"
#include "progress/practice_recorder.h"
#include "progress/progress_store.h"
#include "progress/text_fingerprint.h"
#include "progress/word_numbers.h"
#include "recite/recitation_checker.h"
#include "recite/text_words.h"

#include "settled_history.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString poem = u"Twinkle, twinkle, little star,\nHow I wonder what you are!\n"
                     "Up above the world so high,\nLike a diamond in the sky."_s;
const QString other = u"Humpty Dumpty sat on a wall,\nHumpty Dumpty had a great fall."_s;

constexpr qint64 start = 1'780'000'000'000;

// A store in a temporary folder, a session of fixed width with a seeded generator, the
// recorder between them, and a clock the test moves.
struct Rig
{
    QTemporaryDir dir;
    ProgressStore store;
    PracticeSession session;
    std::unique_ptr<PracticeRecorder> recorder;
    qint64 now = start;

    Rig()
    {
        store.open(dir.filePath(u"progress.db"_s));
        store.setClock([this] { return now; });
        session.setTextWidthSource([] { return 600; });
        session.setRandomSource(std::make_unique<SeededRandomSource>(7));
        recorder = std::make_unique<PracticeRecorder>(&session, &store);
        session.showText(u"Star"_s, poem);
        session.markReady();
    }

    // The word-list entry of the stored word.
    qsizetype entryOf(int word)
    {
        const QList<int> words =
            WordNumbers::ofWordList(TextWords::fromText(poem), session.engine().displayLines());
        return words.indexOf(word);
    }
    // Reveals the token of the entry, as hovering over it does.
    void reveal(qsizetype entry)
    {
        const ShownLines &lines = session.engine().result().shownLines;
        for (int line = 0; line < lines.size(); ++line) {
            const qsizetype j = entry - lines.at(line).firstEntry;
            if (j >= 0 && j < lines.at(line).tokens.size()) {
                session.noteReveal(line, int(j), false);
                return;
            }
        }
        QFAIL("entry not shown");
    }
    QList<double> weights() { return settledHistory(store, TextFingerprint::of(poem)).wordWeights; }
};

} // namespace

// The recorder: peeks name the stored words that were hidden, sessions and recitations reach
// the store, and Weak words first hides what was peeked at.
class TstPracticeRecorder : public QObject
{
    Q_OBJECT

private slots:
    void peekAtHiddenWord_recordsItsStoredNumber()
    {
        Rig rig;
        rig.session.selectMode(Mode::Blanks);
        rig.session.setAmount(10); // everything hidden
        const qsizetype wonder = rig.entryOf(7);
        rig.reveal(wonder);
        rig.reveal(wonder); // the pointer resting on the word: one peek
        const QList<double> weights = rig.weights();
        QCOMPARE(weights.size(), 8);
        QCOMPARE(weights.at(7), 1.0);
        QCOMPARE(weights.count(0.0), 7);

        // A plain word shows nothing new; Show all hides nothing.
        rig.session.setAmount(1);
        const QList<bool> &mask = rig.session.engine().mask();
        const qsizetype plain = mask.indexOf(false, 1);
        rig.reveal(plain);
        rig.session.selectMode(Mode::ShowAll);
        rig.reveal(rig.entryOf(0));
        QCOMPARE(rig.weights().size(), 8);
    }

    void longText_peeksNameTheirStoredWordsAfterEachLayout_data()
    {
        QTest::addColumn<int>("widthChange");
        QTest::addColumn<bool>("startFirst");
        QTest::newRow("as laid out") << 0 << false;
        QTest::newRow("narrower since") << -450 << false;
        // Peeked at while the rest is still being laid out.
        QTest::newRow("narrower since, its start first") << -450 << true;
    }

    // A long text's entries are matched with their stored words on the thread pool once it is
    // laid out; a peek must name the words of the layout on screen.
    void longText_peeksNameTheirStoredWordsAfterEachLayout()
    {
        QFETCH(int, widthChange);
        QFETCH(bool, startFirst);
        QTemporaryDir dir;
        ProgressStore store;
        store.open(dir.filePath(u"progress.db"_s));
        store.setClock([] { return start; });
        PracticeSession session;
        int width = 600;
        session.setTextWidthSource([&width] { return width; });
        session.setRandomSource(std::make_unique<SeededRandomSource>(7));
        PracticeRecorder recorder(&session, &store);
        QString text;
        for (int i = 0; i < 600; ++i)
            text += poem + u"\n"_s;
        session.showText(u"Long"_s, text);
        session.markReady();
        session.selectMode(Mode::CoverText);
        session.setAmount(10); // everything hidden
        if (startFirst)
            session.setViewPlaceSource([] { return PracticeSession::ViewPlace{0, 20}; });
        if (widthChange != 0) {
            width += widthChange;
            session.refresh(PracticeEvent::WindowResized);
        }
        QCOMPARE(session.isLayingOut(), startFirst);
        const QStringList &lines = session.engine().displayLines();
        QVERIFY(startFirst || lines.size() >= PracticeRecorder::mappedAheadLines);
        const QList<int> words = WordNumbers::ofWordList(TextWords::fromText(text), lines);
        const ShownLines &shown = session.engine().result().shownLines;
        QList<int> peeked;
        // A resize keeps the hidden words by position: these lines' words stay hidden.
        for (const qsizetype line : {qsizetype(1), shown.size() / 4, shown.size() / 3}) {
            QVERIFY(shown.at(line).tokens.size() > 1);
            session.noteReveal(int(line), 1, false);
            peeked << words.at(shown.at(line).firstEntry + 1);
        }
        const QList<double> weights = settledHistory(store, TextFingerprint::of(text)).wordWeights;
        QCOMPARE(weights.size(), peeked.constLast() + 1);
        for (qsizetype word = 0; word < weights.size(); ++word)
            QCOMPARE(weights.at(word), peeked.contains(int(word)) ? 1.0 : 0.0);
    }

    void wholeLineAndQuickReveal_peekAtEveryHiddenWord()
    {
        Rig rig;
        rig.session.selectMode(Mode::CoverText);
        rig.session.setAmount(10);
        rig.session.noteReveal(2, 0, true); // "How I wonder what you are!"
        QList<double> weights = rig.weights();
        QCOMPARE(weights.size(), 10);
        for (int word = 0; word < 10; ++word)
            QCOMPARE(weights.at(word), word >= 4 ? 1.0 : 0.0);

        rig.session.startQuickReveal();
        rig.session.endQuickReveal();
        weights = rig.weights();
        QCOMPARE(weights.size(), TextWords::fromText(poem).size());
        QCOMPARE(weights.at(0), 1.0);
        QCOMPARE(weights.at(5), 2.0);
    }

    void weakWordsFirst_hidesThePeekedWords()
    {
        Rig rig;
        rig.session.selectMode(Mode::Blanks);
        rig.session.setAmount(10);
        for (int word : {3, 9, 14})
            rig.reveal(rig.entryOf(word));
        rig.session.setAmount(1);
        rig.session.setWeakWordsFirst(true);
        const QList<bool> &mask = rig.session.engine().mask();
        for (int word : {3, 9, 14})
            QVERIFY(mask.at(rig.entryOf(word)));

        // A new text of the same run knows the history from the file.
        rig.session.showText(u"Humpty"_s, other);
        rig.session.showText(u"Star"_s, poem);
        for (int word : {3, 9, 14})
            QVERIFY(rig.session.engine().mask().at(rig.entryOf(word)));
    }

    void leavingAText_recordsTheSessionAndOffersASelfGrade()
    {
        Rig rig;
        QSignalSpy offers(rig.recorder.get(), &PracticeRecorder::selfGradeOffered);
        rig.session.selectMode(Mode::FirstLetter);
        rig.session.setAmount(4);
        rig.session.selectMode(Mode::Blanks);
        rig.now += 25'000;
        rig.session.showText(u"Humpty"_s, other);
        QCOMPARE(offers.size(), 1);
        QCOMPARE(offers.first().at(0).toByteArray(), TextFingerprint::of(poem));
        QCOMPARE(offers.first().at(1).toString(), u"Star"_s);
        const TextHistory history = settledHistory(rig.store, TextFingerprint::of(poem));
        QCOMPARE(history.sessionCount, 1);
        QCOMPARE(history.practisedMs, 25'000);
        QCOMPARE(rig.store.progressOf(TextFingerprint::of(poem))->lastPractisedAt, rig.now);

        // A short look, or one without hidden words, offers nothing.
        rig.now += 5'000;
        rig.session.selectMode(Mode::ShowAll);
        rig.session.showText(u"Star"_s, poem);
        rig.now += 60'000;
        rig.session.showText(u"Humpty"_s, other);
        QCOMPARE(offers.size(), 1);
    }

    void recitation_schedulesTheTextAndRaisesTheAmount()
    {
        Rig rig;
        rig.recorder->setRaiseAmount(true);
        rig.session.selectMode(Mode::Blanks);
        rig.session.setAmount(4);
        const TextWords words = TextWords::fromText(poem);
        const RecitationResult perfect = RecitationChecker::check(words, words);
        rig.recorder->recordRecitation(perfect);
        const TextProgress *progress = rig.store.progressOf(TextFingerprint::of(poem));
        QVERIFY(progress);
        QCOMPARE(progress->recentScores, QList<double>{1.0});
        QCOMPARE(progress->schedule.reviewCount(), 1);
        QCOMPARE(progress->raisedAmount, 5);

        // Reciting earns no self-grade offer.
        QSignalSpy offers(rig.recorder.get(), &PracticeRecorder::selfGradeOffered);
        rig.now += 60'000;
        rig.session.showText(u"Humpty"_s, other);
        QCOMPARE(offers.size(), 0);
        rig.session.showText(u"Star"_s, poem);
        QCOMPARE(rig.session.engine().state().amount(), 5);

        // Words recited wrongly become weak.
        const RecitationResult slip = RecitationChecker::check(
            words,
            TextWords::fromText(
                QString(poem).replace(u"diamond"_s, u"ruby"_s).replace(u"world"_s, u"sun"_s)));
        rig.recorder->recordRecitation(slip);
        const QList<double> weights = rig.weights();
        QCOMPARE(weights.size(), 19); // up to "diamond", the last missed word
        for (int word = 0; word < 19; ++word)
            QCOMPARE(weights.at(word) > 0, word == 13 || word == 18);
        // 20 of 22 right is under 95 %: the raise stays where it was.
        QCOMPARE(rig.store.progressOf(TextFingerprint::of(poem))->raisedAmount, 5);
    }
};

QTEST_MAIN(TstPracticeRecorder)
#include "tst_practice_recorder.moc"
