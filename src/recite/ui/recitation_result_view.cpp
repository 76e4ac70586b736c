/*
 * Draws a checked recitation as rows of equal height and lets the user scroll it, copy it or
 * choose what comes next. showResult keeps the result, works out which text lines have errors, and
 * takes rows laid out beforehand or lays them out itself; paintEvent then draws the rows from
 * m_topRow down to the foot of the text area. setLook has to come before showResult, because the
 * rows are measured in its font. Scrolling goes through setTopRow, which keeps the top row in
 * range, and the ways on leave as signals for the owner to act on.
 */
#include "recite/ui/recitation_result_view.h"

#include "practice/font_text_measure.h"
#include "recite/recitation_json.h"
#include "widgets/chrome_palette.h"
#include "widgets/flat_button.h"
#include "widgets/hint.h"
#include "widgets/object_names.h"
#include "widgets/pixel_font.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
namespace Names = ObjectNames::Recite;

namespace {
constexpr int stripHeight = 33;
constexpr int margin = 10;
// The recited forms beside wrong words, against the text's size.
constexpr qreal smallScale = 0.75;

QFont smallFontOf(const QFont &font)
{
    QFont small = font;
    // A 16 point font gives 12. The floor of 1 keeps the size above zero, as setPointSizeF needs.
    small.setPointSizeF(std::max(1.0, font.pointSizeF() * smallScale));
    return small;
}

QString elapsed(std::chrono::milliseconds time)
{
    // Part seconds are dropped: 125900 ms gives 125 seconds, shown as 2:05.
    const qint64 seconds = time.count() / 1000;
    return u"%1:%2"_s.arg(seconds / 60).arg(seconds % 60, 2, 10, QChar(u'0'));
}
} // namespace

RecitationResultView::RecitationResultView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(Names::resultView);
    // Qt does not clear the widget before a paint, so paintEvent has to cover everything above the
    // strip, and the strip fills its own background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);

    m_strip = new QWidget(this);
    m_strip->setAutoFillBackground(true);
    QPalette palette = m_strip->palette();
    palette.setColor(QPalette::Window, ChromePalette::strip);
    m_strip->setPalette(palette);
    m_retryButton = FlatButton::create(FlatButton::Look::OnStrip, Names::retryMissesButton,
                                       tr("Retry the misses"), QRect(2, 4, 124, 25), m_strip);
    m_againButton = FlatButton::create(FlatButton::Look::OnStrip, Names::reciteAgainButton,
                                       tr("Recite again"), QRect(132, 4, 104, 25), m_strip);
    m_closeButton = FlatButton::create(FlatButton::Look::OnStrip, Names::closeResultButton,
                                       tr("Close"), QRect(242, 4, 74, 25), m_strip);
    Hint::set(m_retryButton, tr("Blanks with exactly the missing and wrong words hidden  [Enter]"));
    Hint::set(m_againButton, tr("Back to the recite panel  [T]"));
    Hint::set(m_closeButton, tr("Back to practice  [Esc]"));
    connect(m_retryButton, &FlatButton::clicked, this, &RecitationResultView::retryRequested);
    connect(m_againButton, &FlatButton::clicked, this, &RecitationResultView::reciteAgainRequested);
    connect(m_closeButton, &FlatButton::clicked, this, &RecitationResultView::closeRequested);
    m_summary = new QLabel(m_strip);
    m_summary->setObjectName(Names::resultSummary);
    m_summary->setFont(pixelFont(u"Arial"_s, 13));
    m_summary->setStyleSheet(u"color: white; background: transparent;"_s);
    Hint::set(m_summary, tr("Ctrl+C copies the result"));
}

RecitationResultView::OutcomeColors RecitationResultView::outcomeColors(const QColor &background)
{
    // Lightness runs from 0 to 255, so this splits the grounds at the middle. The colours stand in
    // the order of the fields of OutcomeColors; a field added or moved there has to be matched in
    // both lists.
    if (background.lightness() >= 128)
        return {QColor(200, 0, 0),     QColor(0, 100, 210), QColor(128, 128, 128),
                QColor(139, 139, 139), QColor(230, 120, 0), QColor(200, 0, 0)};
    return {QColor(255, 120, 110), QColor(110, 190, 255), QColor(100, 100, 100),
            QColor(110, 110, 110), QColor(255, 170, 60),  QColor(255, 90, 80)};
}

// Only stores the look: nothing is laid out or repainted until showResult or a relayout follows.
void RecitationResultView::setLook(const QFont &font, const QColor &text, const QColor &background,
                                   const QImage &picture)
{
    m_font = font;
    m_smallFont = smallFontOf(font);
    m_textColor = text;
    m_background = background;
    m_picture = picture;
}

