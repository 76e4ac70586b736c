/*
 * Lays out and fills the strip's two lines of text and its stop button. The words last given are
 * kept in m_words, so that a resize can fit them again to the new width. A click on the button
 * only goes out as stopRequested; ending the recitation is left to whoever listens.
 */
#include "recite/ui/aloud_strip.h"

#include "widgets/flat_button.h"
#include "widgets/object_names.h"

#include <QLabel>

using namespace Qt::StringLiterals;
namespace Names = ObjectNames::Recite;

namespace {

const QColor statusColor(170, 170, 170);
const QColor heardColor(235, 235, 235);
constexpr int margin = 8;
constexpr int stopWidth = 74;

} // namespace

AloudStrip::AloudStrip(QWidget *view)
    : FootStrip(view)
{
    setObjectName(Names::aloudStrip);
    m_status = new QLabel(this);
    m_status->setObjectName(Names::aloudStatus);
    m_heard = new QLabel(this);
    m_heard->setObjectName(Names::aloudHeard);
    for (auto [label, color] : {std::pair{m_status, statusColor}, std::pair{m_heard, heardColor}}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    QFont heardFont = m_heard->font();
    heardFont.setPixelSize(16);
    m_heard->setFont(heardFont);
    m_stop = FlatButton::create(FlatButton::Look::OnStrip, Names::aloudStop, tr("Stop"),
                                QRect(0, 0, stopWidth, 25), this);
    m_stop->setFocusPolicy(Qt::NoFocus);
    connect(m_stop, &FlatButton::clicked, this, &AloudStrip::stopRequested);
    showListening(0);
}

void AloudStrip::showListening(double seconds)
{
    const int whole = int(seconds);
    // Part seconds are cut off and the seconds padded to two digits: 65.9 reads 1:05.
    m_status->setText(tr("Listening %1:%2  -  U or Escape ends")
                          .arg(whole / 60)
                          .arg(whole % 60, 2, 10, QChar(u'0')));
}

void AloudStrip::showHeard(const QStringList &words)
{
    m_words = words;
    // From the newest word back, as many as fit.
    const QFontMetrics metrics(m_heard->font());
    const int room = std::max(0, m_heard->width());
    QString shown;
    // The oldest words drop out first. A newest word that is too wide by itself leaves the line
    // empty.
    for (qsizetype i = words.size() - 1; i >= 0; --i) {
        const QString longer = shown.isEmpty() ? words.at(i) : words.at(i) + u' ' + shown;
        if (metrics.horizontalAdvance(longer) > room)
            break;
        shown = longer;
    }
    m_heard->setText(shown);
}

QString AloudStrip::statusText() const
{
    return m_status->text();
}

QString AloudStrip::heardText() const
{
    return m_heard->text();
}

void AloudStrip::resizeEvent(QResizeEvent *)
{
    // The three margins lie left of the text, before the button and after it: a width of 400
    // leaves 400 - 74 - 24 = 302.
    const int textWidth = std::max(0, width() - stopWidth - 3 * margin);
    m_status->setGeometry(margin, 4, textWidth, 18);
    m_heard->setGeometry(margin, 24, textWidth, 26);
    m_stop->move(width() - stopWidth - margin, (height() - m_stop->height()) / 2);
    // Comes last, since the words are fitted to the label's new width.
    showHeard(m_words);
}
