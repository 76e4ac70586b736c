/*
 * Takes a recitation in one of two styles and asks for a check, leaving the checking to whoever
 * handles checkRequested. start() stores the words and sets the line range, then restart() empties
 * the text area and makes or drops the FirstLetterRecitation; syncChoices() derives the labels,
 * the hint and the read-only state from the members. Key presses in the line boxes and the text
 * area pass through eventFilter() first. The text area, m_keyedStarts and m_firstLetters describe
 * the same keyed words and have to change together.
 */
#include "recite/ui/recite_panel.h"

#include "widgets/caption_label.h"
#include "widgets/chrome_palette.h"
#include "widgets/flat_button.h"
#include "widgets/object_names.h"
#include "widgets/pixel_font.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextCursor>
#include <QTimer>

using namespace Qt::StringLiterals;
namespace Names = ObjectNames::Recite;

namespace {
// A first letter keyed wrongly: the word shows in full, in this colour.
const QColor wrongWord(255, 120, 110);

constexpr int buttonBarHeight = 37;
constexpr int instructionTop = 44;
constexpr int rangeTop = 68;
constexpr int textAreaTop = 100;

QLabel *makeLabel(const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setFont(pixelFont(u"Arial"_s, 13));
    label->setStyleSheet(u"color: white; background: transparent;"_s);
    return label;
}

void paintDark(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, ChromePalette::panel);
    palette.setColor(QPalette::Window, ChromePalette::panel);
    palette.setColor(QPalette::Text, ChromePalette::silver);
    palette.setColor(QPalette::ButtonText, ChromePalette::silver);
    palette.setColor(QPalette::Button, ChromePalette::strip);
    widget->setPalette(palette);
}

bool isCheckKey(const QKeyEvent *key)
{
    // Enter on the keypad also carries KeypadModifier, so Control is tested as one bit and not as
    // the whole modifier value.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & Qt::ControlModifier);
}
} // namespace

RecitePanel::RecitePanel(QWidget *parent)
    : DarkPanel(parent)
{
    setObjectName(Names::panel);

    m_buttonBar = makeStrip();
    m_checkButton = FlatButton::create(FlatButton::Look::OnStrip, Names::checkButton, tr("Check"),
                                       QRect(2, 4, 74, 25), m_buttonBar);
    m_closeButton = FlatButton::create(FlatButton::Look::OnStrip, Names::closeButton, tr("Close"),
                                       QRect(85, 4, 74, 25), m_buttonBar);
    connect(m_checkButton, &FlatButton::clicked, this, &RecitePanel::checkRequested);
    connect(m_closeButton, &FlatButton::clicked, this, &RecitePanel::closeRequested);
    m_aloudButton = FlatButton::create(FlatButton::Look::OnStrip, Names::aloudButton,
                                       tr("Recite aloud"), QRect(0, 4, 96, 25), m_buttonBar);
    m_recordingButton =
        FlatButton::create(FlatButton::Look::OnStrip, Names::recordingButton,
                           tr("From a recording"), QRect(0, 4, 120, 25), m_buttonBar);
    connect(m_aloudButton, &FlatButton::clicked, this, &RecitePanel::aloudRequested);
    connect(m_recordingButton, &FlatButton::clicked, this, &RecitePanel::recordingRequested);

    // The choices are option labels as in the display options: a click applies one.
    auto option = [this](const QString &objectName, const QString &caption, auto apply) {
        auto *label = new CaptionLabel(CaptionLabel::Kind::Switch, caption, m_buttonBar);
        label->setObjectName(objectName);
        label->adjustSize();
        // syncChoices runs even when apply changed nothing, as for a click on the style already
        // chosen, so the marks follow the members again.
        connect(label, &CaptionLabel::clicked, this, [this, apply] {
            apply();
            syncChoices();
        });
        return label;
    };
    m_freeTyping = option(Names::freeTypingLabel, tr("Free typing"),
                          [this] { setStyle(ReciteStyle::FreeTyping); });
    m_firstLetterStyle = option(Names::firstLettersLabel, tr("First letters"),
                                [this] { setStyle(ReciteStyle::FirstLetters); });
    m_gist = option(Names::gistLabel, tr("Gist"), [this] {
        // A first-letter recitation is given its strictness when it is made, so a new choice takes
        // effect only through a new one.
        m_strictness = Strictness::Gist;
        restart();
    });
    m_exact = option(Names::exactLabel, tr("Exact"), [this] {
        m_strictness = Strictness::Exact;
        restart();
    });
    m_strictLabel = option(Names::strictLabel, tr("Strict"), [this] {
        m_strict = !m_strict;
        restart();
    });

    m_instruction = makeLabel(QString(), this);
    m_instruction->setObjectName(Names::instructionLabel);
    m_fromLabel = makeLabel(tr("From line"), this);
    m_toLabel = makeLabel(tr("to line"), this);
    for (QSpinBox **box : {&m_fromLine, &m_toLine}) {
        *box = new QSpinBox(this);
        (*box)->setFont(pixelFont(u"Arial"_s, 13));
        (*box)->setFrame(false);
        (*box)->setMinimum(1);
        paintDark(*box);
        (*box)->installEventFilter(this);
        connect(*box, &QSpinBox::valueChanged, this, [this] {
            // A first-letter recitation has its range fixed when made and must begin again; free
            // typing reads the range through firstLine() and lastLine() when asked, so what was
            // typed stays.
            if (m_style == ReciteStyle::FirstLetters)
                restart();
        });
    }
    m_fromLine->setObjectName(Names::fromLineBox);
    m_toLine->setObjectName(Names::toLineBox);

    m_textArea = new QPlainTextEdit(this);
    m_textArea->setObjectName(Names::textArea);
    m_textArea->setFrameShape(QFrame::NoFrame);
    m_textArea->setFont(pixelFont(u"Arial"_s, 15));
    m_textArea->setTabChangesFocus(true);
    paintDark(m_textArea);
    m_textArea->installEventFilter(this);

    syncChoices();
    layoutChildren();
}

