#pragma once
// Answers the player's skinned message boxes as they open, for tests of code that shows them modally, and
// closes the tool tips that a first run shows.

#include "player/dialogs/frmMessage.h"
#include "player/dialogs/frmToolTips.h"
#include "player/skin/SkinImage.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <utility>

// Answers message boxes as they open, in order ("imgOK" or "btnCancel"); records their captions and texts.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(QStringList answers) : m_answers(std::move(answers))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            // A first run ends with the tool tips, which close with Done.
            if (auto* tips = qobject_cast<player::frmToolTips*>(QApplication::activeModalWidget())) {
                QTest::mouseClick(tips->btnDone, Qt::LeftButton);
                return;
            }
            auto* box = qobject_cast<player::frmMessage*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            captions << box->lblCaption->text();
            texts << box->lblMessage->text();
            const QString button = m_answers.isEmpty() ? QStringLiteral("imgOK") : m_answers.takeFirst();
            QTest::mouseClick(box->findChild<player::SkinImage*>(button), Qt::LeftButton);
        });
        m_poll.start(5);
    }
    QStringList captions;
    QStringList texts;

private:
    QStringList m_answers;
    QTimer m_poll;
};
