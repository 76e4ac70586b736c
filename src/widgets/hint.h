#pragma once

#include <QString>

class QWidget;

// The program's own hint texts. They are kept apart from Qt's tool tips, which stay off: the
// hint bubble reads them for the control under the resting pointer.
namespace Hint {

// The dynamic property that carries a control's hint.
inline constexpr char propertyName[] = "versaloHint";

void set(QWidget *widget, const QString &text);
// The hint of the widget itself, or of its nearest ancestor that has one; empty if none has.
QString of(const QWidget *widget);

} // namespace Hint