void RecitePanel::start(const TextWords &words)
{
    m_words = words;
    // A text without lines still gives 1, since a maximum below the boxes' minimum would pull that
    // minimum down.
    const int lines = std::max(1, words.lineCount());
    {
        // In the first-letter style each changed value would restart the recitation with a
        // half-set range; with the signals blocked, the one restart below sees the finished range.
        const QSignalBlocker from(m_fromLine);
        const QSignalBlocker to(m_toLine);
        m_fromLine->setMaximum(lines);
        m_toLine->setMaximum(lines);
        m_fromLine->setValue(1);
        m_toLine->setValue(lines);
    }
    restart();
}

void RecitePanel::restart()
{
    m_textArea->clear();
    // The stored starts are positions in the document just emptied, so they must go with it.
    m_keyedStarts.clear();
    if (m_style == ReciteStyle::FirstLetters)
        newFirstLetterRecitation();
    else
        m_firstLetters.reset();
    syncChoices();
}

void RecitePanel::setStyle(ReciteStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    restart();
}

int RecitePanel::firstLine() const
{
    return m_fromLine->value() - 1;
}

int RecitePanel::lastLine() const
{
    // A last line before the first counts as the first: from 5 to 3 gives 4 here and in
    // firstLine(), a range of that one line.
    return std::max(m_fromLine->value(), m_toLine->value()) - 1;
}

QString RecitePanel::typedText() const
{
    return m_textArea->toPlainText();
}

const FirstLetterRecitation *RecitePanel::firstLetters() const
{
    // Points into the optional: a restart destroys what it points to, so fetch it again
    // afterwards.
    return m_firstLetters ? &*m_firstLetters : nullptr;
}

void RecitePanel::newFirstLetterRecitation()
{
    m_firstLetters.emplace(m_words, m_strictness, firstLine(), lastLine(), m_strict);
}

void RecitePanel::syncChoices()
{
    const bool letters = m_style == ReciteStyle::FirstLetters;
    m_freeTyping->setChecked(!letters);
    m_firstLetterStyle->setChecked(letters);
    m_gist->setChecked(m_strictness == Strictness::Gist);
    m_exact->setChecked(m_strictness == Strictness::Exact);
    m_strictLabel->setChecked(m_strict);
    m_strictLabel->setVisible(letters);
    // Read-only stops the widget's own editing but not changes through a QTextCursor, so between
    // restarts only appendKeyedWord and removeLastKeyedWord alter the keyed text, and the stored
    // starts stay right.
    m_textArea->setReadOnly(letters);
    m_instruction->setText(
        !letters   ? tr("Type the text from memory, then press Ctrl+Enter or Check.")
        : m_strict ? tr("Type the first letter of each word; every key counts.")
                   : tr("Type the first letter of each word; Backspace steps back one word."));
    m_instruction->adjustSize();
}

