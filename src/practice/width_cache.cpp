#include "practice/width_cache.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <latch>
#include <vector>

namespace {

// Characters of scripts that shape one character at a time, and their punctuation: only these
// may be measured by count. Combining marks, controls and the soft hyphen are not among them.
bool mayBePitched(char16_t c)
{
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x250 && c != 0xAD) ||
           (c >= 0x2010 && c < 0x2028) || (c >= 0x2030 && c < 0x205F);
}

// A length as Qt's text layout holds it: in 64ths of a pixel, cut towards zero.
qreal fixedPoint(qreal length)
{
    return qreal(int(length * 64)) / 64;
}

struct Registry
{
    QMutex mutex;
    // Most recently used last.
    std::vector<std::shared_ptr<WidthCache>> caches;
};

Registry &registry()
{
    static Registry r;
    // The fonts go while the application object, and with it the font machinery, still exists.
    static const bool dropAtExit = [] {
        qAddPostRoutine(&WidthCache::dropAll);
        return true;
    }();
    Q_UNUSED(dropAtExit);
    return r;
}

} // namespace

// Which characters have the font's fixed pitch, measured once by whichever thread comes first:
// the pool's task, or a look-up that finds the task not yet begun.
class WidthCache::PitchTable
{
public:
    // The characters below this whose advance is the fixed pitch.
    static constexpr char16_t tableEnd = 0x2060;

    // The font is made on the cache's thread; only the thread that fills the table uses it.
    PitchTable(const QFont &font, qreal pitch)
        : m_font(WidthCache::ownCopy(font))
        , m_pitch(pitch)
    {}

    // The characters below this, and the dash, may end a line of plain words.
    static constexpr char16_t overhangsEnd = 0x250;
    static constexpr char16_t dash = 0x2014;

    // The ink of each glyph that may end a line of plain words past its advance, and the
    // widest the font says any glyph has, in the line breaker's fixed-point units.
    struct Overhangs
    {
        std::array<qreal, overhangsEnd> below{};
        qreal ofDash = 0;
        qreal widest = 0;

        qreal of(char16_t c) const { return c < overhangsEnd ? below[c] : c == dash ? ofDash : 0; }
    };

    // Fills the table unless another thread has begun to.
    void fillUnlessBegun()
    {
        bool expected = false;
        if (!m_begun.compare_exchange_strong(expected, true))
            return;
        const QFontMetricsF metrics(m_font);
        for (char16_t c = 0; c < tableEnd; ++c) {
            // A character the font lacks comes from another font, of another pitch.
            m_pitched[c] = mayBePitched(c) && metrics.inFont(QChar(c)) &&
                           metrics.horizontalAdvance(QChar(c)) == m_pitch;
        }
        const auto overhang = [&metrics](char16_t c) {
            return fixedPoint(std::max<qreal>(0, -metrics.rightBearing(QChar(c))));
        };
        for (char16_t c = 0; c < overhangsEnd; ++c) {
            if (m_pitched[c])
                m_overhangs.below[c] = overhang(c);
        }
        m_overhangs.ofDash = m_pitched[dash] ? overhang(dash) : 0;
        m_overhangs.widest = fixedPoint(std::max<qreal>(0, -metrics.minRightBearing()));
        m_done.count_down();
    }

    // Keeps the table from being begun, or waits until it is full.
    void stopOrWait()
    {
        bool expected = false;
        if (!m_begun.compare_exchange_strong(expected, true))
            m_done.wait();
    }

    // Whether each character below tableEnd has the pitch, once the table is full.
    const std::array<bool, tableEnd> &pitched()
    {
        waitUntilFull();
        return m_pitched;
    }
    const Overhangs &overhangs()
    {
        waitUntilFull();
        return m_overhangs;
    }

private:
    void waitUntilFull()
    {
        if (!m_done.try_wait()) {
            fillUnlessBegun();
            m_done.wait();
        }
    }

    QFont m_font;
    qreal m_pitch;
    std::atomic<bool> m_begun{false};
    std::latch m_done{1};
    std::array<bool, tableEnd> m_pitched{};
    Overhangs m_overhangs;
};

