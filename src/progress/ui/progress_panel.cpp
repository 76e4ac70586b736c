/*
 * Shows one text's practice history as a summary line, a chart of scores and the shaded text.
 * showProgress() copies everything the painting needs into members and asks for a repaint;
 * paintEvent() then only reads them, so the panel can be repainted without the store. The chart
 * and text areas are computed from the widget's size on each call, and resizeEvent() keeps the
 * buttons in the strip below them. Keys and buttons change nothing here but emit signals for the
 * owner to act on.
 */
#include "progress/ui/progress_panel.h"

#include "progress/local_days.h"
#include "progress/progress_captions.h"
#include "widgets/chrome_palette.h"
#include "widgets/flat_button.h"
#include "widgets/object_names.h"
#include "widgets/pixel_font.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace Qt::StringLiterals;
namespace Names = ObjectNames::Progress;

namespace {

// Pixels, stacked from the top: the title starts at 16, the summary at 44, the chart covers 74 to
// 223 and the text starts at 251. The button strip is measured from the bottom edge.
constexpr int margin = 16;
constexpr int titleHeight = 28;
constexpr int summaryHeight = 22;
constexpr int chartHeight = 150;
constexpr int buttonStripHeight = 40;

const QColor captionColor(220, 220, 220);
const QColor quietColor(150, 150, 150);
const QColor lineColor(110, 180, 240);
const QColor dueColor(240, 190, 90);
const QColor weakColor(230, 80, 60);

} // namespace

ProgressPanel::ProgressPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(Names::panel);
    setFocusPolicy(Qt::StrongFocus);
    // Only the sizes matter in these rectangles; resizeEvent() sets the positions.
    m_forgetButton =
        FlatButton::create(FlatButton::Look::OnStrip, Names::forgetHistoryButton,
                           tr("Forget this text's history"), QRect(0, 0, 190, 24), this);
    m_closeButton = FlatButton::create(FlatButton::Look::OnStrip, Names::closeButton, tr("Close"),
                                       QRect(0, 0, 80, 24), this);
    connect(m_forgetButton, &FlatButton::clicked, this, &ProgressPanel::forgetRequested);
    connect(m_closeButton, &FlatButton::clicked, this, &ProgressPanel::closeRequested);
}

