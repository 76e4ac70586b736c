#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// Asks where to save the practice view as an HTML file: only "*.htm" files are offered, a
// name typed without an extension gets ".htm", replacing a file is asked first, and the name
// chosen last is offered again next time.
class ExportFileDialog final
{
public:
    // The chosen path, or an empty string when the user cancelled.
    QString askPath(QWidget *parent);
    QString lastPath() const { return m_lastPath; }

    static void configure(QFileDialog &dialog);

private:
    QString m_lastPath;
};