bool RecitePanel::keyFirstLetter(const QString &text, int key)
{
    if (!m_firstLetters)
        return false;
    if (key == Qt::Key_Backspace) {
        if (m_firstLetters->stepBack())
            removeLastKeyedWord();
        return true;
    }
    // Taken before the key is pressed, so that it names the word this key answers.
    const qsizetype position = m_firstLetters->position();
    // A refused key with text is swallowed; one without, such as an arrow key, goes on to the text
    // area, which can still scroll.
    if (!m_firstLetters->press(text))
        return !text.isEmpty();
    appendKeyedWord(position);
    if (m_firstLetters->isDone())
        emit checkRequested();
    return true;
}

void RecitePanel::appendKeyedWord(qsizetype position)
{
    const RecitedWord &word = m_firstLetters->word(position);
    QTextCursor cursor(m_textArea->document());
    cursor.movePosition(QTextCursor::End);
    // Noted before the separator goes in, so that removing a word takes its separator too: after
    // "In" the start of "the" is 2, and cutting from there leaves "In".
    m_keyedStarts.append(cursor.position());
    if (position > 0) {
        // Words on the same line get a space, the next line one line break; a jump of three lines
        // gives two breaks, which show as a single empty line.
        const int lineBreaks = word.line - m_firstLetters->word(position - 1).line;
        // In the plain format: the cursor would carry on the last word's marks.
        QTextCharFormat plain;
        plain.setForeground(ChromePalette::silver);
        cursor.insertText(lineBreaks > 0 ? QString(std::min(lineBreaks, 2), u'\n') : u" "_s, plain);
    }
    QTextCharFormat format;
    format.setForeground(word.outcome == WordOutcome::Right ? ChromePalette::silver : wrongWord);
    format.setFontStrikeOut(word.outcome != WordOutcome::Right);
    cursor.insertText(m_words.at(word.index).core, format);
    m_textArea->setTextCursor(cursor);
    m_textArea->ensureCursorVisible();
}

void RecitePanel::removeLastKeyedWord()
{
    if (m_keyedStarts.isEmpty())
        return;
    QTextCursor cursor(m_textArea->document());
    // Each step back takes one start off the list, keeping it as long as the number of words
    // shown; everything from that start to the end of the document goes.
    cursor.setPosition(m_keyedStarts.takeLast());
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_textArea->setTextCursor(cursor);
}

void RecitePanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // After the key that opened the panel has reached the widget it was meant for.
    QTimer::singleShot(0, m_textArea, qOverload<>(&QWidget::setFocus));
}

bool RecitePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Checked before the first-letter branch, and for the boxes as well as the text area, so
    // Ctrl+Enter and Escape work from whichever of them has the focus.
    if (isCheckKey(key)) {
        emit checkRequested();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        emit closeRequested();
        return true;
    }
    if (watched == m_textArea && m_style == ReciteStyle::FirstLetters &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return keyFirstLetter(key->text(), key->key());
    return QWidget::eventFilter(watched, event);
}

void RecitePanel::layoutChildren()
{
    const int w = width();
    m_buttonBar->setGeometry(0, 0, w, buttonBarHeight);
    // Placed from the right edge inwards: the second button is measured from the first, so the
    // recording button must move first.
    m_recordingButton->move(w - m_recordingButton->width() - 2, 4);
    m_aloudButton->move(m_recordingButton->x() - m_aloudButton->width() - 9, 4);
    int x = 180;
    for (CaptionLabel *label : {m_freeTyping, m_firstLetterStyle, m_gist, m_exact, m_strictLabel}) {
        label->move(x, (buttonBarHeight - label->height()) / 2);
        x += label->width() + (label == m_firstLetterStyle ? 24 : 8);
    }
    m_instruction->move(6, instructionTop);
    // Each box starts where its label ends, and the labels' widths depend on their translated
    // captions, so sizes come before positions.
    m_fromLabel->adjustSize();
    m_toLabel->adjustSize();
    m_fromLabel->move(6, rangeTop + 3);
    m_fromLine->setGeometry(m_fromLabel->geometry().right() + 8, rangeTop, 64, 22);
    m_toLabel->move(m_fromLine->geometry().right() + 10, rangeTop + 3);
    m_toLine->setGeometry(m_toLabel->geometry().right() + 8, rangeTop, 64, 22);
    m_textArea->setGeometry(0, textAreaTop, w, std::max(0, height() - textAreaTop));
}
