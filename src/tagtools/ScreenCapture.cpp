#include "tagtools/ScreenCapture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace tagtools {

ScreenCapture::ScreenCapture(QWidget* owner, EditorCall showEditor)
    : QObject(owner), m_owner(owner), m_showEditor(std::move(showEditor))
{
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
    if (m_showEditor)
        m_showEditor(m_owner);
}

} // namespace tagtools
