#pragma once

#include "practice/mode.h"
#include "practice/parallel_layout.h"
#include "practice/practice_engine.h"
#include "practice/render_plan.h"
#include "settings/settings.h"

#include <QFont>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

class FontTextMeasure;
class RandomSource;
struct ColorScheme;

// One practice session, without a widget: the engine with the measure and the random source it
// renders with, the text on screen, the display options (font, colours, line numbers, the
// reveal options), the quick reveal, and what of it the settings file keeps. Every change is
// announced by a signal; the practice presenter keeps the widgets in step with them.
class PracticeSession final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PracticeSession)

public:
    explicit PracticeSession(QObject *parent = nullptr);
    ~PracticeSession() override;

    // The font of a new session: the view's fixed-pitch face at the initial size.
    static QFont initialFont();

    PracticeEngine &engine() { return m_engine; }
    const PracticeEngine &engine() const { return m_engine; }

    // The text on screen.
    QString currentTitle() const { return m_currentTitle; }
    QString currentText() const { return m_currentText; }

    QFont font() const { return m_font; }
    bool isBold() const { return m_font.bold(); }
    bool isItalic() const { return m_font.italic(); }
    int fontSize() const { return m_fontSize; }
    bool lineNumbers() const { return m_lineNumbers; }
    bool revealWholeLine() const { return m_revealWholeLine; }
    bool revealOnClick() const { return m_revealOnClick; }
    qint32 fontColor() const { return m_fontColor; }
    qint32 backgroundColor() const { return m_backgroundColor; }
    int backgroundImageIndex() const { return m_backgroundImageIndex; }
    bool isQuickRevealActive() const { return m_quickRevealActive; }

    // The view shows the plain display lines while the quick reveal is held and while the
    // lines as laid out have not been rendered yet; the rendered lines otherwise.
    bool showsPlainLines() const;
    // The text of the lines the view shows, one string a line.
    QStringList linesToShow() const;
    // The word counter's caption.
    QString counterCaption() const;

    // False until the start is over and while a render runs: a resize then lays nothing out.
    bool isReady() const { return m_ready; }
    // The start is over; from now on a resize lays the text out anew.
    void markReady() { m_ready = true; }

    // For tests: a seeded generator.
    void setRandomSource(std::unique_ptr<RandomSource> random);
    // The width the display lines are wrapped to, asked for at each layout.
    void setTextWidthSource(std::function<int()> source);

    // Where the view stands: its top line and the whole lines it shows.
    struct ViewPlace
    {
        int topLine = 0;
        int rows = 0;
    };
    // With it, a long text laid out anew that keeps its hidden words (font size, width, line
    // numbers) or is opened is laid out and rendered first from its start to some screens past
    // the view, and the rest follows from the thread pool; without it every layout is whole.
    // An opened text's hidden words are chosen over the whole text's entries, counted by the
    // layout's own decisions without making the rest's lines.
    void setViewPlaceSource(std::function<ViewPlace()> source);
    // Texts shorter than this are always laid out whole.
    static constexpr qsizetype visibleFirstSize = 64 * 1024;

    // True while the rest of a long text is being laid out: the engine then holds the lines
    // and the render of the text's start only, each exactly as the whole text's, and the
    // counter and the scroll bar keep what they showed before. Every command that needs more
    // than the view shows finishes the layout first.
    bool isLayingOut() const { return m_pending != nullptr; }
    // The display lines the scroll bar spans: the engine's, or while the rest is being laid
    // out, those of the layout before.
    qsizetype scrollLineCount() const;

    // The stored look and practice state, written into the settings and read back at start,
    // while rendering is held.
    void recordIn(Settings &settings) const;
    void restoreFrom(const Settings &settings);
    // Ends the hold of the start and renders the restored mode at the restored amount.
    void resumeRendering(int amount);
    // Starts laying out a text about to be shown, with the font and width as they are, on a
    // thread of its own, and numbering its tokens; showing it then takes those lines and that
    // word list. The start's first text is laid out so while the window paints.
    void prepareText(const QString &text);
    // The same for a text that the thread decodes first (`decode` runs there); without
    // `wholeLayout` it is only decoded. preparedText() gives it. With `renderedAt`, the amount
    // that resumeRendering() then renders the whole text at in the state's mode, that render's
    // hidden words are drawn meanwhile too, with a copy of the generator as it is now.
    void prepareText(std::function<QString()> decode, bool wholeLayout,
                     std::optional<int> renderedAt = std::nullopt);
    // The prepared text, once decoded; none when none is prepared or a layout since dropped
    // it. A failed decoding fails here and drops the preparation.
    std::optional<QString> preparedText();

    // The mode with exactly the word-list entries hidden that `choose` picks from the display
    // lines, instead of a new choice.
    void practiseEntries(Mode mode,
                         const std::function<QList<qsizetype>(const QStringList &)> &choose);

