/*
 * Turns practice lines into an HTML document, encodes it as UTF-16 and hands the bytes to DataFile
 * for saving. The session overload of document() gathers the look into an HtmlStyle; the other one
 * lets DocumentBuilder write the markup into one string and then converts it to bytes. While
 * writing, the builder carries two states from character to character and across paragraphs:
 * whether highlighting is on, and which colour element is open.
 */
#include "export/html_writer.h"

#include "export/html_style.h"
#include "practice/format_marks.h"
#include "practice/practice_session.h"
#include "settings/stored_color.h"
#include "storage/data_file.h"
#include "storage/grapheme_clusters.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

using FormatMarks::coverMark;
// HTML folds a tab into ordinary white space, so a tab is written as this many non-breaking
// blanks, whatever column it starts in.
constexpr int tabBlanks = 8;

// HTML 4 names of U+00A1 to U+00FF; U+00AD (soft hyphen) stays a plain character.
constexpr std::array<const char *, 95> latin1Entities = {
    "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
    "ordf",   "laquo",  "not",    nullptr,  "reg",    "macr",   "deg",    "plusmn", "sup2",
    "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",
    "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",
    "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute",
    "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",
    "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave",
    "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",    "ntilde",
    "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave", "uacute",
    "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// Takes ASCII digits only, unlike QChar::isDigit(), which also accepts those of other scripts.
bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// QColor::name() gives lower case, so "#00ff7f" becomes "#00FF7F"; the alpha value is left out.
QString hexColor(const QColor &color)
{
    return u'#' + color.name(QColor::HexRgb).mid(1).toUpper();
}

// The colours that apply to one written character; an element is open for exactly one of them.
enum class Run { Plain, Highlight, Digit, HighlightedDigit };

// Serves for one document: build() does not reset the output or the colour state. The style is
// held by reference and must outlive the builder.
class DocumentBuilder
{
public:
    explicit DocumentBuilder(const HtmlStyle &style)
        : m_style(style)
    {}

    QString build(const QStringList &paragraphs)
    {
        const QString text = hexColor(m_style.textColor);
        line(u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">"_s);
        line(u"<HTML>"_s);
        line(u"<HEAD>"_s);
        line(u"<TITLE>Versalo view</TITLe>"_s);
        line(u"</HEAD>"_s);
        line(u"<BODY BGCOLOR="_s % hexColor(m_style.backgroundColor) % u" TEXT="_s % text % u'>');
        line(u"<BASEFONT  FACE=\""_s % m_style.fontFace % u"\" STYLE=\"color: "_s % text %
             u"; font-size: "_s % QString::number(m_style.fontSizePoints) % u"pt\">"_s);
        line(u"<DIV ALIGN=LEFT>"_s);
        // Neither the highlight nor the open element is reset between paragraphs, so a highlight
        // begun in one line runs on until the next cover mark, even several lines later.
        for (const QString &paragraph : paragraphs) {
            writeParagraph(paragraph);
            m_out += u"<BR>"_s;
            line({});
        }
        // Closes the element the last character left open; with none open, an empty line is
        // written in its place.
        line(m_open == Run::Plain ? QString() : u"</FONT>"_s);
        line(u"</DIV>"_s);
        line(u"</BODY>"_s);
        line(u"</HTML>"_s);
        return m_out;
    }

private:
    void line(const QString &content)
    {
        m_out += content;
        m_out += u"\r\n"_s;
    }

    // Character by character, where a character is what the reader sees as one: its colours
    // are those of its first code unit, so that no element ever cuts into it (a digit keeps
    // the keycap mark that follows it).
    void writeParagraph(const QString &paragraph)
    {
        const qsizetype n = paragraph.size();
        GraphemeClusters::find(paragraph, m_bounds);
        // Neighbouring boundaries enclose one visible character; with fewer than two boundaries
        // nothing is written.
        for (qsizetype k = 0; k + 1 < m_bounds.size(); ++k) {
            const qsizetype start = m_bounds[k];
            const char16_t first = paragraph.at(start).unicode();
            // The mark itself is not written, and the element changes only when the next character
            // is. Two marks with nothing between them therefore leave no empty element behind.
            if (first == coverMark) {
                m_highlight = !m_highlight;
                continue;
            }
            if (FormatMarks::isSwitch(first))
                continue;
            switchTo(runFor(first));
            // The unit after the current one is passed along for runs of blanks; 0 stands for the
            // end of the paragraph, so a blank there is written as a plain one.
            for (qsizetype i = start; i < m_bounds[k + 1]; ++i)
                writeCharacter(paragraph.at(i).unicode(),
                               i + 1 < n ? paragraph.at(i + 1).unicode() : char16_t(0));
        }
    }

    // A digit keeps its own text colour inside a highlight and takes just the background from it.
    Run runFor(char16_t c) const
    {
        if (isDigit(c))
            return m_highlight ? Run::HighlightedDigit : Run::Digit;
        return m_highlight ? Run::Highlight : Run::Plain;
    }

    // Elements are never nested: a change of colours closes the open one first.
    void switchTo(Run run)
    {
        // Neighbours with the same colours share an element: in "ab12" without highlight, "ab"
        // stands bare and "12" gets one element, not two.
        if (run == m_open)
            return;
        if (m_open != Run::Plain)
            m_out += u"</FONT>"_s;
        m_open = run;
        const QString highlightBackground =
            u"background-color: "_s % hexColor(m_style.highlightBackgroundColor);
        switch (run) {
        // Plain text has no element of its own; it takes the document-wide colours that build()
        // writes at the top.
        case Run::Plain:
            break;
        case Run::Highlight:
            m_out += u"<FONT STYLE=\"color: "_s % hexColor(m_style.highlightTextColor) % u"; "_s %
                     highlightBackground % u"\">"_s;
            break;
        case Run::Digit:
            m_out += u"<FONT STYLE=\"color: "_s % hexColor(m_style.digitColor) % u"\">"_s;
            break;
        case Run::HighlightedDigit:
            m_out += u"<FONT STYLE=\"color: "_s % hexColor(m_style.digitColor) % u"; "_s %
                     highlightBackground % u"\">"_s;
            break;
        }
    }

    void writeCharacter(char16_t c, char16_t next)
    {
        switch (c) {
        case u'<':
            m_out += u"&lt;"_s;
            return;
        case u'>':
            m_out += u"&gt;"_s;
            return;
        case u'&':
            m_out += u"&amp;"_s;
            return;
        case u'"':
            m_out += u"&quot;"_s;
            return;
        case u'\t':
            for (int k = 0; k < tabBlanks; ++k)
                m_out += u"&nbsp;"_s;
            return;
        // Browsers fold a run of blanks into one, so three blanks go out as two non-breaking ones
        // and a plain one.
        case u' ':
            // Only the last blank of a run stays breakable.
            m_out += next == u' ' ? u"&nbsp;"_s : u" "_s;
            return;
        default:
            break;
        }
        // The table starts at U+00A1: for U+00E9 the index is 0xE9 - 0xA1 = 72, "eacute". The
        // range test must come first to keep the index within the 95 entries, and the null entry
        // at index 12 lets U+00AD fall through.
        if (c >= 0xA1 && c <= 0xFF && latin1Entities[c - 0xA1]) {
            m_out += u'&' % QLatin1StringView(latin1Entities[c - 0xA1]) % u';';
            return;
        }
        // Everything else, code units above U+00FF included, goes out as it is.
        m_out += QChar(c);
    }

    const HtmlStyle &m_style;
    QString m_out;
    bool m_highlight = false;
    // Changes in switchTo() together with the tags written there; build() reads it at the end to
    // close what is still open.
    Run m_open = Run::Plain;
    GraphemeClusters::Boundaries m_bounds;
};

} // namespace

