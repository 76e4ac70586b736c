#pragma once

#include <QByteArray>
#include <QStringList>

class PracticeSession;
struct HtmlStyle;

// Writes the practice view as it stands as an HTML 3.2 document, the way the view shows it:
// covered runs as grey blocks, digits in their keyword colour.
namespace HtmlWriter {

// The document's bytes: UTF-16 little-endian with a byte-order mark, CR LF line ends.
// `paragraphs` are the lines of the view's text in order, the blank first line included; the
// character 3 switches the cover highlight on and off.
QByteArray document(const QStringList &paragraphs, const HtmlStyle &style);
// The session's text as the view shows it, in the session's font and colours.
QByteArray document(const PracticeSession &session);

// Writes the bytes to `path` in one go, replacing the file only when everything was written.
// On failure returns false and, when asked, tells why in `errorMessage`.
bool save(const QString &path, const QByteArray &bytes, QString *errorMessage = nullptr);

} // namespace HtmlWriter
