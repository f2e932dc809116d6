#pragma once
// Test helper: drives the player's modal windows as they open. Each newly opened modal window gets the next
// queued action; without one, a message box is answered OK and any other dialog is accepted. The windows
// seen are recorded by design name, message boxes as "frmMessage:<caption>".

#include "player/dialogs/frmMessage.h"
#include "player/skin/SkinImage.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>

class ModalDriver : public QObject {
public:
    using Action = std::function<void(QWidget*)>;

    explicit ModalDriver(QList<Action> actions = {}) : m_actions(std::move(actions))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window || !window->isVisible() || window->property("driven").toBool())
                return;
            window->setProperty("driven", true);
            auto* box = qobject_cast<player::frmMessage*>(window);
            seen << (box ? QStringLiteral("frmMessage:") + box->lblCaption->text() : window->objectName());
            if (!m_actions.isEmpty())
                m_actions.takeFirst()(window);
            else if (box)
                QTest::mouseClick(box->imgOK, Qt::LeftButton);
            else if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->accept();
        });
        m_poll.start(5);
    }

    QStringList seen;

private:
    QList<Action> m_actions;
    QTimer m_poll;
};

// Clicks the picture button of that name in the window.
inline void ClickButton(QWidget* window, const char* name)
{
    QTest::mouseClick(window->findChild<player::SkinImage*>(QLatin1String(name)), Qt::LeftButton);
}
