/*
 * Two check boxes stacked in a section of fixed height, each passing its toggled signal on as a
 * signal of the section. The setters change a box while its signals are blocked, so the signals
 * report only changes made on the boxes themselves.
 */
#include "progress/ui/progress_options_section.h"
#include "widgets/object_names.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace Names = ObjectNames::Progress;

ProgressOptionsSection::ProgressOptionsSection(QWidget *parent)
    : AttachedSection(sectionHeight, parent)
{
    setObjectName(Names::optionsSection);
    m_weakWordsFirst = new QCheckBox(tr("Weak words first"), this);
    m_weakWordsFirst->setObjectName(Names::weakWordsFirst);
    m_raiseAmount = new QCheckBox(tr("Raise the amount after 95 % or more"), this);
    m_raiseAmount->setObjectName(Names::raiseAmount);

    auto *layout = new QVBoxLayout(this);
    // Of the 46 pixels of sectionHeight, the margins take 8 and the spacing 2, which leaves 18 for
    // each box. Another box or a larger font needs a larger sectionHeight.
    layout->setContentsMargins(9, 4, 9, 4);
    layout->setSpacing(2);
    for (QCheckBox *box : {m_weakWordsFirst, m_raiseAmount}) {
        // The keys stay with the practice view.
        box->setFocusPolicy(Qt::ClickFocus);
        layout->addWidget(box);
    }

    connect(m_weakWordsFirst, &QCheckBox::toggled, this,
            &ProgressOptionsSection::weakWordsFirstSwitched);
    connect(m_raiseAmount, &QCheckBox::toggled, this, &ProgressOptionsSection::raiseAmountSwitched);
}

void ProgressOptionsSection::setWeakWordsFirst(bool on)
{
    // The block ends with the function, so the next click on the box is reported again.
    const QSignalBlocker blocker(m_weakWordsFirst);
    m_weakWordsFirst->setChecked(on);
}

void ProgressOptionsSection::setRaiseAmount(bool on)
{
    const QSignalBlocker blocker(m_raiseAmount);
    m_raiseAmount->setChecked(on);
}
