/*
 * Guards the exact output of a render over a long generated text by comparing short digests with
 * stored ones. One test hashes the shown lines themselves, with their numbers, the counter caption
 * and the next random draw, after reading some lines out of order. The other hashes what is built
 * on those lines: look-ups, per-line lists and worksheet pieces. Text, seeds, measure and the
 * order of hashing are all part of each stored value, so a change to one of them makes the digests
 * differ even when the render is right.
 */
#include "files/worksheet_layout.h"
#include "fixed_pitch_measure.h"
#include "practice/practice_engine.h"
#include "practice/random_source.h"
#include "practice/reveal_lookup.h"

#include <QCryptographicHash>
#include <QTest>

using namespace Qt::StringLiterals;

// The shown lines of a render, made a block at a time in any order, against digests of the
// render that made every line at once: tokens, offsets, widths, first entries, the counter and
// the next draw of the random source after the render.
class TstShownLines : public QObject
{
    Q_OBJECT

private slots:
    void digest_data();
    void digest();
    void readersOfTheLines_data();
    void readersOfTheLines();
};

namespace {

// A text of many lines: words of every length, digits, leading separators, accents, lines
// without a word and empty ones, so that each transform meets its odd cases.
QStringList longText()
{
    // The position in this list matters, as words are picked by index. One accent is a single
    // character and the other a letter with a combining mark, so a visible letter may take two
    // QChars.
    const QStringList words{u"the"_s,     u"Twinkle,"_s,  u"little"_s,      u"star"_s,
                            u"\"How"_s,   u"I"_s,         u"wonder!"_s,     u"what"_s,
                            u"you're;"_s, u"up"_s,        u"a-bove"_s,      u"world"_s,
                            u"1984"_s,    u"caf\u00e9"_s, u"nai\u0308ve"_s, u"so"_s,
                            u"high..."_s, u"diamond"_s,   u"(sky)"_s,       u"extraordinary"_s};
    QStringList lines{QString()};
    // A fixed start value gives the same text on every run. Another constant, or one draw more or
    // less, changes the text from that point on and with it the digests.
    quint32 state = 12345;
    auto next = [&state](quint32 n) {
        // The unsigned product wraps at 32 bits, which is what the generator needs; a signed type
        // would overflow with undefined behaviour.
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after few steps, so the lowest eight are dropped
        // before the remainder is taken.
        return (state >> 8) % n;
    };
    for (int i = 0; i < 1500; ++i) {
        // Of the 40 kinds, 0 gives an empty line, 1 a line of separators only and 2 a line with
        // leading blanks; the other 37 give plain lines.
        const quint32 kind = next(40);
        if (kind == 0) {
            lines.append(QString());
            continue;
        }
        if (kind == 1) {
            lines.append(u"  ...  "_s);
            continue;
        }
        QString line = kind == 2 ? u"  "_s : QString();
        // One to nine words, as next(9) gives 0 to 8.
        const quint32 count = 1 + next(9);
        for (quint32 w = 0; w < count; ++w) {
            if (w > 0)
                line.append(u' ');
            line.append(words.at(int(next(quint32(words.size())))));
        }
        lines.append(line);
    }
    return lines;
}

// Hashes strings in order, each closed by a line break.
class Digest
{
public:
    // Hashes the raw UTF-16 units, two bytes each, so the size is doubled and the result depends
    // on the machine's byte order.
    void add(const QString &s)
    {
        m_hash.addData(QByteArrayView(reinterpret_cast<const char *>(s.constData()),
                                      s.size() * qsizetype(sizeof(QChar))));
        // Without the closing break, "ab" and "c" would hash the same as "a" and "bc".
        m_hash.addData("\n");
    }
    void add(const QStringList &list)
    {
        for (const QString &s : list)
            add(s);
    }
    // The first 16 of the 32 hex digits, the length of the stored values.
    QByteArray result() const { return m_hash.result().toHex().left(16); }

private:
    QCryptographicHash m_hash{QCryptographicHash::Md5};
};

} // namespace

