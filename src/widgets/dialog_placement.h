#pragma once

class QWidget;

namespace DialogPlacement {
// Moves the dialog to the middle of `anchor` (by default its parent's window), or of the
// primary screen when it has neither.
void centreOn(QWidget *dialog, QWidget *anchor);
} // namespace DialogPlacement
