/*
 * Turns a script and the options into a fixed list of steps, each holding the lines hidden at
 * once, and walks through it by key presses. A step goes from gap to revealed to marked, and
 * marking opens the next gap or finishes the run. Missed lines can seed a new run.
 */
#include "speech/rehearsal_run.h"

#include <QSet>

#include <algorithm>

RehearsalRun::RehearsalRun(std::shared_ptr<const ScriptText> script,
                           const RehearsalOptions &options, const QList<int> &only)
    : m_script(std::move(script))
    , m_options(options)
{
    if (!m_script)
        return;
    const ScriptText &text = *m_script;
    // A size outside the list becomes 1; with 0 the loops below would never advance.
    if (std::find(std::begin(chunkSizes), std::end(chunkSizes), m_options.chunkSize) ==
        std::end(chunkSizes))
        m_options.chunkSize = 1;
    m_options.startLine =
        qBound(0, m_options.startLine, int(qMax<qsizetype>(0, text.lineCount() - 1)));
    // Without roles, or with an index past the last one, the run covers all speech lines.
    if (!text.isScript() || m_options.role >= text.roles().size())
        m_options.role = -1;

    const QSet<int> kept(only.begin(), only.end());
    QList<int> lines;
    for (int i = m_options.startLine; i < text.lineCount(); ++i) {
        const ScriptLine &line = text.line(i);
        if (line.kind != ScriptLineKind::Speech)
            continue;
        if (m_options.role >= 0 && line.role != m_options.role)
            continue;
        if (!kept.isEmpty() && !kept.contains(i))
            continue;
        lines.append(i);
    }

    const qsizetype size = m_options.chunkSize;
    if (!m_options.backwards) {
        for (qsizetype i = 0; i < lines.size(); i += size)
            m_steps.append(lines.mid(i, size));
    } else {
        // From the end, so that the last lines make a whole chunk.
        for (qsizetype end = lines.size(); end > 0; end -= size)
            m_steps.append(lines.mid(qMax<qsizetype>(0, end - size), qMin(size, end)));
    }
    m_phase = m_steps.isEmpty() ? Phase::Finished : Phase::Gap;
}

std::optional<RehearsalRun::Key> RehearsalRun::keyFor(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::Reveal;
    case Qt::Key_1:
        return Key::Known;
    case Qt::Key_2:
        return Key::Missed;
    case Qt::Key_Escape:
        return Key::End;
    default:
        return std::nullopt;
    }
}

QList<int> RehearsalRun::gap() const
{
    return m_phase == Phase::Finished ? QList<int>() : m_steps.at(m_step);
}

int RehearsalRun::lastShownLine() const
{
    // One before the start line, so that a loop from the first to the last shown line does
    // nothing.
    return m_phase == Phase::Finished ? m_options.startLine - 1 : m_steps.at(m_step).last();
}

QList<int> RehearsalRun::cueLines() const
{
    if (m_phase == Phase::Finished || !m_script)
        return {};
    const int gapStart = m_steps.at(m_step).first();
    // Backwards the range stays empty, which leaves the choice to the second loop.
    int from = gapStart;
    if (!m_options.backwards)
        from = m_step == 0 ? m_options.startLine : m_steps.at(m_step - 1).last() + 1;
    QList<int> cue;
    // Walks up from the gap, so the limit keeps the lines nearest to it.
    for (int i = gapStart - 1; i >= from && cue.size() < maximumCueLines; --i) {
        if (m_script->isSpeech(i))
            cue.prepend(i);
    }
    // Takes the nearest speech line when the range gave none, as when two gaps adjoin; it may lie
    // above the start line.
    for (int i = gapStart - 1; cue.isEmpty() && i >= 0; --i) {
        if (m_script->isSpeech(i))
            cue.append(i);
    }
    return cue;
}

bool RehearsalRun::press(Key key)
{
    if (m_phase == Phase::Finished)
        return false;
    switch (key) {
    case Key::End:
        m_phase = Phase::Finished;
        return true;
    case Key::Reveal:
        if (m_phase != Phase::Gap)
            return false;
        m_phase = Phase::Revealed;
        return true;
    case Key::Known:
    case Key::Missed:
        // Accepted before the reveal too, so a line can be marked without being looked at.
        mark(key == Key::Known);
        return true;
    }
    return false;
}

void RehearsalRun::mark(bool known)
{
    (known ? m_known : m_missed).append(m_steps.at(m_step));
    if (++m_step < m_steps.size()) {
        m_phase = Phase::Gap;
    } else {
        // Kept on the last step, so the index stays valid after the run has finished.
        m_step = int(m_steps.size()) - 1;
        m_phase = Phase::Finished;
    }
}

QList<int> RehearsalRun::knownLines() const
{
    // Marks come in step order, which is not text order in a backwards run.
    QList<int> lines = m_known;
    std::sort(lines.begin(), lines.end());
    return lines;
}

QList<int> RehearsalRun::missedLines() const
{
    QList<int> lines = m_missed;
    std::sort(lines.begin(), lines.end());
    return lines;
}

RehearsalRun RehearsalRun::overMissed() const
{
    // An empty list must stop here, because the constructor would read it as no filter and
    // rehearse everything again.
    if (m_missed.isEmpty() || !m_script)
        return RehearsalRun();
    return RehearsalRun(m_script, m_options, missedLines());
}
