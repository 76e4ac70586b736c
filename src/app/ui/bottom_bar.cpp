/*
 * Builds the bar's labels and track bar at fixed places and paints the gradient behind them. The
 * mode labels come from a table, and a press on one leaves the bar as a signal with its mode
 * index. No label is checked or unchecked here: whoever receives the signals changes the exercise,
 * and reaches the labels through the accessors. The two gradient colours are the only state the
 * painting needs.
 */
#include "app/ui/bottom_bar.h"

#include "app/ui/amount_track_bar.h"
#include "widgets/caption_label.h"
#include "widgets/hint.h"
#include "widgets/object_names.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;
namespace Names = ObjectNames::MainForm;

namespace {

// One mode label: its place in the bar's coordinates and its untranslated texts. QT_TRANSLATE_NOOP
// only marks the texts for translation; tr() looks them up when the bar is built, so the context
// in the table must stay the class name, BottomBar.
struct LabelDesign
{
    QLatin1StringView objectName;
    int left;
    int top;
    const char *caption;
    const char *hint;
};

// In mode-index order.
constexpr LabelDesign modeDesigns[Modes::count] = {
    {Names::showAllLabel, 3, 5, QT_TRANSLATE_NOOP("BottomBar", "Show all"),
     QT_TRANSLATE_NOOP("BottomBar", "Show full text  [ A ]")},
    {Names::firstLetterLabel, 3, 23, QT_TRANSLATE_NOOP("BottomBar", "First letter"),
     QT_TRANSLATE_NOOP("BottomBar", "Show only the first leter of each word  [ F ]")},
    {Names::firstLetterBlanksLabel, 3, 41, QT_TRANSLATE_NOOP("BottomBar", "First letter & blanks"),
     QT_TRANSLATE_NOOP("BottomBar", "Show the first letter of each word and indicate the length of "
                                    "the word with blanks  [ F ]")},
    {Names::blanksLabel, 3, 60, QT_TRANSLATE_NOOP("BottomBar", "Blanks"),
     QT_TRANSLATE_NOOP("BottomBar", "Replace some words with blanks  [ L ]")},
    {Names::coverTextLabel, 174, 5, QT_TRANSLATE_NOOP("BottomBar", "Cover text"),
     QT_TRANSLATE_NOOP("BottomBar", "Cover some words [ C ]")},
    {Names::beginningsLabel, 174, 23, QT_TRANSLATE_NOOP("BottomBar", "Beginnings"),
     QT_TRANSLATE_NOOP("BottomBar", "Show the beginning of each line  [ B ]")},
    {Names::scrambleWordsLabel, 174, 41, QT_TRANSLATE_NOOP("BottomBar", "Scramble words"),
     QT_TRANSLATE_NOOP("BottomBar", "Scramble each word letters  [ S ]")},
    {Names::scrambleInsideLabel, 174, 60, QT_TRANSLATE_NOOP("BottomBar", "Scramble inside"),
     QT_TRANSLATE_NOOP("BottomBar", "Scramble each word letters but keep the first and the last "
                                    "letter in place  [ S ]")},
};

} // namespace

BottomBar::BottomBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(Names::bottomBar);
    setFixedHeight(barHeight);
    // Mouse events that nothing in the bar handles stop here. Passed on, they would reach the
    // window, which takes a press as the start of a move or a resize.
    setAttribute(Qt::WA_NoMousePropagation);
    // Its gradient fills it, so the panel's ground is not painted beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);

    for (int i = 0; i < Modes::count; ++i) {
        const LabelDesign &d = modeDesigns[i];
        auto *label = new CaptionLabel(CaptionLabel::Kind::BarCaption, tr(d.caption), this);
        label->setObjectName(d.objectName);
        label->move(d.left, d.top);
        Hint::set(label, tr(d.hint));
        // Mode indexes start at 1 and the table at 0: the label from entry 3, "Blanks", reports 4.
        // The copy is captured by value, since i has moved on by the time a label is pressed.
        const int index = i + 1;
        connect(label, &CaptionLabel::mouseDown, this, [this, index] { emit modePressed(index); });
        m_modeLabels[i] = label;
    }

    m_spreadLabel = new CaptionLabel(CaptionLabel::Kind::BarCaption, tr("Spread evenly"), this);
    m_spreadLabel->setObjectName(Names::spreadEvenlyLabel);
    m_spreadLabel->move(330, 6);
    Hint::set(m_spreadLabel, tr("If checked masked words are spread more evenly instead of "
                                "randomly  [ E ]"));
    connect(m_spreadLabel, &CaptionLabel::mouseDown, this, &BottomBar::spreadPressed);

    // The fourth selection rule shows beside the others.
    m_weakWordsLabel =
        new CaptionLabel(CaptionLabel::Kind::BarCaption, tr("Weak words first"), this);
    m_weakWordsLabel->setObjectName(Names::weakWordsLabel);
    m_weakWordsLabel->move(330, 60);
    Hint::set(m_weakWordsLabel, tr("If checked the words missed or peeked at most lately are "
                                   "masked first  [ K ]"));
    connect(m_weakWordsLabel, &CaptionLabel::mouseDown, this, &BottomBar::weakWordsPressed);

    m_trackBar = new AmountTrackBar(this);
    m_trackBar->setObjectName(Names::amountTrackBar);
    // It stands between the two labels of this column, which begin at 6 and 60: 20 high from 32,
    // it ends above the lower one.
    m_trackBar->setGeometry(330, 32, 151, 20);
    Hint::set(m_trackBar, tr("Amount of the effect  [ Left, Right ]"));
}

void BottomBar::setGradient(const QColor &top, const QColor &bottom)
{
    m_top = top;
    m_bottom = bottom;
    update();
}

void BottomBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, m_top);
    gradient.setColorAt(1, m_bottom);
    painter.fillRect(rect(), gradient);
}

void BottomBar::mousePressEvent(QMouseEvent *event)
{
    // A press on the bar's own ground neither moves nor resizes the window.
    event->accept();
}
