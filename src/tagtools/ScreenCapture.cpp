/*
 * Takes a picture of the desktop, puts it on the clipboard and opens the image editor through a
 * one-shot timer. Capture either grabs the screens itself or hands the work to a PortalScreenshot,
 * whose answer arrives in PortalAnswered. Both ways start tmrImage at the end, and the editor
 * opens from its handler even when no picture was had.
 */
#include "tagtools/ScreenCapture.h"

#include "app/SharedState.h"
#include "player/tools/ToolHooks.h"
#include "tagtools/PortalScreenshot.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace tagtools {

QImage GrabDesktop()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return {};
    const QRect desktop = primary->virtualGeometry();
    // The canvas takes the primary screen's ratio: a 1920 x 1080 desktop at ratio 2 gives 3840 x
    // 2160 pixels, still painted in desktop coordinates.
    const qreal ratio = primary->devicePixelRatio();
    QImage picture(desktop.size() * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::black); // where no monitor shows, as the Print Screen key leaves it
    QPainter painter(&picture);
    bool any = false;
    for (QScreen* screen : primary->virtualSiblings()) {
        const QPixmap shot = screen->grabWindow(0);
        if (shot.isNull())
            continue;
        // Screen positions may be negative. With the desktop starting at x -1920, the screen at x
        // 0 is drawn at x 1920. The target size scales shots of another pixel ratio to fit.
        painter.drawPixmap(QRect(screen->geometry().topLeft() - desktop.topLeft(), screen->geometry().size()), shot);
        any = true;
    }
    return any ? picture : QImage();
}

ScreenCapture::ScreenCapture(QWidget* owner)
    : QObject(owner), UsePortal(QGuiApplication::platformName().startsWith(QLatin1String("wayland"))), m_owner(owner)
{
    ShowEditor = [](QWidget* over) {
        if (player::ShowImageEditor)
            player::ShowImageEditor(over);
    };
    ShowNotice = [](QWidget* over, const QString& text) {
        QMessageBox::information(over, QGuiApplication::applicationDisplayName(), text);
    };
    tmrImage = new QTimer(owner);
    tmrImage->setObjectName(QStringLiteral("tmrImage"));
    tmrImage->setSingleShot(true);
    tmrImage->setInterval(500);
    connect(tmrImage, &QTimer::timeout, this, &ScreenCapture::tmrImage_Timer);
}

void ScreenCapture::Capture()
{
    if (m_waiting) // the portal has not answered the last press yet
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Emptied first, so a failed capture cannot leave an older picture for the editor to paste.
    clipboard->clear();
    if (UsePortal) {
        m_waiting = true;
        auto* request = new PortalScreenshot(Bus, this);
        connect(request, &PortalScreenshot::Finished, this, [this, request](const QImage& picture, bool answered) {
            request->deleteLater();
            PortalAnswered(picture, answered);
        });
        request->Request();
        return;
    }
    // The whole desktop, as the Print Screen key would give it.
    const QImage shot = GrabDesktop();
    if (!shot.isNull())
        clipboard->setImage(shot);
    tmrImage->start();
}

// A request the user declined brings neither picture nor notice; the editor then opens on an empty
// clipboard.
void ScreenCapture::PortalAnswered(const QImage& picture, bool answered)
{
    m_waiting = false;
    if (!picture.isNull())
        QGuiApplication::clipboard()->setImage(picture);
    else if (!answered && ShowNotice)
        ShowNotice(m_owner, QStringLiteral("No screenshot service answered, so the screen could not be captured."));
    tmrImage->start();
}

void ScreenCapture::tmrImage_Timer()
{
    tmrImage->stop();
    // The mark must cover the whole modal run of ShowEditor, so it is reset after that call
    // returns.
    app::EditorPasteImage = -1;
    if (ShowEditor)
        ShowEditor(m_owner);
    app::EditorPasteImage = 0;
}

} // namespace tagtools
