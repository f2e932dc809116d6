#pragma once
// The screen capture of the web window and the lyrics editor: the clipboard is emptied, a picture of the
// whole screen goes on it, and 500 ms later (the owner's one-shot timer `tmrImage`) the cover image editor
// opens modally and pastes it. Where the platform gives no picture of the screen (Wayland), the editor
// opens with an empty clipboard. Nothing comes back to the owner. GUI thread.

#include <QObject>

#include <functional>

class QTimer;
class QWidget;

namespace tagtools {

class ScreenCapture : public QObject {
    Q_OBJECT
public:
    explicit ScreenCapture(QWidget* owner);

    // Empties the clipboard, puts the screen on it and starts tmrImage.
    void Capture();

    QTimer* tmrImage = nullptr;
    // Shows the cover image editor modally over `owner`; the program's image editor unless a test sets it.
    // EditorPasteImage is -1 while it runs.
    std::function<void(QWidget* owner)> ShowEditor;

private:
    void tmrImage_Timer();

    QWidget* m_owner;
};

} // namespace tagtools
