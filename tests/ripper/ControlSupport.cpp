/*
 * Sets up a control that sees only the disc image, picks the image's drive by its cue path and
 * runs a rip to its end. The rip reports through signals, so RipAndWait turns them into one string
 * inside a local event loop.
 */
#include "ControlSupport.h"

#include "ripper/CDAccessImage.h"

#include <QEventLoop>
#include <QTimer>

namespace ripper_test {

quillon::AccessCandidates ImageOnly()
{
    return [](bool) {
        std::vector<std::unique_ptr<quillon::ICDAccess>> list;
        list.push_back(std::make_unique<quillon::CDAccessImage>());
        return list;
    };
}

bool UseImage(quillon::cQuillon& control, const QString& cue)
{
    control.setAccessCandidates(ImageOnly());
    if (control.Init() != 0)
        return false;
    const QStringList devices = control.GetDevices();
    for (int i = 0; i < devices.size(); ++i) {
        // The separator belongs to the match, so a path that merely begins like another is not
        // taken for it.
        if (devices[i].startsWith(cue + QStringLiteral(": "))) {
            control.setDeviceIndex(i);
            return true;
        }
    }
    return false;
}

QString RipAndWait(quillon::cQuillon& control)
{
    QString end;
    QEventLoop loop;
    auto finish = [&](const QString& what) {
        end = what;
        loop.quit();
    };
    // Connected before Rip starts, so an early event is still recorded.
    const QMetaObject::Connection done = QObject::connect(&control, &quillon::cQuillon::Done, [&] { finish(QStringLiteral("Done")); });
    const QMetaObject::Connection stopped = QObject::connect(&control, &quillon::cQuillon::Stoped, [&] { finish(QStringLiteral("Stoped")); });
    const QMetaObject::Connection error = QObject::connect(&control, &quillon::cQuillon::Error, [&](int n, const QString& text) {
        finish(QStringLiteral("Error %1 %2").arg(n).arg(text));
    });
    control.Rip();
    // After a minute without an event the result is an empty string.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    // The handlers refer to locals of this function, and the control outlives them.
    for (const QMetaObject::Connection& c : {done, stopped, error})
        QObject::disconnect(c);
    return end;
}

} // namespace ripper_test
