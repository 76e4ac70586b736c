#pragma once

#include "speech/speech_options.h"
#include "widgets/attached_section.h"

class QComboBox;
class QSpinBox;

// The speech options under the display options panel: the language, its voice and the rate.
// It is shown, placed and hidden with that panel, which keeps its own size. Its controls are
// made, and the lists come from the synthesiser, when the section is first shown, not at start.
class SpeechOptionsSection final : public AttachedSection
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpeechOptionsSection)

public:
    static constexpr int sectionHeight = 58;

    explicit SpeechOptionsSection(QWidget *parent = nullptr);

    void setOptions(const SpeechOptions &options);
    SpeechOptions options() const { return m_options; }

    void setVisible(bool visible) override;

signals:
    void optionsChanged(const SpeechOptions &options);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void fillLists();
    void selectCurrent();
    void readControls();

    SpeechOptions m_options;
    QComboBox *m_language = nullptr;
    QComboBox *m_voice = nullptr;
    QSpinBox *m_rate = nullptr;
    bool m_filled = false;
};
