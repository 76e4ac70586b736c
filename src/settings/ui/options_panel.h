#pragma once

#include "settings/color_scheme.h"

#include <QWidget>

#include <array>

class ColorSwatch;
class CaptionLabel;

// The display options panel: six colour-scheme swatches, six option labels and Close. It holds
// only the labels' checked states; the main window owns the options themselves and applies what
// optionApplied() and schemeChosen() report.
class OptionsPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OptionsPanel)

public:
    enum class Option { LineNumbers, Bold, Italic, RevealOnClick, RevealWholeLine, ShowHints };
    Q_ENUM(Option)

    explicit OptionsPanel(QWidget *parent = nullptr);

    // Lays the panel into the practice panel, its lower edge on the practice panel's middle.
    // Opening it again while it is shown only places it again.
    void openIn(QWidget *practicePanel);

    bool isChecked(Option option) const;
    // Start-up: the label's state and look follow the option's value; nothing is applied.
    void setChecked(Option option, bool checked);
    // The keyboard commands: a left press followed by a click on the label, shown or not.
    void pressAndClick(Option option);

    CaptionLabel *label(Option option) const;

signals:
    void optionApplied(OptionsPanel::Option option, bool on);
    void schemeChosen(ColorScheme::Id scheme);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<CaptionLabel *, 6> m_labels{};
};
