#pragma once

#include <QCoreApplication>
#include <QString>

struct TextProgress;

// The words the browser and the progress panel use for a text's progress.
class ProgressCaptions final
{
    Q_DECLARE_TR_FUNCTIONS(ProgressCaptions)

public:
    ProgressCaptions() = delete;

    // "new", "due today", "due in 3 days" or "known".
    static QString state(const TextProgress *progress, qint64 now);
    // The state, the day of the last practice and the best recent score, for the browser:
    // "due in 3 days · 21 Dec · 92 %"; "new" alone for a text never practised.
    static QString besideTitle(const TextProgress *progress, qint64 now);
    static QString percent(double share);
};