void TstShownLines::digest_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("amount");
    QTest::addColumn<bool>("spread");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QByteArray>("expected");

    // Taken from the render that made every line at once, row by row in the order below.
    static const char *const digests[] = {
        "c01eeec5a082f844", "acf651bb4f083a8c", "3e2ca01a90d4fdc6", "a4f5c4185af96c49",
        "f591500448605276", "b0423e34d06ccbcf", "21aede45ec147b32", "940878ba28a56168",
        "469c4b38807d2583", "aa10d76c1ec0d0e7", "6d9cc3f6d244af1f", "5ff5c8dc0cd19c06",
        "455acfaddf41d139", "7bdd7c8a218370e8", "1a23789a6143e72f", "b01ad97bd1195cd4",
        "1e47a9892e196e0f", "21f9a9e3c0c99823", "37559aee7f2b5838", "ce9df54748e6bc97",
        "df06a50d22968057", "1154643c86e3d8b6", "13a60890cebcab5b", "b3701f893f217b16",
        "72c6ff6e03242b39", "b2ca28ffc27607bc", "e42896b932d71f55", "40f7bb7690fa8e3d",
        "b8d07b32012cd36f", "a5daa5218ca1f684", "5fbd61546b6bde9a", "64a3e02164f10e0a",
        "e8cd9f7ecb813aa3", "7c9bb337d749aa2b", "fad4a6c739c3067c", "556d7dff9c9e36d0",
        "4e66aa65ce0bb53a", "8dbff54b3731d674", "b54cad17d00f53b8", "d72625b703d16ad1",
        "16c9b1d9e72a7920", "99629656cd5664a3", "7f38b651f66e764d", "64ea38abe279e8c9",
        "e82658e1697acab4", "d5374ae568104e2b", "5381c5a3c0d7becd", "4ebee428035cb828",
        "3ceccc81cf0a0595", "e3fd16562f8287ce", "3a1798f45436e548", "4820598fe1bd608c",
        "20f5a2121036dbb9", "f91d1021befc2ed0", "aca7012f82d703bd", "c1f794f83e2b29ff",
    };
    // Runs through the table in step with the loops, seven digests a mode and 56 in all. Mode 2,
    // amount 5, seed 4242 takes index 7 + 2 + 1 = 10, so reordering a loop would pair rows with
    // the wrong digests.
    int row = 0;
    for (int mode = 1; mode <= 8; ++mode) {
        for (int amount : {1, 5, 10}) {
            for (quint32 seed : {1u, 4242u}) {
                QTest::addRow("mode %d amount %d seed %u", mode, amount, seed)
                    << mode << amount << false << seed << QByteArray(digests[row++]);
            }
        }
        QTest::addRow("mode %d spread", mode)
            << mode << 7 << true << 9u << QByteArray(digests[row++]);
    }
}

void TstShownLines::digest()
{
    QFETCH(int, mode);
    QFETCH(int, amount);
    QFETCH(bool, spread);
    QFETCH(quint32, seed);
    QFETCH(QByteArray, expected);

    // Static, so the text is made once and shared by all rows.
    static const QStringList lines = longText();
    PracticeEngine engine;
    engine.setDisplayLines(lines);
    engine.state().selectMode(Modes::fromIndex(mode));
    engine.state().setSpreadEvenly(spread);
    engine.state().setAmount(amount);
    SeededRandomSource random(seed);
    QVERIFY(engine.render(true, FixedPitchMeasure(7), random));
    // A reference into the engine, which has to outlive its use.
    const RenderResult &r = engine.result();

    QCryptographicHash hash(QCryptographicHash::Md5);
    auto add = [&hash](const QString &s) {
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(s.constData()),
                                    s.size() * qsizetype(sizeof(QChar))));
        hash.addData("\n");
    };
    const qsizetype count = r.shownLines.size();
    QCOMPARE(count, lines.size());
    // Read backwards first, every seventh line, then in order: the same.
    QList<ShownLine> scattered(count);
    // With 1501 lines this reads 1500, 1493 and so on down to 2, before any line is read in order.
    for (qsizetype line = count - 1; line >= 0; line -= 7)
        scattered[line] = r.shownLines.at(line);
    for (qsizetype i = 0; i < count; ++i) {
        const ShownLine line = r.shownLines.at(i);
        // Picks the same lines as the backward loop: for 1493, 1500 - 1493 = 7 leaves no
        // remainder. The others were never put into scattered.
        if ((count - 1 - i) % 7 == 0) {
            QCOMPARE(scattered.at(i).firstEntry, line.firstEntry);
            QCOMPARE(scattered.at(i).tokens.size(), line.tokens.size());
            for (qsizetype j = 0; j < line.tokens.size(); ++j)
                QCOMPARE(scattered.at(i).tokens.at(j).text, line.tokens.at(j).text);
        }
        // The line's first entry and width, then "x,width" for each token. It is hashed after the
        // token texts, so a line without tokens still adds its own entry.
        QString numbers = QString::number(line.firstEntry) + u' ' + QString::number(line.width);
        for (const ShownToken &token : line.tokens) {
            add(token.text);
            numbers += u' ' + QString::number(token.x) + u',' + QString::number(token.width);
        }
        add(numbers);
    }
    add(r.wordCounterCaption);
    // Drawn after all lines have been read, so a render or a reading that took a different number
    // of draws from this source would show here.
    add(QString::number(random.below(1000000)));
    const QByteArray actual = hash.result().toHex().left(16);
    QCOMPARE(actual, expected);
}

