/*
 * Shows a message with one or two buttons and turns the answer into a result code. prepare() does
 * the main work: it makes overlong words breakable, measures the wrapped text, grows the dialog
 * and moves the buttons down by the same amount, then sets the captions and clears the result.
 * showMessage() follows it with exec(), and clicks and keys end the run through done(). One dialog
 * can serve many messages, since the sizes are worked out afresh from the designed ones.
 */
#include "dialogs/ui/message_dialog.h"

#include "dialogs/dialog_message.h"
#include "widgets/chrome_palette.h"
#include "widgets/flat_button.h"
#include "widgets/object_names.h"
#include "widgets/pixel_font.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

#include <algorithm>

using namespace Qt::StringLiterals;
namespace Names = ObjectNames::MessageForm;

namespace {
constexpr int dialogWidth = 198;
constexpr int dialogHeight = 104;
// The message's room at the designed height: four lines, above the buttons.
const QRect designLabel(4, 8, 190, 60);
constexpr int buttonTop = 72;

// A word wider than the label (a long path) gets break opportunities after its separators,
// or after every character when that is not enough, so that wrapping never cuts it off.
QString breakableWords(const QString &message, const QFontMetrics &metrics, int width)
{
    // Takes no room on screen but allows a line break where it stands.
    constexpr QChar zeroWidthSpace(0x200B);
    QStringList words = message.split(u' ');
    for (QString &word : words) {
        if (metrics.horizontalAdvance(word) <= width)
            continue;
        QString split;
        for (const QChar c : std::as_const(word)) {
            // The break comes after the separator, which therefore stays at the end of its line.
            split += c;
            if (c == u'/' || c == u'\\' || c == u'_' || c == u'.' || c == u'-')
                split += zeroWidthSpace;
        }
        // Each part must fit by itself: "data/long_name.txt" is measured as "data/", "long_",
        // "name." and "txt". One part that is too wide sends the whole word to the second method.
        const QStringList pieces = split.split(zeroWidthSpace);
        const bool piecesFit = std::all_of(pieces.begin(), pieces.end(), [&](const QString &p) {
            return metrics.horizontalAdvance(p) <= width;
        });
        if (!piecesFit) {
            split.clear();
            for (const QChar c : std::as_const(word)) {
                split += c;
                // A high surrogate is the first half of a pair; a break after it would tear the
                // character apart.
                if (!c.isHighSurrogate())
                    split += zeroWidthSpace;
            }
        }
        word = split;
    }
    return words.join(u' ');
}

} // namespace

MessageDialog::MessageDialog(QWidget *parent)
    : FramelessDialog(ChromePalette::silver, parent)
{
    setObjectName(Names::window);
    setFixedSize(dialogWidth, dialogHeight);
    setFocusPolicy(Qt::StrongFocus);

    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(Names::message);
    m_messageLabel->setGeometry(designLabel);
    m_messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_messageLabel->setWordWrap(true);
    // Keeps QLabel from reading a message with angle brackets as rich text.
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setFont(pixelFont(u"Arial"_s, 13));
    m_messageLabel->setStyleSheet(u"color: white; background: transparent;"_s);

    m_firstButton = FlatButton::create(FlatButton::Look::OnDialog, Names::firstButton, QString(),
                                       QRect(62, buttonTop, 60, 25), this);
    m_secondButton = FlatButton::create(FlatButton::Look::OnDialog, Names::secondButton, QString(),
                                        QRect(131, buttonTop, 60, 25), this);
    // These captions last until prepare() replaces them with its arguments.
    m_firstButton->setText(tr("Ok"));
    m_secondButton->setText(tr("Cancel"));
    // The results match QDialog::Accepted (1) and QDialog::Rejected (0), so a rejected dialog
    // reads like the second button.
    connect(m_firstButton, &FlatButton::clicked, this, [this] { done(1); });
    connect(m_secondButton, &FlatButton::clicked, this, [this] { done(0); });
}

int MessageDialog::showMessage(const QString &message, const QString &firstCaption,
                               const QString &secondCaption, QWidget *anchor)
{
    prepare(message, firstCaption, secondCaption, anchor);
    return exec();
}

int MessageDialog::showMessage(const DialogMessage &message, QWidget *anchor)
{
    return showMessage(message.text, message.firstCaption, message.secondCaption, anchor);
}

void MessageDialog::prepare(const QString &message, const QString &firstCaption,
                            const QString &secondCaption, QWidget *anchor)
{
    // The width stays as designed; a message longer than four lines makes the dialog taller.
    const QFontMetrics metrics(m_messageLabel->font());
    const QString shown = breakableWords(message, metrics, designLabel.width());
    // The very tall rectangle limits the width alone, so the height that comes back is what the
    // wrapped text needs.
    const int needed = metrics
                           .boundingRect(QRect(0, 0, designLabel.width(), 1 << 20),
                                         Qt::TextWordWrap | int(m_messageLabel->alignment()), shown)
                           .height();
    // A text 75 high gives 75 - 60 = 15 extra: the dialog becomes 119 high and the buttons move to
    // 87.
    int extra = qMax(0, needed - designLabel.height());
    // Growth stops at the screen's available height: with 600 available, extra is at most 496. On
    // a screen lower than the designed height it is 0.
    if (const QScreen *screen = anchor ? anchor->screen() : this->screen())
        extra = qMin(extra, qMax(0, screen->availableGeometry().height() - dialogHeight));
    setFixedSize(dialogWidth, dialogHeight + extra);
    m_messageLabel->setGeometry(designLabel.adjusted(0, 0, 0, extra));
    // Counted from buttonTop and not from the current position, so the shifts of successive
    // messages do not add up.
    m_firstButton->move(m_firstButton->x(), buttonTop + extra);
    m_secondButton->move(m_secondButton->x(), buttonTop + extra);
    m_messageLabel->setText(shown);
    m_firstButton->setText(firstCaption);
    m_secondButton->setText(secondCaption);
    m_firstButton->setVisible(!firstCaption.isEmpty());
    m_secondButton->setVisible(!secondCaption.isEmpty());
    // Comes after the resizing, because the centred position depends on the final size.
    centreOn(anchor);
    // A dialog closed without a button must never report an earlier answer.
    setResult(0);
}

void MessageDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape answers like the second button even when that button is hidden.
        done(0);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        done(1);
        break;
    default:
        // Returns before accept() below, so QDialog decides whether the event counts as handled.
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
}
