#pragma once
// The screen capture of the web window and the lyrics editor: the clipboard is emptied, a picture of the
// whole desktop (every monitor) goes on it, and 500 ms later (the owner's one-shot timer `tmrImage`) the
// cover image editor opens modally and pastes it. On Wayland, where no program may read the screen, the
// picture comes from the desktop portal and the timer starts once it answered; when no portal answers the
// user is told so and the editor opens with an empty clipboard. Nothing comes back to the owner. GUI thread.

#include <QDBusConnection>
#include <QImage>
#include <QObject>

#include <functional>

class QTimer;
class QWidget;

namespace tagtools {

// Every monitor of the desktop in one picture, each at its place; null when the platform gives none.
QImage GrabDesktop();

class ScreenCapture : public QObject {
    Q_OBJECT
public:
    explicit ScreenCapture(QWidget* owner);

    // Empties the clipboard, puts the desktop on it and starts tmrImage.
    void Capture();

    QTimer* tmrImage = nullptr;
    // Shows the cover image editor modally over `owner`; the program's image editor unless a test sets it.
    // EditorPasteImage is -1 while it runs.
    std::function<void(QWidget* owner)> ShowEditor;
    // Tells the user that no screenshot could be had; a message box unless a test sets it.
    std::function<void(QWidget* owner, const QString& text)> ShowNotice;
    // Ask the desktop portal on this bus instead of reading the screen (set on Wayland).
    bool UsePortal = false;
    QDBusConnection Bus = QDBusConnection::sessionBus();

private:
    void tmrImage_Timer();
    void PortalAnswered(const QImage& picture, bool answered);

    QWidget* m_owner;
    bool m_waiting = false;
};

} // namespace tagtools