public slots:
    void selectMode(Mode mode);
    void toggleSpread();
    void setWeakWordsFirst(bool on);
    void toggleWeakWordsFirst();
    // The amount stays in its range; only a real change renders, with new hidden words.
    void setAmount(int amount);
    void stepAmount(int delta);
    // Up is -1, Down +1, wrapping round the eight modes.
    void stepModeCycle(int delta);
    void changeFontSize(int size);
    void enlargeFont();
    void reduceFont();
    void resetFont();
    void startQuickReveal();
    void endQuickReveal();

    // Puts the text on screen, laid out anew, with new hidden words.
    void showText(const QString &title, const QString &text);

    void setLineNumbers(bool on);
    void setRevealWholeLine(bool on);
    void setRevealOnClick(bool on);
    void setBold(bool on);
    void setItalic(bool on);
    void applyColorScheme(const ColorScheme &scheme);
    void setColors(qint32 fontColor, qint32 backgroundColor, int backgroundImageIndex);

    // Lays the text out anew and renders as the event asks.
    void refresh(PracticeEvent event);

    // The reveal bubble showed what the look-up found: one token, or its whole display line.
    void noteReveal(int line, int tokenIndex, bool wholeLine);

    // Waits for the rest of a long text being laid out and renders the whole; nothing on
    // screen changes but the counter and the scroll bar.
    void finishLayout();

signals:
    void titleChanged(const QString &title);
    // A text was put on screen; it is laid out and rendered right after.
    void textShown(const QString &title, const QString &text);
    void fontChanged(const QFont &font);
    // Before and after a change of the font size, so that the view can keep its place.
    void fontSizeChanging();
    void fontSizeChanged(int size);
    void colorsChanged();
    void lineNumbersChanged(bool on);
    void revealOnClickChanged(bool on);
    void activeModeChanged(Mode mode);
    void spreadEvenlyChanged(bool on);
    void weakWordsFirstChanged(bool on);
    // The amount or its range may have changed.
    void amountChanged(int amount);
    // The text was laid out anew; it shows plain until it is rendered.
    void displayLinesChanged();
    // Before and after every render that was not held.
    void aboutToRender();
    void rendered();
    void quickRevealChanged(bool active);
    // The word-list entries a reveal showed (wholeLine: every token of a display line).
    void wordsRevealed(const QList<qsizetype> &entries, bool wholeLine);
    // The rest of a long text was laid out and the whole rendered: the lines on screen stay
    // as they were, the counter and the scroll bar follow the whole text now.
    void layoutCompleted();

protected:
    void customEvent(QEvent *event) override;

