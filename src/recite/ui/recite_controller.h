#pragma once

#include "recite/recitation_result.h"
#include "recite/text_words.h"

#include "recite/result_layout.h"
#include <QElapsedTimer>

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class PracticeView;
class RecitationResultView;
class RecitePanel;

// What the recite panel needs of the window it opens in, given by the window.
struct ReciteHost
{
    // The text on screen, as stored.
    std::function<QString()> text;
    // Shows the caption in the word counter's place; an empty one brings the counter back.
    std::function<void(const QString &)> showCounter;
    // Blanks with exactly the entries of the practice view's word list hidden that the
    // function picks from the display lines.
    std::function<void(const std::function<QList<qsizetype>(const QStringList &)> &)>
        practiseEntries;
    // Tells the user something in the program's message dialog.
    std::function<void(const QString &)> report;
};

// Runs a recitation: opens the recite panel over the practice panel (below its title strip),
// checks what was recited (off the window's thread, since a long recitation takes longer
// than a frame), shows the result where the text is practised, and from there retries the
// misses in Blanks or goes back to the panel. While either is open, it has every key.
class ReciteController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReciteController)

public:
    // Both widgets go into the practice panel and follow its size; the view gives the look.
    ReciteController(QWidget *practicePanel, int topInset, PracticeView *view, ReciteHost host,
                     QObject *parent = nullptr);

    // The panel or the result is open.
    bool isOpen() const;
    // Both widgets are made when first asked for.
    RecitePanel *panel();
    RecitationResultView *resultView();

    // Shows a recitation checked elsewhere (said aloud) like a typed one, and records it.
    void showCheckedResult(const QString &text, const RecitationResult &result);

public slots:
    // Opens the panel for the text on screen; a text without words is only reported.
    void open();
    void close();

signals:
    // Each recitation once checked, for whoever keeps its history.
    void checked(const RecitationResult &result);
    // The panel's buttons for saying the text aloud and for checking a recording.
    void aloudRequested();
    void recordingRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeWidgets();
    void place();
    void check();
    void showResult(RecitationResult result, std::optional<QList<ResultRow>> rows = std::nullopt);
    void presentResult(const RecitationResult &result,
                       std::optional<QList<ResultRow>> rows = std::nullopt);
    void retryMisses();
    void backToPanel();

    QPointer<QWidget> m_practicePanel;
    int m_topInset = 0;
    QPointer<PracticeView> m_view;
    ReciteHost m_host;
    RecitePanel *m_panel = nullptr;
    RecitationResultView *m_resultView = nullptr;

    QString m_text;
    TextWords m_words;
    QElapsedTimer m_clock;
    // A recitation checked and laid out for the result view, off the window's thread.
    struct Checked
    {
        RecitationResult result;
        QList<ResultRow> rows;
    };
    QFutureWatcher<Checked> m_watcher;
};
