/*
 * Checks that words keep their numbers when the text is wrapped differently or edited. The first
 * test wraps one text at two font sizes, builds the stored word list from the lines and compares
 * its numbers with the words of the unwrapped text. The others look up the words on a line of the
 * text and carry numbers over from an old text to a new one.
 */
#include "practice/display_layout.h"
#include "practice/string_manager.h"
#include "practice/word_list.h"
#include "progress/word_mapping.h"
#include "progress/word_numbers.h"
#include "recite/text_words.h"

#include <QFont>
#include <QTest>

#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// A dash that is no word, a word far longer than a line and a hyphenated pair.
const QString text = u"Tyger Tyger, burning bright — in the forests of the night;\n\n"
                     "What immortal hand or eye, could frame thy fearful symmetry?\n"
                     "Supercalifragilisticexpialidociousandevenlongerthanthat well-known "
                     "end."_s;

} // namespace

// Word numbers: the history's names for words, the same whatever the wrapping.
class TstWordNumbers : public QObject
{
    Q_OBJECT

private slots:
    void indicesDoNotDependOnTheFontSize_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("8 points") << 8;
        QTest::newRow("20 points") << 20;
    }
    void indicesDoNotDependOnTheFontSize()
    {
        QFETCH(int, pointSize);
        QFont font(u"Liberation Sans"_s);
        font.setPointSize(pointSize);
        const QStringList lines = DisplayLayout::wrapDisplayLines(text, font, 180);
        const WordList list = WordList::build(lines);
        const TextWords words = TextWords::fromText(text);
        const QList<int> indices = WordNumbers::ofWordList(words, lines);
        QCOMPARE(indices.size(), list.size());

        // Every stored word is named in order, each by the tokens that show it.
        QList<int> named;
        for (qsizetype k = 0; k < list.size(); ++k) {
            const QString core = StringManager::wordCore(list.at(k));
            // Line breaks are entries of the list too, and like the lone dash they carry -1 in
            // place of a number.
            if (list.isLineBreak(k) || core == u"—"_s) {
                QCOMPARE(indices.at(k), -1);
                continue;
            }
            QVERIFY(indices.at(k) >= 0);
            // A long word may be cut across lines, so an entry can be just a piece of its word:
            // contains, not equality.
            QVERIFY2(words.at(indices.at(k)).core.contains(core), qPrintable(core));
            // The pieces of a cut word repeat its number one after another and count once here, so
            // that the result can be compared with 0, 1, 2 and so on without gaps.
            if (named.isEmpty() || named.last() != indices.at(k))
                named.append(indices.at(k));
        }
        QList<int> all(words.size());
        std::iota(all.begin(), all.end(), 0);
        QCOMPARE(named, all);
        // At 20 points the long word cannot fit a line and is cut.
        if (pointSize == 20)
            QVERIFY(list.size() - lines.size() + 1 > words.size() + 1);
    }

    void wordsOnALine()
    {
        const TextWords words = TextWords::fromText(text);
        QCOMPARE(WordNumbers::onLine(words, 0), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QCOMPARE(WordNumbers::onLine(words, 1), QList<int>());
        // The long word, "well", "known" and "end": the hyphenated pair counts as two words.
        QCOMPARE(WordNumbers::onLine(words, 3).size(), 4);
        QCOMPARE(WordNumbers::onLine(words, 9), QList<int>());
        QCOMPARE(WordNumbers::onLine(words, -1), QList<int>());
    }

    void editMapsKeptWords()
    {
        const QString before = u"one two three four five"_s;
        const QString after = u"zero one two four five six"_s;
        QCOMPARE(WordMapping::newIndexOfOld(before, after), (QList<int>{1, 2, -1, 3, 4}));
        // Four of the words are kept, out of the six in the new text.
        QCOMPARE(WordMapping::similarity(WordMapping::newIndexOfOld(before, after), 6), 4.0 / 6);
        QCOMPARE(WordMapping::newIndexOfOld(u""_s, after), QList<int>());
    }
};

QTEST_MAIN(TstWordNumbers)
#include "tst_word_numbers.moc"
