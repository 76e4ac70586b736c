#pragma once

#include "settings/preferences.h"

#include <QObject>
#include <QPointer>

#include <functional>

class CollectionPanels;
class DueOrderModel;
class PracticeRecorder;
class PracticeSession;
class ProgressPanel;
class ProgressStore;
class SelfGradePrompt;
class QTimer;
struct RecitationResult;

// Joins the practice history to the window: the recorder on the practice session, the states
// beside the browser's titles and its order by due date, Weak words first and the automatic
// raise of the amount with their preferences, the one-key self-grade and the progress panel.
class ProgressController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressController)

public:
    static inline const QString weakWordsFirstKey = QStringLiteral("progress/weakWordsFirst");
    static inline const QString raiseAmountKey = QStringLiteral("progress/raiseAmount");

    // The panel and the prompt are laid over practicePanel.
    ProgressController(ProgressStore &store, PracticeSession *session, CollectionPanels *panels,
                       QWidget *practicePanel, const QString &preferencesPath,
                       QObject *parent = nullptr);
    ~ProgressController() override;

    // A question with two answers; true for the first.
    void
    setAsk(std::function<bool(const QString &question, const QString &yes, const QString &no)> ask)
    {
        m_ask = std::move(ask);
    }

    PracticeRecorder *recorder() const { return m_recorder; }
    ProgressPanel *panel() const { return m_panel; }
    SelfGradePrompt *selfGradePrompt() const { return m_prompt; }
    DueOrderModel *browserOrder() const { return m_order; }
    bool isPanelOpen() const;

    bool raisesAmount() const;
    void setRaiseAmount(bool on);

public slots:
    // K: the fourth selection rule on and off.
    void toggleWeakWordsFirst();
    void setWeakWordsFirst(bool on);
    // D: the browser, with the texts that are due first.
    void openDueTexts();
    // G: the progress panel of the text on screen.
    void toggleProgressPanel();
    void closeProgressPanel();
    void recordRecitation(const RecitationResult &result);
    // At close: the session on screen is recorded and the queue written.
    void endRun();

private:
    void showPanel();
    void forgetText();
    void refreshBrowserStates();
    // The states name days: a browser left open over midnight is told to show them anew.
    void scheduleMidnightRefresh();

    ProgressStore &m_store;
    PracticeSession *m_session = nullptr;
    CollectionPanels *m_panels = nullptr;
    QPointer<QWidget> m_practicePanel;
    Preferences m_preferences;
    PracticeRecorder *m_recorder = nullptr;
    DueOrderModel *m_order = nullptr;
    ProgressPanel *m_panel = nullptr;
    SelfGradePrompt *m_prompt = nullptr;
    QTimer *m_midnight = nullptr;
    std::function<bool(const QString &, const QString &, const QString &)> m_ask;
};
