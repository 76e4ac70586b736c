#include "practice/parallel_layout.h"

#include "practice/display_layout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QSemaphore>
#include <QTextLayout>
#include <QThread>
#include <QThreadPool>

#include <vector>

namespace {

// Kerning across the places where a line is cut for measuring can make the true width differ a
// little from the sum of the parts; only lines clearly narrower than the width skip the line
// breaker.
constexpr qreal fitMargin = 4;

// Characters whose width may depend on where they stand (tabs, controls, soft hyphens) or that
// need more than one code unit; a paragraph holding one goes to the line breaker.
bool isPlainCharacter(char16_t c)
{
    return c >= 0x20 && c < 0xD800 && c != 0x00AD && c != 0x2028 && c != 0x2029;
}

// The widths of parts in one font, kept by each thread from one layout to the next: a resize
// lays the same words out again. Keyed by the font's description, which is all a thread of the
// pool knows of the font. The keys look into strings of their own, whose characters stay put
// while the list of them grows.
struct PartWidths
{
    QString font;
    QStringList parts;
    QHash<QStringView, qreal> widths;
};

constexpr qsizetype partWidthLimit = 100000;

// Lays one piece of text out paragraph by paragraph, as the practice view's layout does, but
// takes a paragraph that plainly fits as one line without breaking it. The widths of its parts
// (each a run of non-blanks with the blanks behind it) repeat a lot and are remembered, in the
// thread's store when the font is the one its description gives.
class PieceLayout
{
public:
    PieceLayout(const QFont &font, const QString &description, qreal width)
        : m_metrics(font)
        , m_width(width >= 1 ? width : 1)
    {
        DisplayLayout::setUpLineBreaker(m_breaker, font);
        if (!description.isEmpty()) {
            thread_local PartWidths shared;
            if (shared.font != description || shared.widths.size() > partWidthLimit) {
                shared.widths.clear();
                shared.parts.clear();
                shared.font = description;
            }
            m_store = &shared;
        }
    }

    // Appends the display lines of the text, without the blank line in front.
    void wrap(QStringView text, QStringList &lines)
    {
        DisplayLayout::forEachParagraph(text, [&](QStringView paragraph) {
            if (!paragraph.isEmpty() && plainlyFits(paragraph))
                lines.append(paragraph.toString());
            else
                DisplayLayout::wrapParagraph(m_breaker, paragraph, m_width, lines);
        });
    }

private:
    bool plainlyFits(QStringView text)
    {
        qreal sum = 0;
        qsizetype partStart = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            const bool end = i == text.size();
            if (!end && !isPlainCharacter(text[i].unicode()))
                return false;
            // A part ends where a non-blank follows a blank, and at the end.
            if (end || (i > partStart && text[i] != u' ' && text[i - 1] == u' ')) {
                sum += partWidth(text.sliced(partStart, i - partStart));
                if (sum > m_width - fitMargin)
                    return false;
                partStart = i;
            }
        }
        return true;
    }

    qreal partWidth(QStringView part)
    {
        const auto found = m_store->widths.constFind(part);
        if (found != m_store->widths.constEnd())
            return found.value();
        m_store->parts.append(part.toString());
        const QString &key = m_store->parts.constLast();
        const qreal w = m_metrics.horizontalAdvance(key);
        m_store->widths.insert(QStringView(key), w);
        return w;
    }

    QFontMetricsF m_metrics;
    qreal m_width;
    QTextLayout m_breaker;
    PartWidths m_own;
    PartWidths *m_store = &m_own;
};

// The font's description when it gives back the font itself, so that widths measured in it
// may be shared; empty otherwise.
QString describe(const QFont &font)
{
    const QString description = font.toString();
    QFont described;
    described.fromString(description);
    return described == font ? description : QString();
}

} // namespace

QStringList ParallelLayout::wrapDisplayLines(const QString &text, const QFont &font, qreal width,
                                             int pieces)
{
    if (pieces <= 0)
        pieces = qBound(1, QThread::idealThreadCount(), maximumPieces);
    const QString description = describe(font);
    if (pieces == 1 || text.size() < minimumParallelSize) {
        QStringList lines(QString{});
        PieceLayout(font, description, width).wrap(text, lines);
        return lines;
    }

    // Cut right after a line feed near each share of the text, so that every piece starts a
    // paragraph and a CR LF pair stays together.
    std::vector<QStringView> parts;
    const QStringView all(text);
    qsizetype start = 0;
    for (int i = 1; i < pieces && start < all.size(); ++i) {
        const qsizetype target = all.size() * i / pieces;
        if (target <= start)
            continue;
        const qsizetype feed = text.indexOf(u'\n', target);
        if (feed < 0)
            break;
        parts.push_back(all.sliced(start, feed + 1 - start));
        start = feed + 1;
    }
    if (start < all.size())
        parts.push_back(all.sliced(start));

    // The program's thread pool keeps its threads for a while, and with them the font caches
    // each thread builds up: a resize need not load the font again. Each thread gets a font of
    // its own; the caches behind it are per thread anyway. The first piece is laid out here.
    const QString fontDescription = font.toString();
    // A thread of the pool makes the font from its description, so its widths may be shared.
    std::vector<QStringList> results(parts.size());
    QSemaphore done;
    QThreadPool *pool = QThreadPool::globalInstance();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        pool->start([&, i] {
            QFont local;
            local.fromString(fontDescription);
            PieceLayout(local, fontDescription, width).wrap(parts[i], results[i]);
            done.release();
        });
    }
    PieceLayout(font, description, width).wrap(parts.front(), results.front());
    done.acquire(int(parts.size()) - 1);

    QStringList lines(QString{});
    qsizetype total = 1;
    for (const QStringList &piece : results)
        total += piece.size();
    lines.reserve(total);
    for (const QStringList &piece : results)
        lines.append(piece);
    return lines;
}
