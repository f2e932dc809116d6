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
    // Shows the cover image editor modally over `owner`, telling it to paste the clipboard.
    using EditorCall = std::function<void(QWidget* owner)>;

    ScreenCapture(QWidget* owner, EditorCall showEditor);

    // False while no image editor can be shown: the owner's capture button stays disabled.
    bool Available() const { return static_cast<bool>(m_showEditor); }
    // Empties the clipboard, puts the screen on it and starts tmrImage.
    void Capture();

    QTimer* tmrImage = nullptr;

private:
    void tmrImage_Timer();

    QWidget* m_owner;
    EditorCall m_showEditor;
};

} // namespace tagtools
