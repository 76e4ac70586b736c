#pragma once

#include "widgets/dark_panel.h"

#include "recite/first_letter_recitation.h"
#include "recite/recite_terms.h"
#include "recite/text_words.h"

#include <QList>

#include <optional>

class FlatButton;
class CaptionLabel;
class QLabel;
class QPlainTextEdit;
class QSpinBox;

// The panel a text is recited in, in the program's dark style: free typing in a plain text
// area, or one key per word by first letters, from a chosen start line to a chosen end line.
// Every key typed here stays here: it takes the focus and asks for nothing but a check or
// its closing.
class RecitePanel final : public DarkPanel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecitePanel)

public:
    explicit RecitePanel(QWidget *parent = nullptr);

    // A new recitation of the text: its lines set the range, what was typed is cleared.
    void start(const TextWords &words);
    // Clears what was typed, keeping the choices.
    void restart();

    ReciteStyle style() const { return m_style; }
    void setStyle(ReciteStyle style);
    Strictness strictness() const { return m_strictness; }
    // The recited part, as the text's own lines from 0.
    int firstLine() const;
    int lastLine() const;
    QString typedText() const;
    // The recitation by first letters under way; nothing in free typing.
    const FirstLetterRecitation *firstLetters() const;

    QPlainTextEdit *textArea() const { return m_textArea; }
    QLabel *instructionLabel() const { return m_instruction; }

signals:
    void checkRequested();
    void closeRequested();
    void aloudRequested();
    void recordingRequested();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutChildren() override;
    void syncChoices();
    // A key of the first-letter style; true when it was used.
    bool keyFirstLetter(const QString &text, int key);
    void appendKeyedWord(qsizetype position);
    void removeLastKeyedWord();
    void newFirstLetterRecitation();

    TextWords m_words;
    ReciteStyle m_style = ReciteStyle::FreeTyping;
    Strictness m_strictness = Strictness::Gist;
    bool m_strict = false;
    std::optional<FirstLetterRecitation> m_firstLetters;
    // Where each keyed word starts in the text area.
    QList<int> m_keyedStarts;

    QWidget *m_buttonBar = nullptr;
    FlatButton *m_checkButton = nullptr;
    FlatButton *m_closeButton = nullptr;
    FlatButton *m_aloudButton = nullptr;
    FlatButton *m_recordingButton = nullptr;
    CaptionLabel *m_freeTyping = nullptr;
    CaptionLabel *m_firstLetterStyle = nullptr;
    CaptionLabel *m_gist = nullptr;
    CaptionLabel *m_exact = nullptr;
    CaptionLabel *m_strictLabel = nullptr;
    QLabel *m_instruction = nullptr;
    QLabel *m_fromLabel = nullptr;
    QLabel *m_toLabel = nullptr;
    QSpinBox *m_fromLine = nullptr;
    QSpinBox *m_toLine = nullptr;
    QPlainTextEdit *m_textArea = nullptr;
};
