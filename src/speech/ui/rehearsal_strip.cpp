/*
 * Shows the options of a line run and its state in one small strip. The widgets themselves hold
 * the options: options() reads them into a RehearsalOptions and setOptions() writes them back,
 * with no second copy kept. Changes made by the user go out as optionsChanged. The status line is
 * rewritten as a whole by showStep() and showEnd() from the run they are given, and a note is kept
 * aside until the next step is shown.
 */
#include "speech/ui/rehearsal_strip.h"

#include "widgets/chrome_palette.h"
#include "widgets/object_names.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace Names = ObjectNames::Speech;

namespace {

const QColor stripText(235, 235, 235);
const QColor disabledText(140, 140, 140);
constexpr int roleNameLength = 12;
constexpr int stripFontPixels = 12;
// The missed lines named at the end before "..." takes over.
constexpr int missedLinesNamed = 12;

// Thirteen missed lines give the first twelve numbers and then "..."; twelve give just the
// numbers.
QString lineList(const QList<int> &lines)
{
    QStringList numbers;
    for (qsizetype i = 0; i < lines.size() && i < missedLinesNamed; ++i)
        numbers.append(QString::number(lines.at(i)));
    if (lines.size() > missedLinesNamed)
        numbers.append(u"..."_s);
    return numbers.join(u", "_s);
}

} // namespace

RehearsalStrip::RehearsalStrip(QWidget *view)
    : FootStrip(view)
{
    setObjectName(Names::rehearsalStrip);
    setAttribute(Qt::WA_StyledBackground, false);
    // Its own small face, not the text's font it lies on.
    QFont stripFont(u"Arial"_s);
    stripFont.setStyleHint(QFont::SansSerif);
    stripFont.setPixelSize(stripFontPixels);
    setFont(stripFont);
    QPalette palette = this->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, stripText);
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
        palette.setColor(role, ChromePalette::panel);
    // Must come after the loops above, because setColor() without a group sets the disabled
    // colours too and would overwrite these.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    setPalette(palette);

    m_role = new QComboBox(this);
    m_role->setObjectName(Names::rehearsalRole);
    // Long names must not push the other options out of the strip.
    m_role->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_role->setMinimumContentsLength(roleNameLength);
    m_chunk = new QComboBox(this);
    m_chunk->setObjectName(Names::rehearsalChunk);
    // The size is stored as the item's data, so options() need not read it out of the translated
    // text.
    for (int size : RehearsalRun::chunkSizes)
        m_chunk->addItem(size == 1 ? tr("1 line") : tr("%1 lines").arg(size), size);
    m_backwards = new QCheckBox(tr("Backwards"), this);
    m_backwards->setObjectName(Names::rehearsalBackwards);
    m_fromTop = new QCheckBox(tr("From the top line"), this);
    m_fromTop->setObjectName(Names::rehearsalFromTop);
    m_fromTop->setChecked(true);
    m_readCue = new QCheckBox(tr("Read the cue aloud"), this);
    m_readCue->setObjectName(Names::rehearsalReadCue);
    m_status = new QLabel(this);
    m_status->setObjectName(Names::rehearsalStatus);

    auto *options = new QHBoxLayout;
    options->setContentsMargins(0, 0, 0, 0);
    auto *roleLabel = new QLabel(tr("Your role"), this);
    options->addWidget(roleLabel);
    options->addWidget(m_role);
    options->addWidget(m_chunk);
    for (QCheckBox *box : {m_backwards, m_fromTop, m_readCue})
        options->addWidget(box);
    options->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->setSpacing(2);
    layout->addLayout(options);
    layout->addWidget(m_status);

    for (QWidget *control :
         std::initializer_list<QWidget *>{m_role, m_chunk, m_backwards, m_fromTop, m_readCue})
        control->setFocusPolicy(Qt::NoFocus);
    const auto changed = [this] { emit optionsChanged(); };
    // activated and clicked come only from the user's actions, so setOptions() can change the
    // controls without emitting optionsChanged.
    connect(m_role, &QComboBox::activated, this, changed);
    connect(m_chunk, &QComboBox::activated, this, changed);
    for (QCheckBox *box : {m_backwards, m_fromTop, m_readCue})
        connect(box, &QCheckBox::clicked, this, changed);
    // Gives the role box its "All lines" entry from the start. With an empty box,
    // currentData().toInt() would be 0, which means the first role.
    setRoles({});
}

