#include "speech/script_text.h"

#include <QHash>

namespace {

// Long enough for "FIRST GRAVEDIGGER" or "LADY MACBETH AND ATTENDANTS", short enough that a
// shouted line of verse is no name.
constexpr int maximumNameLength = 40;
constexpr int maximumNameWords = 4;

// A role's name: upper-case letters (of any alphabet) with blanks, dots, apostrophes, dashes
// and digits between them, and no lower-case letter. Returns the name tidied ("MRS. SMITH"),
// or an empty string.
QString nameIn(QStringView text)
{
    text = text.trimmed();
    while (text.endsWith(u'.'))
        text.chop(1);
    if (text.isEmpty() || text.size() > maximumNameLength || !text.front().isUpper())
        return QString();
    int letters = 0;
    int words = 1;
    bool lastWasBlank = false;
    for (QChar c : text) {
        if (c.isLetter()) {
            // Caseless letters (and lower case) cannot be told from ordinary words.
            if (!c.isUpper())
                return QString();
            ++letters;
        } else if (c == u' ' || c == u'\t') {
            if (!lastWasBlank)
                ++words;
        } else if (!c.isDigit() && c != u'.' && c != u'\'' && c != u'\u2019' && c != u'-') {
            return QString();
        }
        lastWasBlank = c == u' ' || c == u'\t';
    }
    if (letters < 1 || words > maximumNameWords)
        return QString();
    return text.toString().simplified();
}

bool isDirection(QStringView text)
{
    text = text.trimmed();
    return text.size() >= 2 && ((text.front() == u'(' && text.back() == u')') ||
                                (text.front() == u'[' && text.back() == u']'));
}

qsizetype leadingBlanks(QStringView text)
{
    qsizetype count = 0;
    while (count < text.size() && text.at(count).isSpace())
        ++count;
    return count;
}

bool hasLetter(QStringView text)
{
    for (QChar c : text) {
        if (c.isLetterOrNumber())
            return true;
    }
    return false;
}

// How many names make a text a script: two roles, and a role that speaks twice; a letter's
// "TO:" and "FROM:" are not enough.
constexpr int minimumRoles = 2;
constexpr int minimumNames = 3;

} // namespace

ScriptText ScriptText::analyse(const QStringList &lines)
{
    ScriptText script;
    script.m_lines.resize(lines.size());

    // First pass: the names, each where it stands, and whether there are enough of them.
    QHash<QString, int> roleIndex;
    QList<int> timesNamed;
    int names = 0;
    const auto roleOf = [&](const QString &name) {
        auto found = roleIndex.constFind(name);
        if (found != roleIndex.constEnd())
            return *found;
        const int index = int(script.m_roles.size());
        roleIndex.insert(name, index);
        script.m_roles.append(name);
        timesNamed.append(0);
        return index;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView text = lines.at(i);
        ScriptLine &line = script.m_lines[i];
        if (text.trimmed().isEmpty())
            continue; // Blank
        line.kind = ScriptLineKind::Speech;
        if (isDirection(text)) {
            line.kind = ScriptLineKind::Direction;
            continue;
        }
        const qsizetype colon = text.indexOf(u':');
        if (colon > 0 && colon <= maximumNameLength &&
            (colon + 1 == text.size() || text.at(colon + 1).isSpace())) {
            if (const QString name = nameIn(text.first(colon)); !name.isEmpty()) {
                line.role = roleOf(name);
                line.speechStart = int(colon + 1);
                ++timesNamed[line.role];
                ++names;
                if (!hasLetter(joined(text, partsOutsideDirections(text, line.speechStart))))
                    line.kind = colon + 1 == text.trimmed().size() ? ScriptLineKind::Name
                                                                   : ScriptLineKind::Direction;
                continue;
            }
        }
        // A name alone counts only above the speech it introduces.
        const bool speechFollows = i + 1 < lines.size() && !lines.at(i + 1).trimmed().isEmpty();
        if (speechFollows) {
            if (const QString name = nameIn(text); !name.isEmpty()) {
                line.kind = ScriptLineKind::Name;
                line.role = roleOf(name);
                ++timesNamed[line.role];
                ++names;
            }
        }
    }

    const bool someRoleTwice =
        std::any_of(timesNamed.begin(), timesNamed.end(), [](int times) { return times >= 2; });
    script.m_isScript =
        script.m_roles.size() >= minimumRoles && names >= minimumNames && someRoleTwice;
    if (!script.m_isScript) {
        // Every line is said as it stands; only lines wholly in parentheses or brackets are
        // kept out, so that a text of stage directions alone has nothing to rehearse.
        script.m_roles.clear();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            ScriptLine &line = script.m_lines[i];
            if (line.kind != ScriptLineKind::Direction && line.kind != ScriptLineKind::Blank)
                line = {ScriptLineKind::Speech, -1, 0};
        }
        return script;
    }

    // Second pass: the lines below a name are that role's until the next name.
    int role = -1;
    for (ScriptLine &line : script.m_lines) {
        if (line.role >= 0)
            role = line.role;
        else if (line.kind == ScriptLineKind::Speech)
            line.role = role;
    }
    return script;
}

QList<ScriptText::Range> ScriptText::spokenRanges(qsizetype index, QStringView text) const
{
    const ScriptLine &line = m_lines.at(index);
    if (line.kind != ScriptLineKind::Speech)
        return {};
    if (!m_isScript) {
        return {{int(leadingBlanks(text)), int(text.trimmed().size())}};
    }
    return partsOutsideDirections(text, line.speechStart);
}

QString ScriptText::spokenText(qsizetype index, QStringView text) const
{
    return joined(text, spokenRanges(index, text));
}

QList<ScriptText::Range> ScriptText::partsOutsideDirections(QStringView line, qsizetype from)
{
    QList<Range> ranges;
    const auto addPart = [&](qsizetype start, qsizetype end) {
        while (start < end && line.at(start).isSpace())
            ++start;
        while (end > start && line.at(end - 1).isSpace())
            --end;
        if (end > start)
            ranges.append({int(start), int(end - start)});
    };
    qsizetype partStart = qBound<qsizetype>(0, from, line.size());
    for (qsizetype i = partStart; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c != u'(' && c != u'[')
            continue;
        addPart(partStart, i);
        const qsizetype close = line.indexOf(c == u'(' ? u')' : u']', i + 1);
        if (close < 0)
            return ranges;
        i = close;
        partStart = close + 1;
    }
    addPart(partStart, line.size());
    return ranges;
}

QString ScriptText::joined(QStringView line, const QList<Range> &ranges)
{
    QString text;
    for (const Range &range : ranges) {
        if (!text.isEmpty())
            text += u' ';
        text += line.sliced(range.start, range.length);
    }
    return text;
}