namespace HtmlWriter {

QByteArray document(const QStringList &paragraphs, const HtmlStyle &style)
{
    const QString text = DocumentBuilder(style).build(paragraphs);
    // Code unit by code unit, so that even a lone surrogate survives unchanged.
    QByteArray bytes;
    // Two bytes for the byte order mark and two for each code unit: a text of 3 units takes 8
    // bytes.
    bytes.reserve(2 + 2 * text.size());
    // FF FE is the byte order mark of little-endian UTF-16, so the loop below must write the low
    // byte first: U+0141 becomes 41 01.
    bytes.append('\xFF');
    bytes.append('\xFE');
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        bytes.append(char(unit & 0xFF));
        bytes.append(char(unit >> 8));
    }
    return bytes;
}

QByteArray document(const PracticeSession &session)
{
    // Highlight and digit colours are not set here and keep the defaults of HtmlStyle.
    HtmlStyle style;
    const QFont font = session.font();
    style.fontFace = font.family();
    // Taken from the session because QFont::pointSize() would give -1 for a font sized in pixels.
    style.fontSizePoints = session.fontSize();
    style.bold = font.bold();
    style.italic = font.italic();
    style.textColor = StoredColor::toColor(session.fontColor());
    style.backgroundColor = StoredColor::toColor(session.backgroundColor());
    return document(session.linesToShow(), style);
}

// errorMessage may be null and is left untouched on success, so the return value is what tells the
// outcome.
bool save(const QString &path, const QByteArray &bytes, QString *errorMessage)
{
    const FileResult result = DataFile::save(path, bytes);
    if (!result.ok() && errorMessage)
        *errorMessage = result.message();
    return result.ok();
}

} // namespace HtmlWriter
