/*
 * Offers the language, voice and rate of speech and emits optionsChanged when the user's choice
 * differs from the options held. The controls are built just before the section first shows and
 * the lists are filled in its first show event. setOptions() may come earlier; the options then
 * wait in m_options until there are lists to select from.
 */
#include "speech/ui/speech_options_section.h"

#include "speech/espeak_synthesis.h"
#include "widgets/object_names.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

using namespace Qt::StringLiterals;
namespace Names = ObjectNames::Speech;

SpeechOptionsSection::SpeechOptionsSection(QWidget *parent)
    : AttachedSection(sectionHeight, parent)
{
    setObjectName(Names::optionsSection);
}

void SpeechOptionsSection::setVisible(bool visible)
{
    // Before the section shows, so that its controls show with it.
    if (visible && !m_language)
        buildControls();
    AttachedSection::setVisible(visible);
}

void SpeechOptionsSection::buildControls()
{
    m_language = new QComboBox(this);
    m_language->setObjectName(Names::language);
    m_voice = new QComboBox(this);
    m_voice->setObjectName(Names::voice);
    m_rate = new QSpinBox(this);
    m_rate->setObjectName(Names::rate);
    m_rate->setRange(SpeechOptions::minimumRate, SpeechOptions::maximumRate);
    m_rate->setSingleStep(25);
    m_rate->setSuffix(tr(" words a minute"));
    // Tab passes these controls by; they take the keyboard only when clicked.
    for (QWidget *control : std::initializer_list<QWidget *>{m_language, m_voice, m_rate})
        control->setFocusPolicy(Qt::ClickFocus);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(9, 4, 9, 4);
    layout->setVerticalSpacing(2);
    layout->addWidget(new QLabel(tr("Voice"), this), 0, 0);
    layout->addWidget(m_language, 0, 1);
    layout->addWidget(m_voice, 0, 2);
    layout->addWidget(new QLabel(tr("Rate"), this), 1, 0);
    layout->addWidget(m_rate, 1, 1, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(2, 1);
    // Keeps long voice titles from setting the width of the section.
    for (QComboBox *list : {m_language, m_voice})
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    // These signals come from the user's choice, not from setCurrentIndex(). The rate waits for
    // editingFinished, so that half-typed numbers are not sent.
    connect(m_language, &QComboBox::activated, this, &SpeechOptionsSection::readControls);
    connect(m_voice, &QComboBox::activated, this, &SpeechOptionsSection::readControls);
    connect(m_rate, &QSpinBox::editingFinished, this, &SpeechOptionsSection::readControls);
}

void SpeechOptionsSection::setOptions(const SpeechOptions &options)
{
    m_options = options;
    // Before the lists are filled the controls may not exist yet; showEvent() makes the selection
    // then.
    if (m_filled)
        selectCurrent();
}

void SpeechOptionsSection::showEvent(QShowEvent *event)
{
    if (!m_filled) {
        fillLists();
        m_filled = true;
        selectCurrent();
    }
    QWidget::showEvent(event);
}

void SpeechOptionsSection::fillLists()
{
    const QSignalBlocker languages(m_language);
    const QSignalBlocker voices(m_voice);
    for (const VoiceEntry &entry : EspeakSynthesis::languages())
        m_language->addItem(u"%1 (%2)"_s.arg(entry.title, entry.name), entry.name);
    // Stands first and carries an empty name, which readControls() passes on as the voice.
    m_voice->addItem(tr("its own voice"), QString());
    for (const VoiceEntry &entry : EspeakSynthesis::voices())
        m_voice->addItem(entry.title, entry.name);
    // Without a language to choose, both lists are disabled, while the rate can still be set.
    const bool any = m_language->count() > 0;
    m_language->setEnabled(any);
    m_voice->setEnabled(any);
}

void SpeechOptionsSection::selectCurrent()
{
    const QSignalBlocker languages(m_language);
    const QSignalBlocker voices(m_voice);
    const QSignalBlocker rate(m_rate);
    // A stored name the synthesiser no longer knows is still shown, as it is.
    if (m_language->findData(m_options.language) < 0)
        m_language->addItem(m_options.language, m_options.language);
    m_language->setCurrentIndex(m_language->findData(m_options.language));
    if (m_voice->findData(m_options.voice) < 0)
        m_voice->addItem(m_options.voice, m_options.voice);
    m_voice->setCurrentIndex(m_voice->findData(m_options.voice));
    // The spin box clamps a rate outside its range; m_options keeps the original value until
    // readControls() next runs.
    m_rate->setValue(m_options.rate);
}

void SpeechOptionsSection::readControls()
{
    SpeechOptions options;
    options.language = m_language->currentData().toString();
    options.voice = m_voice->currentData().toString();
    options.rate = m_rate->value();
    // Picking the current entry again, or just leaving the rate field, also leads here and must
    // not count as a change.
    if (options == m_options)
        return;
    // Stored before the signal, so that a receiver calling options() gets the new values.
    m_options = options;
    emit optionsChanged(options);
}
