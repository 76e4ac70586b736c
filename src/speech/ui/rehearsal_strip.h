#pragma once

#include "widgets/foot_strip.h"

#include "speech/rehearsal_run.h"

class QCheckBox;
class QComboBox;
class QLabel;

// The strip along the foot of the practice view while a line run is on: its options (role,
// backwards, chunk size, from the top line, read the cue aloud), where the run stands and the
// keys it takes, and at the end what was missed. Its controls never take the focus, so the keys
// keep going to the run.
class RehearsalStrip final : public FootStrip
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RehearsalStrip)

public:
    explicit RehearsalStrip(QWidget *view = nullptr);

    // The roles to offer; empty for a text that is no script.
    void setRoles(const QStringList &roles);
    RehearsalOptions options(int topLine) const;
    void setOptions(const RehearsalOptions &options, bool fromTopLine);
    bool fromTopLine() const;

    // What the status line says.
    void showStep(const RehearsalRun &run);
    // The missed lines are named by the numbers the view's line column gives them.
    void showEnd(const RehearsalRun &run, const QList<int> &missedNumbers);
    void showNote(const QString &note);
    QString statusText() const;

signals:
    void optionsChanged();

protected:
private:
    QComboBox *m_role = nullptr;
    QComboBox *m_chunk = nullptr;
    QCheckBox *m_backwards = nullptr;
    QCheckBox *m_fromTop = nullptr;
    QCheckBox *m_readCue = nullptr;
    QLabel *m_status = nullptr;
    QString m_note;
};
