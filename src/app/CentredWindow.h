#pragma once
// Windows that open centred on their owner or on the screen, at every opening. GUI thread only.
//
// Qt centres a dialog by placing its frame, which a window manager makes known only once the window has been
// mapped: the first opening and the later ones differ by the title bar, and a dialog the program has placed
// once keeps that place. So the place is set on every show, through the client area.

class QWidget;

namespace app {

enum class CentreOn {
    Owner,  // the nearest shown window above it (its parent's window, or that one's parent...), else the screen
    Screen, // the available area of the owner's screen, or of its own screen when it has no owner
};

// Installs the placement on `window` (call once, in its constructor): each time it is shown, its client
// area is centred on `where` and kept on the screen's available area; while it stays where it was put, a
// change of its size by its code or layout (lists filled as it opens) keeps it centred. A window shown
// maximised, full screen or minimised keeps its state and place; a restore from the task bar does not move it.
void CentreWhenShown(QWidget* window, CentreOn where = CentreOn::Owner);

} // namespace app
