#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// What a line of a text is when the text is rehearsed.
enum class ScriptLineKind : quint8 {
    Blank,
    // Words someone says.
    Speech,
    // A role's name alone on its line, above its speech.
    Name,
    // Wholly in parentheses or brackets (or a name followed by nothing but that).
    Direction,
};

struct ScriptLine
{
    ScriptLineKind kind = ScriptLineKind::Blank;
    // Index into roles(); -1 before the first name and in a text that is no script.
    int role = -1;
    // Where the spoken words begin: after "NAME:" on a name-colon line, else 0.
    int speechStart = 0;
    bool operator==(const ScriptLine &) const = default;
};

// A text read as a script: which lines are whose, which are names and stage directions. A
// script has lines that begin with an upper-case name and a colon ("HAMLET: ..."), or names
// alone on their line above the speech; upper case in any alphabet counts. In a text that is
// no script every line is speech of no role, but for those wholly in parentheses or brackets.
class ScriptText
{
public:
    // Range of characters of a line.
    struct Range
    {
        int start = 0;
        int length = 0;
        bool operator==(const Range &) const = default;
    };

    static ScriptText analyse(const QStringList &lines);

    bool isScript() const { return m_isScript; }
    // In the order they first speak.
    const QStringList &roles() const { return m_roles; }
    const QList<ScriptLine> &lines() const { return m_lines; }
    qsizetype lineCount() const { return m_lines.size(); }
    const ScriptLine &line(qsizetype index) const { return m_lines.at(index); }
    bool isSpeech(qsizetype index) const
    {
        return m_lines.at(index).kind == ScriptLineKind::Speech;
    }

    // The parts of line `index` (whose text is given) that are hidden and read aloud: in a
    // script the name and the stage directions in parentheses or brackets are left out (an
    // unclosed one runs to the end of the line); otherwise the whole line. Blanks at either end
    // of each part are trimmed.
    QList<Range> spokenRanges(qsizetype index, QStringView text) const;
    // Those parts joined by blanks.
    QString spokenText(qsizetype index, QStringView text) const;

private:
    static QList<Range> partsOutsideDirections(QStringView text, qsizetype from);
    static QString joined(QStringView text, const QList<Range> &ranges);

    bool m_isScript = false;
    QStringList m_roles;
    QList<ScriptLine> m_lines;
};
