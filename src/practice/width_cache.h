#pragma once

#include <QFont>
#include <QHash>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>

class QFontMetricsF;

// The advances of the texts measured in one font, shared by the quick layout's threads and the
// render, and kept for the last few fonts used, so that going back to a font size measures
// nothing anew. In a fixed-pitch font a text of characters that all have the font's one advance
// is not looked up at all: its advance is the character count times that advance. Which
// characters have that advance is measured on the thread pool, since the hinted glyphs of a
// few hundred characters take milliseconds that the start would otherwise wait for; the first
// look-up waits for it, or measures itself when no pool thread has begun.
class WidthCache
{
public:
    explicit WidthCache(const QFont &font);
    ~WidthCache();
    Q_DISABLE_COPY_MOVE(WidthCache)

    // The cache of the font, made when first asked for. Thread-safe.
    static std::shared_ptr<WidthCache> forFont(const QFont &font);
    // A font of its own for a thread of the pool, with every attribute of the given one: copies
    // of one font share a private part whose engine cache belongs to one thread at a time. A
    // size set anew is what makes the copy's own.
    static QFont ownCopy(const QFont &font);
    // Forgets every font's widths (benchmarks measure a font met for the first time).
    static void dropAll();

    // How many fonts are kept.
    static constexpr int fontLimit = 8;
    // Enough for the distinct tokens of a very long text; beyond it the cache starts over.
    static constexpr qsizetype entryLimit = 200000;

    const QFont &font() const { return m_font; }

    // The advance by character count, when the shortcut is exact for every character.
    // Thread-safe.
    std::optional<qreal> fixedPitchAdvance(QStringView text) const;

    // Whether a line that ends in `last` and advances `advance` (a count of characters of the
    // fixed pitch) stays within `width` as Qt's line breaker decides it: in its fixed-point
    // units, with the ink of the last glyph past its advance wherever the font's widest such
    // ink could reach beyond the width. For the characters a line of plain words may end in
    // (Latin letters and their punctuation, the dash); only with a fixed pitch. Thread-safe.
    bool fitsAtPitch(qreal advance, QChar last, qreal width) const;

    // The advance of the text, measured with the caller's metrics of this font when it is not
    // known yet. Thread-safe.
    qreal advance(const QString &text, const QFontMetricsF &metrics);

    // Advances by text. The keys look into strings of the table's own, whose characters stay
    // put while the list of them grows.
    class Table
    {
    public:
        std::optional<qreal> find(QStringView text) const
        {
            const auto found = m_advances.constFind(text);
            if (found == m_advances.constEnd())
                return std::nullopt;
            return found.value();
        }
        void insert(const QString &text, qreal advance)
        {
            m_texts.append(text);
            m_advances.insert(QStringView(m_texts.constLast()), advance);
        }
        qsizetype size() const { return m_advances.size(); }
        void clear()
        {
            m_advances.clear();
            m_texts.clear();
        }
        // Every text the other table has and this one has not.
        void take(const Table &other);

    private:
        QStringList m_texts;
        QHash<QStringView, qreal> m_advances;
    };

    // For a batch of look-ups on one thread while others read too: the caller holds the read
    // lock, looks up with find(), and hands what it measured to merge() once it let go.
    QReadWriteLock &lock() { return m_lock; }
    std::optional<qreal> find(QStringView text) const { return m_table.find(text); }
    void merge(const Table &measured);

private:
    class PitchTable;

    QFont m_font;
    qreal m_pitch = 0;
    // Shared with the pool's task, which may outlive the cache.
    std::shared_ptr<PitchTable> m_pitched;
    mutable QReadWriteLock m_lock;
    Table m_table;
};