void RecitationResultView::showResult(const QString &text, const TextWords &words,
                                      const RecitationResult &result,
                                      std::optional<QList<ResultRow>> rows)
{
    m_text = text;
    m_words = words;
    m_result = result;
    // At least one line, so that the clamp for added words has a valid range even when the text
    // has none.
    const int lines = std::max(1, words.lineCount());
    m_lineHasErrors = QList<bool>(lines, false);
    m_lineMissed = QList<bool>(lines, false);
    // The line numbers index the lists directly, so the result must have been made from the same
    // words that are passed with it.
    for (const RecitedWord &word : result.words) {
        if (word.outcome == WordOutcome::Wrong || word.outcome == WordOutcome::Missing)
            m_lineHasErrors[word.line] = true;
    }
    // An added word is not in the text and has no line there, so it counts against the line of the
    // word it follows. When there is no such word, as with after at -1, it counts against the
    // first recited line.
    for (const AddedWord &word : result.added) {
        const int line = word.after >= 0 && word.after < words.size() ? words.at(word.after).line
                                                                      : result.firstLine;
        m_lineHasErrors[std::clamp(line, 0, lines - 1)] = true;
    }
    for (const LineScore &line : result.lines) {
        if (line.missed())
            m_lineMissed[line.line] = true;
    }
    // Unchecked words are left out of the total: of 100 words with 40 unchecked, the summary
    // speaks of 60.
    m_summary->setText(tr("%1 of %2 right, %3 wrong, %4 missing, %5 added  %6")
                           .arg(result.count(WordOutcome::Right))
                           .arg(result.words.size() - result.count(WordOutcome::Unchecked))
                           .arg(result.count(WordOutcome::Wrong))
                           .arg(result.count(WordOutcome::Missing))
                           .arg(result.added.size())
                           .arg(elapsed(result.timeTaken)));
    m_summary->adjustSize();
    m_retryButton->setEnabled(result.count(WordOutcome::Right) < result.words.size());
    if (rows) {
        m_rows = std::move(*rows);
        m_rowsWidth = layoutWidth();
        setTopRow(m_topRow);
    } else {
        relayout();
    }
    // Open at the recited part.
    for (int row = 0; row < m_rows.size(); ++row) {
        // One row above the recited part stays in view: if it begins at row 12, the top row
        // becomes 11. Row 0 would give -1, which setTopRow raises to 0.
        if (m_rows.at(row).textLine >= result.firstLine) {
            m_topRow = 0;
            setTopRow(row - 1);
            break;
        }
    }
}

QRect RecitationResultView::textArea() const
{
    return QRect(numberColumnWidth, 0, std::max(1, width() - numberColumnWidth),
                 std::max(0, height() - stripHeight));
}

int RecitationResultView::rowHeight() const
{
    // Never 0, since rowsThatFit and paintEvent divide by it.
    return std::max(1, QFontMetrics(m_font).height());
}

int RecitationResultView::rowsThatFit() const
{
    // Whole rows only: a height of 510 with rows of 20 gives 25.
    return textArea().height() / rowHeight();
}

int RecitationResultView::layoutWidth() const
{
    // A view 845 wide has a text area of 800, which leaves 780 between the margins.
    return textArea().width() - 2 * margin;
}

// Works on its arguments alone and reads no member, so rows can be made before the view has the
// result. The small font is derived as in setLook, so that the recited forms are measured at the
// size they are painted in.
QList<ResultRow> RecitationResultView::layRows(const QString &text, const TextWords &words,
                                               const RecitationResult &result, const QFont &font,
                                               int width)
{
    const FontTextMeasure normal(font);
    const FontTextMeasure small(smallFontOf(font));
    return ResultLayout::rows(text, words, result, normal, small, width);
}

void RecitationResultView::relayout()
{
    m_rowsWidth = layoutWidth();
    m_rows = layRows(m_text, m_words, m_result, m_font, m_rowsWidth);
    // Another width can give fewer rows, so the old top row is brought back into range. It keeps
    // its row number, not its place in the text.
    setTopRow(m_topRow);
    update();
}

void RecitationResultView::setTopRow(int row)
{
    // Scrolling ends with one empty row below the text: with 50 rows and room for 20, the highest
    // top row is 50 + 1 - 20 = 31, which shows rows 31 to 49 and a blank one. When everything
    // fits, the top row stays 0.
    m_topRow = std::clamp(row, 0, std::max(0, int(m_rows.size()) + 1 - rowsThatFit()));
    update();
}

