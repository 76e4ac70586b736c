/*
 * Asks for a grade without taking the keyboard focus: while it is shown, it watches key presses
 * through an event filter on the whole application. offer() installs the filter and hideEvent()
 * removes it, so each way of hiding the prompt also ends the watching.
 */
#include "progress/ui/self_grade_prompt.h"

#include "widgets/object_names.h"
#include "widgets/pixel_font.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

using namespace Qt::StringLiterals;
namespace Names = ObjectNames::Progress;

SelfGradePrompt::SelfGradePrompt(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(Names::selfGradePrompt);
    hide();
}

void SelfGradePrompt::offer(const QByteArray &fingerprint, const QString &title)
{
    m_fingerprint = fingerprint;
    m_title = title;
    if (QWidget *panel = parentWidget())
        setGeometry(0, panel->height() - promptHeight, panel->width(), promptHeight);
    // A second offer while the prompt is still up is fine: Qt keeps one installation per filter
    // object and just moves it to the front.
    qApp->installEventFilter(this);
    show();
    raise();
    update();
}

bool SelfGradePrompt::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !isVisible())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() >= Qt::Key_1 && key->key() <= Qt::Key_4) {
        // The range check above guarantees a number from 1 to 4, so the result can be
        // dereferenced.
        const Grade grade = *Grades::fromNumber(key->key() - Qt::Key_0);
        // Hidden before the signal, so the filter is already gone when the receivers run.
        hide();
        emit graded(m_fingerprint, grade);
        return true;
    }
    // A press that carries a modifier leaves the prompt up, unless it is Escape.
    if (key->modifiers() == Qt::NoModifier || key->key() == Qt::Key_Escape)
        hide();
    return false;
}

void SelfGradePrompt::mousePressEvent(QMouseEvent *)
{
    hide();
}

void SelfGradePrompt::hideEvent(QHideEvent *)
{
    qApp->removeEventFilter(this);
}

void SelfGradePrompt::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(45, 45, 45, 235));
    painter.setPen(QColor(220, 220, 220));
    painter.setFont(pixelFont(u"Arial"_s, 14));
    painter.drawText(rect().adjusted(12, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     tr("How well did you know \u201C%1\u201D?   1 forgot   2 hard   3 good   "
                        "4 easy   (any other key: no grade)")
                         .arg(m_title));
}
