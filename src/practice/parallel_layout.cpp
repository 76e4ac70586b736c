#include "practice/parallel_layout.h"

#include "practice/display_layout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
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

// Lays one piece of text out paragraph by paragraph, as the practice view's layout does, but
// takes a paragraph that plainly fits as one line without breaking it. The widths of its parts
// (each a run of non-blanks with the blanks behind it) repeat a lot and are remembered.
class PieceLayout
{
public:
    PieceLayout(const QFont &font, qreal width)
        : m_font(font)
        , m_metrics(font)
        , m_width(width >= 1 ? width : 1)
    {}

    // Appends the display lines of the text, without the blank line in front.
    void wrap(QStringView text, QStringList &lines)
    {
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'\n') {
                qsizetype end = i;
                if (end > start && text[end - 1] == u'\r')
                    --end;
                paragraph(text.sliced(start, end - start), lines);
                start = i + 1;
            }
        }
        // A final empty line is not a display line.
        if (start < text.size())
            paragraph(text.sliced(start), lines);
    }

private:
    void paragraph(QStringView text, QStringList &lines)
    {
        if (text.isEmpty()) {
            lines.append(QString());
            return;
        }
        if (plainlyFits(text)) {
            lines.append(text.toString());
            return;
        }
        const QStringList wrapped =
            DisplayLayout::wrapDisplayLines(text.toString(), m_font, m_width);
        for (qsizetype i = 1; i < wrapped.size(); ++i)
            lines.append(wrapped.at(i));
    }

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
        const QString key = part.toString();
        const auto found = m_widths.constFind(key);
        if (found != m_widths.constEnd())
            return found.value();
        const qreal w = m_metrics.horizontalAdvance(key);
        m_widths.insert(key, w);
        return w;
    }

    QFont m_font;
    QFontMetricsF m_metrics;
    qreal m_width;
    QHash<QString, qreal> m_widths;
};

} // namespace

QStringList ParallelLayout::wrapDisplayLines(const QString &text, const QFont &font, qreal width,
                                             int pieces)
{
    if (pieces <= 0)
        pieces = qBound(1, QThread::idealThreadCount(), maximumPieces);
    if (pieces == 1 || text.size() < minimumParallelSize) {
        QStringList lines(QString{});
        PieceLayout(font, width).wrap(text, lines);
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

    // Each thread gets a font of its own; the font caches behind it are per thread anyway.
    const QString fontDescription = font.toString();
    std::vector<QStringList> results(parts.size());
    QThreadPool pool;
    pool.setMaxThreadCount(pieces);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        pool.start([&, i] {
            QFont local;
            local.fromString(fontDescription);
            PieceLayout(local, width).wrap(parts[i], results[i]);
        });
    }
    pool.waitForDone();

    QStringList lines(QString{});
    qsizetype total = 1;
    for (const QStringList &piece : results)
        total += piece.size();
    lines.reserve(total);
    for (const QStringList &piece : results)
        lines.append(piece);
    return lines;
}
