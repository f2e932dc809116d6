#pragma once
// The OK and Cancel row of the editor's encoder dialogs. GUI thread.

class QBoxLayout;
class QDialog;
class QPushButton;

namespace editor {

// Adds the row under `layout`'s other rows; Cancel hides the dialog, OK is the caller's to connect.
void AddOkCancel(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel);

} // namespace editor