void RecitationResultView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = textArea();
    const int h = rowHeight();
    painter.fillRect(area, m_background);
    if (!m_picture.isNull()) {
        // The picture is tiled and moves with the rows. Only the remainder by its height matters:
        // at top row 100 with rows of 20 and a picture 300 high, the shift is 2000 % 300 = 200
        // pixels up. The product is taken in 64 bits so that a long text cannot overflow it.
        painter.setBrushOrigin(area.left(), -((qint64(m_topRow) * h) % m_picture.height()));
        painter.fillRect(area, QBrush(m_picture));
        painter.setBrushOrigin(0, 0);
    }
    painter.fillRect(0, 0, numberColumnWidth, area.height(), ChromePalette::grey);

    const OutcomeColors colors = outcomeColors(m_background);
    const QFontMetrics metrics(m_font);
    const QFontMetrics smallMetrics(m_smallFont);
    // Includes the row cut off at the foot: with a height of 510 and rows of 20 it reaches 25 rows
    // past the top one, and the last of them shows by half.
    const int last = std::min(int(m_rows.size()) - 1, m_topRow + area.height() / h);
    QColor outside = m_textColor;
    outside.setAlpha(110);
    painter.setClipRect(QRect(0, 0, width(), area.height()));
    for (int i = m_topRow; i <= last; ++i) {
        const ResultRow &row = m_rows.at(i);
        const int top = (i - m_topRow) * h;
        const int baseline = top + metrics.ascent();
        // Rows with a negative textLine get neither a mark nor a number.
        if (row.textLine >= 0) {
            const bool missed = m_lineMissed.value(row.textLine);
            // The mark takes 4 of the 6 pixels that the number's rectangle leaves free at the
            // right of the column. A line wrapped over several rows has the mark beside each of
            // them, but its number only where it starts.
            if (m_lineHasErrors.value(row.textLine))
                painter.fillRect(numberColumnWidth - 6, top, 4, h,
                                 missed ? colors.missedMark : colors.mark);
            if (row.startsLine) {
                QFont numberFont = m_font;
                numberFont.setBold(missed);
                painter.setFont(numberFont);
                painter.setPen(missed ? colors.missedMark.lighter(130) : ChromePalette::silver);
                painter.drawText(QRect(0, top, numberColumnWidth - 6, h),
                                 Qt::AlignHCenter | Qt::AlignTop,
                                 QString::number(row.textLine + 1));
            }
        }
        for (const ResultPiece &piece : row.pieces) {
            const int x = area.left() + margin + piece.x;
            // Set again for each piece, because a recited or added piece before it leaves its own
            // font on the painter.
            painter.setFont(m_font);
            switch (piece.kind) {
            case ResultPiece::Kind::Plain:
            case ResultPiece::Kind::Right:
            case ResultPiece::Kind::Unchecked:
                painter.setPen(m_textColor);
                break;
            case ResultPiece::Kind::Outside:
                painter.setPen(outside);
                break;
            case ResultPiece::Kind::Wrong:
                painter.setPen(colors.wrong);
                break;
            case ResultPiece::Kind::Recited:
                painter.setFont(m_smallFont);
                painter.setPen(colors.wrong);
                break;
            case ResultPiece::Kind::Missing:
                // The cover is filled first, so that the missing word is drawn on top of it.
                painter.fillRect(x, top, piece.width, h, colors.cover);
                painter.setPen(colors.coverText);
                break;
            case ResultPiece::Kind::Added: {
                QFont added = m_font;
                added.setItalic(true);
                added.setUnderline(true);
                painter.setFont(added);
                painter.setPen(colors.added);
                break;
            }
            }
            // Small and normal pieces share one baseline, so a recited form lines up with the word
            // beside it.
            painter.drawText(QPoint(x, baseline), piece.text);
        }
    }
    painter.setClipping(false);
}

void RecitationResultView::resizeEvent(QResizeEvent *)
{
    m_strip->setGeometry(0, height() - stripHeight, width(), stripHeight);
    // Clear of the last button, which ends at 242 + 74 = 316.
    m_summary->move(330, (stripHeight - m_summary->height()) / 2);
    // Showing the view resizes it to the size its rows were laid out for.
    if (layoutWidth() != m_rowsWidth)
        relayout();
    else
        setTopRow(m_topRow);
}

void RecitationResultView::wheelEvent(QWheelEvent *event)
{
    // Fine wheels and touchpads send less than a notch of 120 at a time, so the rest is carried
    // over: two turns of 60 move the text three rows, once. A positive turn scrolls up.
    m_wheelRemainder += event->angleDelta().y();
    const int notches = m_wheelRemainder / 120;
    m_wheelRemainder -= notches * 120;
    if (notches != 0)
        setTopRow(m_topRow - notches * 3);
    event->accept();
}

void RecitationResultView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        // The result as the --check run prints it, to paste into a message or a file.
        const QJsonObject json = RecitationJson::toJson(m_result, m_words);
        QGuiApplication::clipboard()->setText(
            QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented)));
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The key follows the button, so it does nothing while the button is disabled.
        if (m_retryButton->isEnabled())
            emit retryRequested();
        break;
    case Qt::Key_T:
        emit reciteAgainRequested();
        break;
    case Qt::Key_Escape:
        emit closeRequested();
        break;
    case Qt::Key_Up:
        setTopRow(m_topRow - 1);
        break;
    case Qt::Key_Down:
        setTopRow(m_topRow + 1);
        break;
    case Qt::Key_PageUp:
        // A page keeps one row of the page before in view, and still moves by one when only a
        // single row fits.
        setTopRow(m_topRow - std::max(1, rowsThatFit() - 1));
        break;
    case Qt::Key_PageDown:
        setTopRow(m_topRow + std::max(1, rowsThatFit() - 1));
        break;
    default:
        break;
    }
    // Every key ends here: none reaches the window behind the result.
    event->accept();
}

void RecitationResultView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The focus is taken from the event loop, so it comes after whatever the code showing the view
    // does with the focus in the same call.
    QTimer::singleShot(0, this, qOverload<>(&QWidget::setFocus));
}
