#pragma once

#include <QString>

// One message of the message dialog: its text and the captions of its one or two buttons
// (an empty second caption means a single button).
struct DialogMessage
{
    QString text;
    QString firstCaption;
    QString secondCaption;

    // The program's own messages, all raised by the collection browser.
    static DialogMessage
    accessibleFromMainScreenOnly();              // the browser asked for with the editor open
    static DialogMessage noTextsInList();        // the browser asked for, collection empty
    static DialogMessage selectSomethingFirst(); // Delete selected with nothing selected
    static DialogMessage deleteSelectedItems();  // the question before deleting; 1 = Yes
};