private:
    struct WrapKey
    {
        QString text;
        QFont font;
        int width = -1;
        bool operator==(const WrapKey &) const = default;
    };
    // A long text whose start is laid out and rendered while its rest is on the thread pool.
    struct PendingLayout
    {
        WrapKey key;
        QStringList start;              // the display lines of the start, the blank line in front
        QList<bool> mask;               // the whole text's hidden words, as the change found them
        bool hiddenWordsChosen = false; // chosen for an opened text before its start's render
        // The generator as the render of the start found it.
        std::unique_ptr<RandomSource> startRandom;
        bool rendered = false;
        // What the counter and the scroll bar showed before.
        QString counter;
        QString quickRevealCounter;
        qsizetype lineCount = 0;
        qsizetype restStart = 0;    // where the rest begins in the text
        QByteArray startLineStarts; // how each line of the start begins
        // The whole text as laid out before, with its word list: the whole word list comes
        // from it (WordList::rewrapped).
        std::optional<ParallelLayout::LaidOut> previous;
        // Started once the start is rendered, or painted while rendering is held.
        std::unique_ptr<ParallelLayout::Job> rest;
        // Or the whole text's lines at once, laid out when its hidden words were chosen.
        std::optional<ParallelLayout::LaidOut> whole;
    };

    void replaceDisplayLines(QStringList lines, std::optional<WordList> words = std::nullopt);
    void rebuildDisplayLines(bool keepsHiddenWords, bool opensText);
    bool layOutVisibleFirst(const WrapKey &key, const PendingLayout *dropped, bool opensText);
    void chooseHiddenWords(PendingLayout &pending);
    bool coversView(const QStringList &lines, const ViewPlace &place) const;
    ParallelLayout::LaidOut laidOutStart(const PendingLayout &pending) const;
    void startRest(PendingLayout &pending);
    std::unique_ptr<PendingLayout> dropPendingLayout();
    void completeLayout();
    void render(bool newHiddenWords);
    void renderWith(bool newHiddenWords, RandomSource &random);
    void setFont(const QFont &font);

    PracticeEngine m_engine;
    std::unique_ptr<RandomSource> m_random;
    std::unique_ptr<FontTextMeasure> m_measure;
    std::function<int()> m_textWidth;
    QString m_currentTitle;
    QString m_currentText;
    bool m_ready = false;
    // Hands the memory a long text's layouts and renders left free back to the system once
    // the user pauses.
    QTimer *m_memoryTrim = nullptr;
    // Starts the rest of a long text laid out anew once the window thread is idle.
    QTimer *m_restStart = nullptr;
    bool m_quickRevealActive = false;
    // The display lines as they are have been rendered.
    bool m_linesRendered = false;
    WrapKey m_lastWrap;
    // How each display line begins (WordList::LineStart) while they are the whole text's;
    // empty otherwise.
    QByteArray m_wholeLineStarts;
    std::function<ViewPlace()> m_viewPlace;
    // The token a font-size change keeps at the top of the view.
    std::optional<qsizetype> m_fontSizeAnchor;
    // The hidden words of a prepared text's render in a mode at an amount, drawn with a copy
    // of the generator: taken while no other draw came between and the lines are the text's.
    struct PreparedDraw
    {
        int amount = 0;
        int modeIndex = 0;
        bool spreadEvenly = false;
        quint64 randomUses = 0;
        QStringList lines;
        std::shared_ptr<RandomSource> random;
        std::shared_future<QList<bool>> mask;
    };
    // A text prepared for its showing: decoded, and laid out whole with its word list.
    struct PreparedText
    {
        std::optional<PreparedDraw> draw;
        QFont font;
        int width = -1;
        std::shared_future<QString> text;
        // Told to the thread when the text is dropped: it begins nothing more then.
        std::shared_ptr<std::atomic<bool>> dropped;
        // Waited for when dropped: the thread does not outlive the session.
        std::future<std::optional<ParallelLayout::LaidOut>> whole;
        ~PreparedText();
    };
    std::unique_ptr<PreparedText> m_prepared;
    // Kept from the prepared text shown, until the render it was drawn for.
    std::optional<PreparedDraw> m_preparedDraw;
    // Counts every render, choice of hidden words and new generator: what draws from it.
    quint64 m_randomUses = 0;
    std::optional<QList<bool>> takeDrawnMask();
    std::unique_ptr<PendingLayout> m_pending;

    QFont m_font;
    int m_fontSize = Settings::initialFontSize;
    bool m_lineNumbers = true;
    bool m_revealWholeLine = false;
    bool m_revealOnClick = false;
    qint32 m_fontColor = 0;
    qint32 m_backgroundColor = StoredColor::windowBackground;
    int m_backgroundImageIndex = 1;
};
