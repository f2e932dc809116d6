#include "tagtools/ScreenCapture.h"

#include "app/SharedState.h"
#include "player/ToolHooks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace tagtools {

ScreenCapture::ScreenCapture(QWidget* owner) : QObject(owner), m_owner(owner)
{
    ShowEditor = [](QWidget* over) {
        if (player::ShowImageEditor)
            player::ShowImageEditor(over);
    };
    tmrImage = new QTimer(owner);
    tmrImage->setObjectName(QStringLiteral("tmrImage"));
    tmrImage->setSingleShot(true);
    tmrImage->setInterval(500);
    connect(tmrImage, &QTimer::timeout, this, &ScreenCapture::tmrImage_Timer);
}

void ScreenCapture::Capture()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // The whole screen, as the Print Screen key would give it.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QPixmap shot = screen->grabWindow(0);
        if (!shot.isNull())
            clipboard->setPixmap(shot);
    }
    tmrImage->start();
}

void ScreenCapture::tmrImage_Timer()
{
    tmrImage->stop();
    app::EditorPasteImage = -1;
    if (ShowEditor)
        ShowEditor(m_owner);
    app::EditorPasteImage = 0;
}

} // namespace tagtools
