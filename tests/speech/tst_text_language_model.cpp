/*
 * Builds TextLanguageModel from lines of words and checks which word pairs it lists, how it shares
 * out the probabilities and what it writes as ARPA text. The pair tests reduce bigrams() to a set
 * and look up expected and forbidden pairs, the probability test sums the same list by first word,
 * and the ARPA test holds its size against the written counts. In the pairs, <s> and </s> stand
 * for the start and the end of the text.
 */
#include "speech/text_language_model.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

using Lines = QList<QStringList>;
using Pairs = QList<std::pair<QString, QString>>;

// Drops the probabilities. Being a set, it does not show whether the model lists a pair twice.
QSet<std::pair<QString, QString>> pairsOf(const TextLanguageModel &model)
{
    QSet<std::pair<QString, QString>> pairs;
    for (const TextLanguageModel::Bigram &bigram : model.bigrams())
        pairs.insert({bigram.from, bigram.to});
    return pairs;
}

} // namespace

class TestTextLanguageModel : public QObject
{
    Q_OBJECT

private slots:
    void bigrams_data();
    void bigrams();
    void successors_shareAllButTheBackoff();
    void emptyText_hasNoModel();
    void arpa_countsWhatItLists();
};

void TestTextLanguageModel::bigrams_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<Pairs>("present");
    QTest::addColumn<Pairs>("absent");

    // The end of a single line leads back to its own start, hence c -> a, but there is no jump
    // within the line and no start in its middle.
    QTest::newRow("one line") << Lines{{u"a"_s, u"b"_s, u"c"_s}}
                              << Pairs{{u"<s>"_s, u"a"_s},
                                       {u"a"_s, u"b"_s},
                                       {u"b"_s, u"c"_s},
                                       {u"c"_s, u"</s>"_s},
                                       {u"c"_s, u"a"_s}}
                              << Pairs{{u"a"_s, u"c"_s}, {u"b"_s, u"a"_s}, {u"<s>"_s, u"b"_s}};
    // Every line end leads to every line start: a skipped line, a repeated one, a restart.
    QTest::newRow("line starts")
        << Lines{{u"a"_s, u"b"_s}, {u"c"_s, u"d"_s}, {u"e"_s, u"f"_s}}
        << Pairs{{u"b"_s, u"c"_s}, {u"b"_s, u"e"_s},   {u"b"_s, u"a"_s},   {u"d"_s, u"a"_s},
                 {u"f"_s, u"c"_s}, {u"<s>"_s, u"c"_s}, {u"<s>"_s, u"e"_s}, {u"d"_s, u"</s>"_s}}
        << Pairs{{u"a"_s, u"c"_s}, {u"b"_s, u"d"_s}, {u"c"_s, u"a"_s}, {u"a"_s, u"</s>"_s}};
    // A word met twice leads on from each of its places.
    QTest::newRow("repeated word")
        << Lines{{u"the"_s, u"cat"_s, u"and"_s, u"the"_s, u"dog"_s}}
        << Pairs{{u"the"_s, u"cat"_s}, {u"the"_s, u"dog"_s}} << Pairs{{u"cat"_s, u"dog"_s}};
    // The blank line adds no pair and does not cut the chain: a still leads to b, and b back to a.
    QTest::newRow("empty lines skipped")
        << Lines{{u"a"_s}, {}, {u"b"_s}} << Pairs{{u"a"_s, u"b"_s}, {u"b"_s, u"a"_s}} << Pairs{};
}

void TestTextLanguageModel::bigrams()
{
    QFETCH(Lines, lines);
    QFETCH(Pairs, present);
    QFETCH(Pairs, absent);
    // A pair found in neither list goes unnoticed, so whatever must not appear has to be named as
    // absent.
    const auto pairs = pairsOf(TextLanguageModel(lines));
    for (const auto &pair : present)
        QVERIFY2(pairs.contains(pair), qPrintable(pair.first + u" -> "_s + pair.second));
    for (const auto &pair : absent)
        QVERIFY2(!pairs.contains(pair), qPrintable(pair.first + u" -> "_s + pair.second));
}

void TestTextLanguageModel::successors_shareAllButTheBackoff()
{
    TextLanguageModel::Weights weights;
    weights.backoff = 0.1;
    // Lines start with a and c and end with b and a. So b -> c is the step to the next line, while
    // b -> a is a restart of the first.
    const TextLanguageModel model({{u"a"_s, u"b"_s}, {u"c"_s, u"a"_s}}, weights);
    QMap<QString, double> totals;
    double next = 0;
    double jump = 0;
    for (const TextLanguageModel::Bigram &bigram : model.bigrams()) {
        totals[bigram.from] += bigram.probability;
        if (bigram.from == u"b"_s && bigram.to == u"c"_s)
            next = bigram.probability;
        if (bigram.from == u"b"_s && bigram.to == u"a"_s)
            jump = bigram.probability;
    }
    // A backoff of 0.1 leaves 0.9 for the listed successors of every word, <s> included. The sums
    // are floating point, so they are compared within a tolerance.
    for (auto it = totals.cbegin(); it != totals.cend(); ++it)
        QVERIFY2(qAbs(*it - 0.9) < 1e-9, qPrintable(it.key()));
    // The text's own order is far likelier than a jump back.
    QVERIFY(next > 3 * jump);
    // The word a stands in both lines but is listed once, and the markers <s> and </s> are left
    // out.
    QCOMPARE(model.textWords(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
}

void TestTextLanguageModel::emptyText_hasNoModel()
{
    QVERIFY(TextLanguageModel(Lines{}).isEmpty());
    // Two lines without words count as no text, just like no lines.
    QVERIFY(TextLanguageModel(Lines{{}, {}}).isEmpty());
}

void TestTextLanguageModel::arpa_countsWhatItLists()
{
    const TextLanguageModel model({{u"o'er"_s, u"vales"_s}, {u"and"_s, u"hills"_s}});
    const QByteArray arpa = model.toArpa();
    const QList<QByteArray> lines = arpa.split('\n');
    // Counts from the line after the heading to the first blank one, so the sections of the output
    // must be divided by blank lines.
    const auto section = [&](const QByteArray &head) {
        qsizetype count = 0;
        for (qsizetype i = lines.indexOf(head) + 1; i < lines.size() && !lines.at(i).isEmpty(); ++i)
            ++count;
        return count;
    };
    // <s>, </s> and the four words.
    QVERIFY(arpa.contains("ngram 1=6\n"));
    QCOMPARE(section("\\1-grams:"), 6);
    QVERIFY(
        arpa.contains(QByteArray("ngram 2=" + QByteArray::number(model.bigrams().size()) + '\n')));
    QCOMPARE(section("\\2-grams:"), model.bigrams().size());
    QVERIFY(arpa.endsWith("\\end\\\n"));
}

QTEST_GUILESS_MAIN(TestTextLanguageModel)
#include "tst_text_language_model.moc"
