/*
 * Builds the browser's fixed messages as plain values, translating the texts at each call, so a
 * message asked for after a translator is installed comes out in the new language.
 */
#include "dialogs/dialog_message.h"

#include <QCoreApplication>

// The texts keep their original spelling: users and tests know them this way.
DialogMessage DialogMessage::accessibleFromMainScreenOnly()
{
    return {QCoreApplication::translate("DialogMessage", "Accesible from main screen only"),
            QCoreApplication::translate("DialogMessage", "Ok"),
            {}};
}

DialogMessage DialogMessage::noTextsInList()
{
    return {QCoreApplication::translate("DialogMessage", "There are no texts in the list."),
            QCoreApplication::translate("DialogMessage", "Ok"),
            {}};
}

DialogMessage DialogMessage::selectSomethingFirst()
{
    return {QCoreApplication::translate("DialogMessage", "Please select something first !"),
            QCoreApplication::translate("DialogMessage", "Ok"),
            {}};
}

// Fills both captions, so MessageDialog shows two buttons; an empty second caption, as in the
// messages above, makes MessageDialog::prepare hide the second one.
DialogMessage DialogMessage::deleteSelectedItems()
{
    return {QCoreApplication::translate("DialogMessage", "Delete selected items?"),
            QCoreApplication::translate("DialogMessage", "Yes"),
            QCoreApplication::translate("DialogMessage", "Cancel")};
}
