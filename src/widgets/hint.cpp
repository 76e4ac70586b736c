#include "widgets/hint.h"

#include <QVariant>
#include <QWidget>

namespace Hint {

void set(QWidget *widget, const QString &text)
{
    widget->setProperty(propertyName, text);
    // What a tool tip would tell assistive tools; the pictures have no other words.
    widget->setAccessibleDescription(text);
}

QString of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(propertyName);
        if (value.isValid() && !value.toString().isEmpty())
            return value.toString();
    }
    return {};
}

} // namespace Hint
