#pragma once

#include "practice/mode.h"
#include "practice/practice_engine.h"
#include "practice/render_plan.h"
#include "settings/settings.h"

#include <QByteArray>
#include <QFont>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <memory>

class FontTextMeasure;
class PracticePanel;
class PracticeView;
class RandomSource;
struct ColorScheme;

// Joins the practice engine to the practice panel it is shown in: it owns the engine, the text
// on screen, the measure and the random source the engine renders with, and the display
// options, and keeps the view, the reveal bubble, the scroll bar, the line numbers, the word
// counter and the bottom bar's mode labels and track bar in step with them.
class PracticeController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PracticeController)

public:
    explicit PracticeController(PracticePanel *panel, QObject *parent = nullptr);
    ~PracticeController() override;

    PracticeEngine &engine() { return m_engine; }
    const PracticeEngine &engine() const { return m_engine; }

    // The text on screen.
    QString currentTitle() const { return m_currentTitle; }
    QString currentText() const { return m_currentText; }

    bool lineNumbers() const { return m_lineNumbers; }
    bool revealWholeLine() const { return m_revealWholeLine; }
    bool revealOnClick() const { return m_revealOnClick; }
    bool isBold() const;
    bool isItalic() const;
    int fontSize() const { return m_fontSize; }
    qint32 fontColor() const { return m_fontColor; }
    qint32 backgroundColor() const { return m_backgroundColor; }
    int backgroundImageIndex() const { return m_backgroundImageIndex; }
    bool isQuickRevealActive() const { return m_quickRevealActive; }
    // False until the start is over and while a render runs: a resize then lays nothing out.
    bool isReady() const { return m_ready; }
    // The start is over; from now on a resize lays the text out anew.
    void markReady() { m_ready = true; }

    // For tests: a seeded generator.
    void setRandomSource(std::unique_ptr<RandomSource> random);
    // The reveal bubble stays behind this panel while it is shown.
    void setRevealBubbleCover(QWidget *cover);

    // The stored look and practice state, written into the settings and read back at start,
    // while rendering is held.
    void recordIn(Settings &settings) const;
    void restoreFrom(const Settings &settings);
    // Ends the hold of the start and renders the restored mode at the restored amount.
    void resumeRendering(int amount);

    // The view's text as it stands, as an HTML document in the view's font and colours.
    QByteArray htmlDocument() const;

public slots:
    void selectMode(Mode mode);
    void toggleSpread();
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

    void rebuildDisplayLines();
    void render(bool newHiddenWords);
    // Lays the text out anew and renders as the event asks.
    void refresh(PracticeEvent event);
    void hideRevealBubble();
    void syncScrollBar();
    void refreshLineNumbers();

signals:
    // After every render that reached the view.
    void rendered();

private:
    PracticeView *view() const;
    void connectPanel();
    void applyViewFont(const QFont &font);
    QFont viewFont() const;
    void showRenderedLines();
    void syncAmountTrackBar();
    void updateWordCounter();
    void revealAt(QPoint position);
    // Whether a point of the view may show the bubble: not left of the view or above its
    // first line.
    bool isRevealable(QPoint position) const;
    void onViewMouseMoved(QPoint position);
    void onViewMousePressed(QPoint position);
    void onViewTopLineChanged(int topLine);
    void onScrollBarMoved(int value);
    void markActiveMode();

    PracticePanel *m_panel = nullptr;
    QPointer<QWidget> m_revealBubbleCover;

    PracticeEngine m_engine;
    std::unique_ptr<RandomSource> m_random;
    std::unique_ptr<FontTextMeasure> m_measure;
    QString m_currentTitle;
    QString m_currentText;
    bool m_ready = false;
    bool m_quickRevealActive = false;
    struct WrapKey
    {
        QString text;
        QFont font;
        int width = -1;
        bool operator==(const WrapKey &) const = default;
    };
    WrapKey m_lastWrap;
    QPoint m_lastHover;

    bool m_lineNumbers = true;
    bool m_revealWholeLine = false;
    bool m_revealOnClick = false;
    int m_fontSize = 10;
    qint32 m_fontColor = 0;
    qint32 m_backgroundColor = Settings::systemWindowColor;
    int m_backgroundImageIndex = 1;
};