WidthCache::WidthCache(const QFont &font)
    : m_font(font)
{
    if (!QFontInfo(font).fixedPitch())
        return;
    m_pitch = QFontMetricsF(font).horizontalAdvance(QChar(u'x'));
    if (m_pitch <= 0)
        return;
    m_pitched = std::make_shared<PitchTable>(font, m_pitch);
    QThreadPool::globalInstance()->start([table = m_pitched] { table->fillUnlessBegun(); });
}

QFont WidthCache::ownCopy(const QFont &font)
{
    QFont copy(font);
    if (font.pixelSize() > 0)
        copy.setPixelSize(font.pixelSize());
    else
        copy.setPointSizeF(font.pointSizeF());
    return copy;
}

WidthCache::~WidthCache()
{
    // No font is used on the pool once the cache is gone: the application may be ending.
    if (m_pitched)
        m_pitched->stopOrWait();
}

std::shared_ptr<WidthCache> WidthCache::forFont(const QFont &font)
{
    Registry &r = registry();
    QMutexLocker locker(&r.mutex);
    for (auto it = r.caches.begin(); it != r.caches.end(); ++it) {
        if ((*it)->font() == font) {
            std::shared_ptr<WidthCache> found = *it;
            r.caches.erase(it);
            r.caches.push_back(found);
            return found;
        }
    }
    auto made = std::make_shared<WidthCache>(font);
    if (int(r.caches.size()) >= fontLimit)
        r.caches.erase(r.caches.begin());
    r.caches.push_back(made);
    return made;
}

void WidthCache::dropAll()
{
    Registry &r = registry();
    QMutexLocker locker(&r.mutex);
    r.caches.clear();
}

std::optional<qreal> WidthCache::fixedPitchAdvance(QStringView text) const
{
    if (!m_pitched)
        return std::nullopt;
    const std::array<bool, PitchTable::tableEnd> &pitched = m_pitched->pitched();
    for (QChar c : text) {
        if (c.unicode() >= PitchTable::tableEnd || !pitched[c.unicode()])
            return std::nullopt;
    }
    return m_pitch * qreal(text.size());
}

bool WidthCache::fitsAtPitch(qreal advance, QChar last, qreal width) const
{
    // Qt's line breaker asks for the last glyph's ink only when the widest the font has could
    // reach beyond the width; the advance is a multiple of the pitch, exact in these units.
    const qreal limit = fixedPoint(width);
    const PitchTable::Overhangs &overhangs = m_pitched->overhangs();
    const qreal ink = advance + overhangs.widest > limit ? overhangs.of(last.unicode()) : 0;
    return advance + ink <= limit;
}

void WidthCache::Table::take(const Table &other)
{
    for (qsizetype i = 0; i < other.m_texts.size(); ++i) {
        // The list shares the other table's strings, so their characters stay where its keys
        // look.
        const QString &text = other.m_texts.at(i);
        if (!m_advances.contains(QStringView(text))) {
            m_texts.append(text);
            m_advances.insert(QStringView(m_texts.constLast()),
                              other.m_advances.value(QStringView(text)));
        }
    }
}

void WidthCache::merge(const Table &measured)
{
    if (measured.size() == 0)
        return;
    QWriteLocker locker(&m_lock);
    if (m_table.size() + measured.size() > entryLimit)
        m_table.clear();
    m_table.take(measured);
}

qreal WidthCache::advance(const QString &text, const QFontMetricsF &metrics)
{
    if (const std::optional<qreal> pitched = fixedPitchAdvance(text))
        return *pitched;
    {
        QReadLocker locker(&m_lock);
        if (const std::optional<qreal> known = m_table.find(text))
            return *known;
    }
    const qreal measured = metrics.horizontalAdvance(text);
    QWriteLocker locker(&m_lock);
    if (m_table.size() >= entryLimit)
        m_table.clear();
    if (!m_table.find(text))
        m_table.insert(text, measured);
    return measured;
}
