#pragma once

#include <QStringList>
#include <QStringView>

class QFont;
class QTextLayout;

// Lays a text out the way the practice view wraps it and reads the wrapped lines back. The rules
// live here once: where a paragraph ends and how the line breaker cuts one; the quick layout
// (ParallelLayout) is built from the same pieces.
class DisplayLayout
{
public:
    DisplayLayout() = delete;

    // CR LF and LF end a line. Line 0 is the blank line the view puts in front of the text;
    // a final empty line (text ending in a line break) is left out. The width is the usable
    // one, margins already taken off. Every paragraph goes through the line breaker.
    static QStringList wrapDisplayLines(const QString &text, const QFont &font, qreal width);

    // Calls visit(QStringView) with each paragraph of the text, without its line break.
    template<typename Visit> static void forEachParagraph(QStringView text, Visit visit)
    {
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'\n') {
                qsizetype end = i;
                if (end > start && text[end - 1] == u'\r')
                    --end;
                visit(text.sliced(start, end - start));
                start = i + 1;
            }
        }
        // A final empty line is not a display line.
        if (start < text.size())
            visit(text.sliced(start));
    }

    // A text layout that wraps as the view does, in the font given.
    static void setUpLineBreaker(QTextLayout &layout, const QFont &font);
    // Appends the lines the line breaker cuts one paragraph into; an empty paragraph is one
    // empty line.
    static void wrapParagraph(QTextLayout &layout, QStringView paragraph, qreal width,
                              QStringList &lines);
};