void RehearsalStrip::setRoles(const QStringList &roles)
{
    // Rebuilding the list makes the box change its current index, and the blocker keeps those
    // signals in. The earlier choice is lost: the first entry added, "All lines", becomes the
    // current one.
    const QSignalBlocker blocker(m_role);
    m_role->clear();
    // -1 stands for no particular role; the real ones are numbered from 0 by their place in the
    // list.
    m_role->addItem(tr("All lines"), -1);
    for (qsizetype i = 0; i < roles.size(); ++i)
        m_role->addItem(roles.at(i), int(i));
    m_role->setEnabled(!roles.isEmpty());
}

RehearsalOptions RehearsalStrip::options(int topLine) const
{
    RehearsalOptions options;
    options.startLine = m_fromTop->isChecked() ? topLine : 0;
    options.backwards = m_backwards->isChecked();
    options.chunkSize = m_chunk->currentData().toInt();
    options.role = m_role->currentData().toInt();
    options.readCueAloud = m_readCue->isChecked();
    return options;
}

void RehearsalStrip::setOptions(const RehearsalOptions &options, bool fromTopLine)
{
    m_backwards->setChecked(options.backwards);
    // findData() returns -1 for a size that is not offered, and qMax turns that into the first
    // entry.
    m_chunk->setCurrentIndex(qMax(0, m_chunk->findData(options.chunkSize)));
    // Needs setRoles() to have run for this text. With three roles the data are -1, 0, 1 and 2, so
    // role 1 is found at index 2, while role 4 is not found and falls back to "All lines".
    m_role->setCurrentIndex(qMax(0, m_role->findData(options.role)));
    m_readCue->setChecked(options.readCueAloud);
    m_fromTop->setChecked(fromTopLine);
}

bool RehearsalStrip::fromTopLine() const
{
    return m_fromTop->isChecked();
}

void RehearsalStrip::showStep(const RehearsalRun &run)
{
    // Space is offered only in the gap phase, where there is still something to reveal.
    const QString keys = run.phase() == RehearsalRun::Phase::Gap
                             ? tr("Space: reveal   1: known   2: missed   Esc: end")
                             : tr("1: known   2: missed   Esc: end");
    // stepIndex() counts from 0, so the first of ten steps reads "step 1 of 10".
    QString text =
        tr("Line run: step %1 of %2   ").arg(run.stepIndex() + 1).arg(run.stepCount()) + keys;
    if (!m_note.isEmpty())
        text += u"   ("_s + m_note + u')';
    m_status->setText(text);
}

// The counts come from the run, but the numbers listed come from the caller. A stored note is not
// shown here.
void RehearsalStrip::showEnd(const RehearsalRun &run, const QList<int> &missedNumbers)
{
    QString text =
        tr("End: %1 known, %2 missed").arg(run.knownLines().size()).arg(run.missedLines().size());
    if (!missedNumbers.isEmpty())
        text += tr(" (lines %1)").arg(lineList(missedNumbers));
    // Going through the missed lines again is offered only when there are numbers to name.
    text += !missedNumbers.isEmpty() ? tr("   Enter: the missed again   Esc: close")
                                     : tr("   Esc: close");
    m_status->setText(text);
}

void RehearsalStrip::showNote(const QString &note)
{
    // Only stored: the label changes at the next showStep(). The note then stays on every step
    // until it is replaced, and an empty one removes it.
    m_note = note;
}

QString RehearsalStrip::statusText() const
{
    return m_status->text();
}
