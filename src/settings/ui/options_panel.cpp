/*
 * Builds a fixed-size panel of scheme swatches, option labels and a Close button, and turns clicks
 * on them into signals. The child widgets are placed by hand from parallel arrays, so the arrays'
 * order ties each place, caption, hint and object name together. Checked states live in the
 * labels, which are reached through an index equal to the Option value. The panel is created
 * hidden, and openIn attaches, places and shows it.
 */
#include "settings/ui/options_panel.h"

#include "settings/ui/color_swatch.h"
#include "widgets/caption_label.h"
#include "widgets/chrome_palette.h"
#include "widgets/flat_button.h"
#include "widgets/hint.h"
#include "widgets/object_names.h"

#include <QLinearGradient>
#include <QPainter>

using namespace Qt::StringLiterals;
namespace Names = ObjectNames::SecondaryForm::Options;

namespace {

struct LabelSpec
{
    OptionsPanel::Option option;
    QLatin1StringView objectName;
    int y;
};

// The rows must stand in the order of the Option enum: the constructor stores label i in
// m_labels[i], while label() indexes by the enum's value. Bold has value 1, so it must be row 1
// here and in the captions and hints arrays below.
constexpr LabelSpec labelSpecs[] = {
    {OptionsPanel::Option::LineNumbers, Names::lineNumbersLabel, 44},
    {OptionsPanel::Option::Bold, Names::boldLabel, 63},
    {OptionsPanel::Option::Italic, Names::italicLabel, 83},
    {OptionsPanel::Option::RevealOnClick, Names::revealOnClickLabel, 102},
    {OptionsPanel::Option::RevealWholeLine, Names::revealWholeLineLabel, 122},
    {OptionsPanel::Option::ShowHints, Names::showHintsLabel, 149},
};

// Swatch places and names follow the schemes' order in ColorScheme::all().
constexpr int swatchX[] = {10, 54, 99, 144, 189, 234};
constexpr QLatin1StringView swatchNames[] = {Names::whiteSwatch, Names::sepiaSwatch,
                                             Names::graySwatch,  Names::text1Swatch,
                                             Names::text2Swatch, Names::blackSwatch};

} // namespace

OptionsPanel::OptionsPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(Names::panel);
    setFixedSize(285, 205);
    // An explicit hide keeps the panel from appearing together with its parent when that is first
    // shown.
    hide();

    const auto &schemes = ColorScheme::all();
    // A scheme added to ColorScheme::all() needs an entry in both swatchX and swatchNames, which
    // are indexed without a check.
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        auto *swatch = new ColorSwatch(schemes[i], this);
        swatch->setObjectName(swatchNames[i]);
        swatch->move(swatchX[i], 5);
        Hint::set(swatch, tr("Set color scheme"));
        const ColorScheme::Id id = schemes[i].id;
        connect(swatch, &ColorSwatch::clicked, this, [this, id] { emit schemeChosen(id); });
    }

    const QString captions[] = {
        tr("Show line numbers"),
        tr("Bold"),
        tr("Italic"),
        tr("Reveal text on click instead of hover"),
        tr("Reveal the whole line not only a word"),
        tr("Show hints"),
    };
    const QString hints[] = {
        tr("Show line numbers to the left  [ N ]"),
        tr("Make text bold"),
        tr("Make text italic"),
        tr("Text is revealed after clicking the word instead after moving the mouse pointer "
           "over it  [ H ]"),
        tr("Whole line of text is revealed instead of only a word  [ W ]"),
        tr("Enable/Disable showing this info"),
    };
    for (std::size_t i = 0; i < std::size(labelSpecs); ++i) {
        auto *label = new CaptionLabel(CaptionLabel::Kind::Switch, captions[i], this);
        label->setObjectName(labelSpecs[i].objectName);
        label->move(9, labelSpecs[i].y);
        Hint::set(label, hints[i]);
        const Option option = labelSpecs[i].option;
        // The state is read from the label when the click arrives, not when the connection is
        // made.
        connect(label, &CaptionLabel::clicked, this,
                [this, label, option] { emit optionApplied(option, label->isChecked()); });
        m_labels[i] = label;
    }

    auto *closeButton = new FlatButton(tr("Close"), this);
    closeButton->setObjectName(Names::closeButton);
    closeButton->setGeometry(103, 175, 74, 25);
    closeButton->setFaceColor(ChromePalette::face);
    closeButton->setDownColor(ChromePalette::face);
    closeButton->setCaptionColor(ChromePalette::silver);
    closeButton->setFrameColor(ChromePalette::grey);
    QFont buttonFont(u"MS Sans Serif"_s);
    buttonFont.setStyleHint(QFont::SansSerif);
    buttonFont.setPixelSize(13);
    closeButton->setFont(buttonFont);
    connect(closeButton, &FlatButton::clicked, this, &QWidget::hide);
}

void OptionsPanel::openIn(QWidget *practicePanel)
{
    // Changing the parent hides a widget in Qt, so show() has to come after this.
    if (parentWidget() != practicePanel)
        setParent(practicePanel);
    // In a practice panel of 800 by 600 this gives x = 400 - 142 = 258 and y = 300 - 205 = 95, so
    // the panel ends at the middle height, 300.
    move(practicePanel->width() / 2 - width() / 2, practicePanel->height() / 2 - height());
    show();
    raise();
}

CaptionLabel *OptionsPanel::label(Option option) const
{
    return m_labels[static_cast<std::size_t>(option)];
}

bool OptionsPanel::isChecked(Option option) const
{
    return label(option)->isChecked();
}

void OptionsPanel::setChecked(Option option, bool checked)
{
    label(option)->setChecked(checked);
}

void OptionsPanel::pressAndClick(Option option)
{
    label(option)->click();
}

void OptionsPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The black fill remains visible only as a frame one pixel wide, because the gradient covers
    // 283 by 203 of the 285 by 205 pixels.
    painter.fillRect(rect(), Qt::black);
    const QRect inner(1, 1, 283, 203);
    QLinearGradient gradient(inner.topLeft(), inner.bottomLeft());
    gradient.setColorAt(0, ChromePalette::grey);
    gradient.setColorAt(1, ChromePalette::face);
    painter.fillRect(inner, gradient);
}