void ProgressPanel::showProgress(const QString &title, const QString &text,
                                 const TextProgress *progress, const TextHistory &history,
                                 qint64 now)
{
    m_title = title;
    m_text = text;
    // The weights are matched to these words by index, so both have to come from the same text.
    m_words = TextWords::fromText(text);
    m_scores = history.scores;
    m_weights = history.wordWeights;
    m_now = now;
    // The record itself is not kept, only this value; 0 stands for no due date in the summary and
    // in the chart.
    m_dueAt = progress ? progress->schedule.dueAt() : 0;

    QStringList parts{ProgressCaptions::state(progress, now)};
    // A due date above 0 implies that progress is not null, so it can be dereferenced here.
    if (m_dueAt > 0)
        parts.append(tr("due %1").arg(QLocale().toString(
            LocalDays::date(progress->schedule.dueDay()), QLocale::ShortFormat)));
    if (progress && !progress->schedule.isNew())
        parts.append(tr("retention now %1")
                         .arg(ProgressCaptions::percent(progress->schedule.retention(now))));
    parts.append(m_scores.size() == 1 ? tr("1 recitation")
                                      : tr("%1 recitations").arg(m_scores.size()));
    // Rounded to the nearest minute: 90,000 ms gives 2, while 29,999 ms gives 0.
    const qint64 minutes = (history.practisedMs + 30'000) / 60'000;
    parts.append(history.sessionCount == 1
                     ? tr("1 session, %1 min").arg(minutes)
                     : tr("%1 sessions, %2 min").arg(history.sessionCount).arg(minutes));
    m_summary = parts.join(u" · "_s);
    update();
}

QRect ProgressPanel::chartRect() const
{
    // The 30 extra pixels on the left hold the percent labels. The lower limit of 10 keeps the
    // width positive in a very narrow panel.
    return QRect(margin + 30, margin + titleHeight + summaryHeight + 8,
                 std::max(10, width() - 2 * margin - 40), chartHeight);
}

QRect ProgressPanel::textRect() const
{
    // The gap of 28 makes room for the "due" label, which reaches 18 pixels below the chart.
    const int top = chartRect().bottom() + 28;
    return QRect(margin, top, std::max(10, width() - 2 * margin),
                 std::max(10, height() - top - buttonStripHeight));
}

void ProgressPanel::resizeEvent(QResizeEvent *)
{
    const int y = height() - buttonStripHeight + 8;
    // The close button is placed first, as the forget button is lined up against its left edge.
    m_closeButton->move(width() - margin - m_closeButton->width(), y);
    m_forgetButton->move(m_closeButton->x() - 10 - m_forgetButton->width(), y);
}

void ProgressPanel::keyPressEvent(QKeyEvent *event)
{
    // The event stays accepted, so the closing key does not go on to the parent widget. Other keys
    // go to the base class, which lets the parent have them.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_G) {
        emit closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProgressPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), ChromePalette::ground);
    painter.setPen(captionColor);
    painter.setFont(pixelFont(u"Arial"_s, 18));
    painter.drawText(QRect(margin, margin, width() - 2 * margin, titleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, m_title);
    painter.setPen(quietColor);
    painter.setFont(pixelFont(u"Arial"_s, 13));
    painter.drawText(QRect(margin, margin + titleHeight, width() - 2 * margin, summaryHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, m_summary);
    paintChart(painter);
    paintText(painter);
}

void ProgressPanel::paintChart(QPainter &painter) const
{
    const QRect area = chartRect();
    painter.setFont(pixelFont(u"Arial"_s, 11));
    painter.setPen(QColor(80, 80, 80));
    for (int percent : {0, 50, 100}) {
        // The same scale as yOf below, so grid lines and points agree: 0 lies at 223, 50 at 148
        // and 100 at 73.
        const int y = area.bottom() - area.height() * percent / 100;
        painter.drawLine(area.left(), y, area.right(), y);
        painter.setPen(quietColor);
        painter.drawText(QRect(area.left() - 34, y - 8, 30, 16), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(percent));
        painter.setPen(QColor(80, 80, 80));
    }
    // Returning here also protects first() and last() below, which need a list that is not empty.
    if (m_scores.isEmpty()) {
        painter.setPen(quietColor);
        painter.drawText(area, Qt::AlignCenter, tr("No recitation yet"));
        return;
    }
    // Time runs from the first recitation to the due date or today, whichever is later.
    const qint64 first = m_scores.first().at;
    // The scores have to be in order of time, oldest first: the ends of the list are taken as the
    // ends of the period, and the line joins the points in list order.
    const qint64 last = std::max({m_scores.last().at, m_dueAt, m_now});
    // At least one day, or a single recitation made just now with nothing due would divide by
    // zero. That point then sits at the left edge.
    const double span = double(std::max<qint64>(last - first, TextSchedule::msPerDay));
    const auto xOf = [&](qint64 at) {
        return area.left() + double(at - first) / span * double(area.width());
    };
    const auto yOf = [&](double score) {
        return area.bottom() - std::clamp(score, 0.0, 1.0) * double(area.height());
    };
    QPainterPath path;
    for (qsizetype i = 0; i < m_scores.size(); ++i) {
        const QPointF point(xOf(m_scores.at(i).at), yOf(m_scores.at(i).score));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    painter.setPen(QPen(lineColor, 2));
    painter.drawPath(path);
    // Set only after drawPath(), which would otherwise fill the area enclosed by the score line.
    painter.setBrush(lineColor);
    for (const ScorePoint &point : m_scores)
        painter.drawEllipse(QPointF(xOf(point.at), yOf(point.score)), 3, 3);
    painter.setBrush(Qt::NoBrush);
    if (m_dueAt > 0) {
        const double x = xOf(m_dueAt);
        painter.setPen(QPen(dueColor, 1, Qt::DashLine));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        painter.setPen(dueColor);
        painter.drawText(QRectF(x - 40, area.bottom() + 2, 80, 16), Qt::AlignCenter, tr("due"));
    }
}

void ProgressPanel::paintText(QPainter &painter) const
{
    const QRect area = textRect();
    const QFont font = pixelFont(u"Arial"_s, 15);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // Shades are relative to this text's own weakest word, so the same colour can mean different
    // weights in two texts.
    const double heaviest =
        m_weights.isEmpty() ? 0.0 : *std::max_element(m_weights.cbegin(), m_weights.cend());
    const int lineHeight = metrics.height() + 2;
    int x = area.left();
    int y = area.top();
    int line = 0;
    painter.save();
    painter.setClipRect(area);
    for (qsizetype i = 0; i < m_words.size() && y < area.bottom(); ++i) {
        const TextWord &word = m_words.at(i);
        for (; line < word.line; ++line) {
            x = area.left();
            y += lineHeight;
        }
        const QString shown = word.written.isEmpty() ? word.core : word.written;
        const int w = metrics.horizontalAdvance(shown);
        // A word wraps only if something stands before it on the row. One wider than the whole
        // area is drawn from the left edge and clipped, as wrapping it would only leave an empty
        // row.
        if (x > area.left() && x + w > area.right()) {
            x = area.left();
            y += lineHeight;
        }
        // The list of weights may be shorter than the text; words beyond its end count as not
        // weak.
        const double weight = i < m_weights.size() ? m_weights.at(i) : 0.0;
        if (weight > 0 && heaviest > 0) {
            QColor shade = weakColor;
            // The 0.2 keeps even the slightest weakness visible. With a heaviest weight of 4, a
            // weight of 1 gets an opacity of 0.4 and a weight of 4 gets 1.0.
            shade.setAlphaF(float(0.2 + 0.8 * weight / heaviest));
            painter.fillRect(QRect(x - 2, y, w + 4, lineHeight - 1), shade);
        }
        painter.setPen(captionColor);
        painter.drawText(QRect(x, y, w + 1, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, shown);
        x += w + metrics.horizontalAdvance(u' ');
    }
    painter.restore();
}
