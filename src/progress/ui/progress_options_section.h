#pragma once

#include "widgets/attached_section.h"

class QCheckBox;

// The practice-history switches under the option sections: Weak words first and the automatic
// raise of the amount. Setting a switch from outside (K, the bottom bar, the preferences)
// sends no signal, so the two ways cannot feed each other.
class ProgressOptionsSection final : public AttachedSection
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressOptionsSection)

public:
    static constexpr int sectionHeight = 46;

    explicit ProgressOptionsSection(QWidget *parent = nullptr);

    void setWeakWordsFirst(bool on);
    void setRaiseAmount(bool on);

signals:
    void weakWordsFirstSwitched(bool on);
    void raiseAmountSwitched(bool on);

private:
    QCheckBox *m_weakWordsFirst = nullptr;
    QCheckBox *m_raiseAmount = nullptr;
};