void TstShownLines::readersOfTheLines_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("amount");
    QTest::addColumn<QByteArray>("lists");
    QTest::addColumn<QByteArray>("lookUps");
    QTest::addColumn<QByteArray>("worksheet");

    // Taken from the render that made every line at once.
    QTest::newRow("Show all") << 1 << 5 << QByteArray("da1f330d8e7c6d52")
                              << QByteArray("3eba00206b3f6179") << QByteArray("652276b58a632662");
    QTest::newRow("First letter") << 2 << 5 << QByteArray("543f5c1bc930aa06")
                                  << QByteArray("7a042001f5ee8f77")
                                  << QByteArray("ffe0a964423d664e");
    QTest::newRow("First letter & blanks")
        << 3 << 5 << QByteArray("e1a7a37277c900ea") << QByteArray("4cdef81136889b01")
        << QByteArray("dd2d38d490f62ac2");
    QTest::newRow("Blanks") << 4 << 10 << QByteArray("3dc6aae2ba9e36fd")
                            << QByteArray("4ef72107875e8769") << QByteArray("c1a76165c86767fe");
    // The look-up digest is the one of Show all, as it is for Beginnings and both scrambles: in
    // these modes the hits have the same text, indices and places. The first-letter and blanks
    // modes have digests of their own.
    QTest::newRow("Cover text") << 5 << 5 << QByteArray("fcdeeff94b1a5d56")
                                << QByteArray("3eba00206b3f6179") << QByteArray("2a4384ce3f8d61f2");
    QTest::newRow("Beginnings") << 6 << 2 << QByteArray("e0721bfd8edbb17a")
                                << QByteArray("3eba00206b3f6179") << QByteArray("3dee69d1e26b3ff0");
    QTest::newRow("Scramble words")
        << 7 << 10 << QByteArray("e30dc2cbe136f7df") << QByteArray("3eba00206b3f6179")
        << QByteArray("283b30704a49563f");
    QTest::newRow("Scramble inside")
        << 8 << 5 << QByteArray("7bb4b8ace416ab90") << QByteArray("3eba00206b3f6179")
        << QByteArray("15646c3884d06966");
}

// What the hover and the click reveal, the per-line lists (the export writes the lines to
// show) and the worksheet read from the lines.
void TstShownLines::readersOfTheLines()
{
    QFETCH(int, mode);
    QFETCH(int, amount);
    QFETCH(QByteArray, lists);
    QFETCH(QByteArray, lookUps);
    QFETCH(QByteArray, worksheet);

    static const QStringList lines = longText();
    PracticeEngine engine;
    engine.setDisplayLines(lines);
    engine.state().selectMode(Modes::fromIndex(mode));
    engine.state().setAmount(amount);
    SeededRandomSource random(3);
    const FixedPitchMeasure measure(7);
    QVERIFY(engine.render(true, measure, random));
    const RenderResult &r = engine.result();

    Digest hits;
    // Every 13th line, 116 of them, each probed at 48 places for the token and again for the whole
    // line.
    for (int line = 0; line < lines.size(); line += 13) {
        for (bool wholeLine : {false, true}) {
            for (int x = 0; x < 520; x += 11) {
                RevealQuery query;
                query.x = x;
                query.y = 3 * 17 + 5;
                query.topLine = line - 3;
                query.lineHeight = 17;
                query.wholeLine = wholeLine;
                const RevealHit hit = engine.lookUp(query);
                // Misses are hashed as well, so the points where a token begins and ends count
                // towards the digest.
                hits.add(hit.text + u' ' + QString::number(hit.line) + u' ' +
                         QString::number(hit.tokenIndex) + u' ' + QString::number(hit.left) + u' ' +
                         QString::number(hit.top));
            }
        }
    }

    // The lists run into one digest without a mark between them, so their order is fixed by the
    // stored value.
    Digest perLine;
    perLine.add(r.linesToShow());
    perLine.add(r.lineWordWidths());
    perLine.add(r.lineWords());
    perLine.add(r.firstLetterLineWords());
    perLine.add(r.scrambledLineWords());
    perLine.add(r.beginningsLineWords());

    Digest sheet;
    for (qsizetype line = 0; line < lines.size(); ++line) {
        for (const WorksheetPiece &piece :
             WorksheetLayout::pieces(r, line, lines.at(line), measure)) {
            // The closing letter tells a blank to fill in from printed text, which text and place
            // alone might not show.
            sheet.add(piece.text + u' ' + QString::number(piece.x) + u' ' +
                      QString::number(piece.width) + (piece.blank ? u'b' : u't'));
        }
    }
    // Compared only after all three digests are made. The lists come first, so a fault in the
    // lines themselves tends to show before one in their readers.
    QCOMPARE(perLine.result(), lists);
    QCOMPARE(hits.result(), lookUps);
    QCOMPARE(sheet.result(), worksheet);
}

QTEST_GUILESS_MAIN(TstShownLines)
#include "tst_shown_lines.moc"
