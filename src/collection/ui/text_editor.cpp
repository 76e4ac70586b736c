#include "collection/ui/text_editor.h"

#include "collection/title_rules.h"
#include "practice/line_scrolling.h"
#include "widgets/chrome_palette.h"
#include "widgets/flat_button.h"
#include "widgets/line_scroll_bar.h"
#include "widgets/object_names.h"
#include "widgets/pixel_font.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

using namespace Qt::StringLiterals;
namespace Names = ObjectNames::SecondaryForm::Editor;

namespace {

constexpr int buttonBarHeight = 37;
constexpr int titleFieldTop = 59;
constexpr int titleFieldHeight = 22;
constexpr int textBoxTop = 113;

QLabel *makeLabel(const QString &objectName, const QString &caption, QPoint at, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(objectName);
    label->setFont(pixelFont(u"Arial"_s, 13));
    label->setStyleSheet(u"color: white; background: transparent;"_s);
    label->adjustSize();
    label->move(at);
    return label;
}

void paintDark(QWidget *widget, const QColor &base)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Window, base);
    palette.setColor(QPalette::Text, ChromePalette::silver);
    widget->setPalette(palette);
}
} // namespace

TextEditor::TextEditor(QWidget *parent)
    : DarkPanel(parent)
{
    // Named after the form that first held it; the practice panel is "Panel1" as well.
    setObjectName(Names::panel);
    resize(236, 562);

    m_buttonBar = makeStrip();
    m_buttonBar->setObjectName(Names::buttonBar);
    m_acceptButton = FlatButton::create(FlatButton::Look::OnStrip, Names::acceptButton,
                                        tr("Accept"), QRect(2, 4, 74, 25), m_buttonBar);
    m_cancelButton = FlatButton::create(FlatButton::Look::OnStrip, Names::cancelButton,
                                        tr("Cancel"), QRect(85, 4, 74, 25), m_buttonBar);
    connect(m_acceptButton, &FlatButton::clicked, this, &TextEditor::accepted);
    connect(m_cancelButton, &FlatButton::clicked, this, &TextEditor::cancelled);

    m_titleLabel = makeLabel(Names::titleCaption, tr("Title:"), QPoint(3, 42), this);
    m_textLabel = makeLabel(Names::textCaption, tr("Text:"), QPoint(3, 93), this);

    m_titleField = new QLineEdit(this);
    m_titleField->setObjectName(Names::titleField);
    m_titleField->setFrame(false);
    m_titleField->setFont(pixelFont(u"Arial"_s, 13));
    paintDark(m_titleField, ChromePalette::panel);
    setTitleText(TitleRules::untitled());
    // The limit only ever stops typing: it follows a longer stored title down as the user
    // shortens it, and never cuts what is shown.
    connect(m_titleField, &QLineEdit::textChanged, this, [this](const QString &title) {
        m_titleField->setMaxLength(TitleRules::inputLimitFor(title));
    });

    m_textBox = new QWidget(this);
    m_textBox->setObjectName(Names::textBox);

    m_textArea = new QPlainTextEdit(m_textBox);
    m_textArea->setObjectName(Names::textArea);
    m_textArea->setFrameShape(QFrame::NoFrame);
    m_textArea->setFont(pixelFont(u"Arial"_s, 13));
    m_textArea->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_textArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    paintDark(m_textArea, ChromePalette::panel);
    m_textArea->installEventFilter(this);
    m_textArea->viewport()->installEventFilter(this);

    m_scrollBar = new LineScrollBar(LineScrollBar::Look::Dark, m_textBox);
    m_scrollBar->setObjectName(Names::scrollBar);
    m_scrollBar->hide();

    // The text area scrolls itself (wheel, caret, typing) through its own hidden bar, often
    // without a signal from that bar; every repaint request follows such a change, so ours
    // copies the hidden bar then, without echoing back. A move of ours scrolls the text.
    connect(m_textArea->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &TextEditor::syncScrollBar);
    connect(m_textArea, &QPlainTextEdit::updateRequest, this, &TextEditor::syncScrollBar);
    connect(m_textArea, &QPlainTextEdit::textChanged, this, &TextEditor::syncScrollBar);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &TextEditor::scrollTextTo);

    layoutChildren();
}

QString TextEditor::titleText() const
{
    return m_titleField->text();
}

void TextEditor::setTitleText(const QString &title)
{
    m_titleField->setMaxLength(TitleRules::inputLimitFor(title));
    m_titleField->setText(title);
}

QString TextEditor::text() const
{
    // The raw text keeps no-break spaces that the plain-text view would turn into blanks.
    QString text = m_textArea->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void TextEditor::setText(const QString &text)
{
    m_textArea->setPlainText(text);
}

void TextEditor::pasteOverAll(const QString &text)
{
    if (text.isEmpty()) {
        m_textArea->selectAll();
        return;
    }
    // Replacing the document outright is much quicker on a large text than an edit through
    // the cursor, and leaves the caret at the end just as a paste would.
    m_textArea->setPlainText(text);
    m_textArea->moveCursor(QTextCursor::End);
}

bool TextEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_textArea->viewport() && event->type() == QEvent::Resize) {
        syncScrollBar();
    } else if (watched == m_textArea && event->type() == QEvent::KeyPress) {
        // Shift+Enter would make a line separator inside the paragraph, which the practice
        // view does not take for a line break; make it an ordinary one.
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ShiftModifier)) {
            m_textArea->textCursor().insertText(u"\n"_s);
            m_textArea->ensureCursorVisible();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TextEditor::layoutChildren()
{
    const int w = width();
    m_buttonBar->setGeometry(0, 0, w, buttonBarHeight);
    m_titleField->setGeometry(0, titleFieldTop, w, titleFieldHeight);
    m_textBox->setGeometry(0, textBoxTop, w, std::max(0, height() - textBoxTop));
    // The text keeps its width whether the bar shows or not, so showing the bar can never
    // re-wrap the text and hide the bar again.
    const int barWidth = LineScrollBar::barWidth(LineScrollBar::Look::Dark);
    const int textWidth = std::max(0, w - barWidth);
    m_textArea->setGeometry(0, 0, textWidth, m_textBox->height());
    m_scrollBar->setGeometry(textWidth, 0, barWidth, m_textBox->height());
}

void TextEditor::syncScrollBar()
{
    // The text area knows where it stops: its hidden bar's range and page are in lines.
    const QScrollBar *inner = m_textArea->verticalScrollBar();
    const int lineHeight = m_textArea->fontMetrics().lineSpacing();
    const int fit = lineHeight > 0 ? m_textArea->viewport()->height() / lineHeight : 0;
    // Counting the lines walks the whole document. Only a text that cannot scroll needs the
    // count (a text that just fills the area still gets its bar), and such a text is short;
    // while the text can scroll, its range and page stand in for the count.
    const int lines = inner->maximum() > 0 ? inner->maximum() + inner->pageStep()
                                           : m_textArea->document()->lineCount();
    m_scrollBar->follow({.lineCount = lines,
                         .visibleRows = fit,
                         .pageRows = inner->pageStep(),
                         .topLine = inner->value(),
                         .lastTopLine = inner->maximum()});
}

void TextEditor::scrollTextTo(int line)
{
    m_textArea->verticalScrollBar()->setValue(line);
    m_textArea->setFocus();
}
