#pragma once
// How the pickers reach the user through windows that other subsystems own: the program's message box
// and the protected-file notice. The program's wiring installs both at start (wiring/ProgramWiring.h); until
// then both do nothing, so the pickers never stop on a box nobody can answer (tests, early start-up).
// GUI thread only.

#include "app/Hook.h"

#include <QString>

class QWidget;

namespace filepick {

enum class MessageIcon { None, Information, Exclamation };

// Shows a modal message with an OK button; an empty title means the program's own title.
extern app::Hook<void(QWidget* parent, const QString& text, const QString& title, MessageIcon icon)> ShowPickerMessage;

// Shows the protected-file notice window (frmAdd) modally.
extern app::Hook<void(QWidget* parent)> ShowProtectedNotice;

} // namespace filepick
