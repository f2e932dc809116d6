/*
 * Drives the message box with mouse and key events and checks what it shows and the answer it
 * leaves in the global MessageAnswer. Message() blocks in a modal loop until a button is clicked,
 * so a test that calls it first arms whenBoxOpens, whose timer then fires inside that loop and
 * plays the user. Without an armed click the call would not return.
 */
#include "player/dialogs/frmMessage.h"

#include "app/Twips.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace player;

namespace {

// Gives null both when no modal window is open and when the one in front is of another type.
frmMessage* openBox()
{
    return qobject_cast<frmMessage*>(QApplication::activeModalWidget());
}

// Runs `act` on the message box as soon as one is open, or one showing `text` when given (polled from
// the event loop that the box's own modal loop runs).
void whenBoxOpens(std::function<void(frmMessage*)> act, const QString& text = QString())
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act, text] {
        frmMessage* box = openBox();
        if (box && box->isVisible() && (text.isEmpty() || box->lblMessage->text() == text)) {
            // The poll is stopped before act runs, because act may run an event loop in which
            // another tick would act a second time. The timer is deleted later, since this code
            // runs inside its own signal.
            poll->deleteLater();
            poll->stop();
            act(box);
        }
    });
    poll->start(5);
}

void click(SkinImage* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// Style 2 adds two buttons to those of style 1, and the unlisted styles 7 and -1 look like style
// 1. OK stands at 1395 twips (93 pixels) without Cancel and moves left to 345 (23 pixels) to make
// room for it.
TEST(frmMessage, StylesShowTheirButtons)
{
    const struct {
        int style;
        bool ok, cancel, addSel, toEnd, help;
        int okLeft;
    } cases[] = {
        {0, true, false, false, false, false, 1395}, {1, true, true, false, false, false, 345},
        {2, true, true, true, true, false, 345},     {3, true, false, false, false, true, 1395},
        {7, true, true, false, false, false, 345},   {-1, true, true, false, false, false, 345},
    };
    for (const auto& c : cases) {
        frmMessage box;
        box.ShowMessage(QStringLiteral("Caption %1").arg(c.style), QStringLiteral("Text"), c.style);
        SCOPED_TRACE(c.style);
        // isHidden() tells whether the button itself was hidden, whatever the state of the box
        // around it.
        EXPECT_EQ(!box.imgOK->isHidden(), c.ok);
        EXPECT_EQ(!box.btnCancel->isHidden(), c.cancel);
        EXPECT_EQ(!box.cmdAddSel->isHidden(), c.addSel);
        EXPECT_EQ(!box.cmdToEnd->isHidden(), c.toEnd);
        EXPECT_EQ(!box.imgDeckHelp->isHidden(), c.help);
        EXPECT_EQ(box.imgOK->x(), app::Px(c.okLeft));
        EXPECT_EQ(box.lblCaption->text(), QStringLiteral("Caption %1").arg(c.style));
        EXPECT_EQ(box.size(), QSize(app::Px(4230), app::Px(2025)));
    }
}

TEST(frmMessage, AnswersOfEachButton)
{
    const struct {
        int style;
        const char* button;
        int answer;
    } cases[] = {{0, "imgOK", 0}, {1, "imgOK", 0}, {1, "btnCancel", 1}, {2, "cmdAddSel", 1}, {2, "cmdToEnd", 0}};
    for (const auto& c : cases) {
        // No button answers 5, so a box that closes without setting an answer is caught.
        MessageAnswer = 5;
        // The row can be captured by reference because Message() returns only after the click has
        // been made.
        whenBoxOpens([&c](frmMessage* box) { click(box->findChild<SkinImage*>(QLatin1String(c.button))); });
        Message(QStringLiteral("Play"), QStringLiteral("Question"), c.style);
        EXPECT_EQ(MessageAnswer, c.answer) << c.button;
        EXPECT_EQ(openBox(), nullptr);
    }
}

TEST(frmMessage, OkPressedAndReleasedElsewhereStillAnswersOk)
{
    // Starts at Cancel's answer, so the 0 checked below must come from this OK.
    MessageAnswer = 1;
    whenBoxOpens([](frmMessage* box) {
        QTest::mousePress(box->imgOK, Qt::LeftButton);
        EXPECT_EQ(box->imgOK->Picture(), box->imgOKDown->Picture());
        // The release lands far outside the button; the pressed button still gets it.
        QTest::mouseRelease(box->imgOK, Qt::LeftButton, {}, QPoint(-200, -200));
    });
    Message(QStringLiteral("Play"), QStringLiteral("Question"), 1);
    EXPECT_EQ(MessageAnswer, 0);
}

TEST(frmMessage, TheCloseBoxDoesNotAnswer)
{
    MessageAnswer = 3;
    whenBoxOpens([](frmMessage* box) {
        // The close request has to be refused, leaving the box open. The click on Cancel is then
        // needed to let Message() return.
        box->close();
        EXPECT_TRUE(box->isVisible()) << "only the buttons close the box";
        click(box->btnCancel);
    });
    Message(QStringLiteral("Play"), QStringLiteral("Question"), 1);
    EXPECT_EQ(MessageAnswer, 1);
}

TEST(frmMessage, NoKeyAnswersTheBox)
{
    // One key must never confirm a question such as "Clear Play List?": only a click on a button answers.
    for (int style : {0, 1, 2, 3}) {
        MessageAnswer = 5;
        whenBoxOpens([style](frmMessage* box) {
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space, Qt::Key_Tab})
                QTest::keyClick(box, key);
            EXPECT_TRUE(box->isVisible()) << style;
            EXPECT_EQ(MessageAnswer, 5) << style;
            // The keys above go to the box itself. With no child able to take the focus, Space or
            // Return cannot reach a button by way of the focus either.
            for (QWidget* child : box->findChildren<QWidget*>())
                EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->objectName().toStdString();
            // Both of these buttons answer 0, so one expected value serves all four styles.
            click(style == 2 ? box->cmdToEnd : box->imgOK);
        });
        Message(QStringLiteral("Play List"), QStringLiteral("Clear Play List?"), style);
        EXPECT_EQ(MessageAnswer, 0) << style;
        EXPECT_EQ(openBox(), nullptr);
    }
}

// The first box hides Cancel and has OK in the middle. Anything of that carried over would show in
// the second, which needs Cancel visible and OK at 345.
TEST(frmMessage, TwoBoxesInARowStartFromTheDesignState)
{
    whenBoxOpens([](frmMessage* box) {
        EXPECT_TRUE(box->btnCancel->isHidden());
        click(box->imgOK);
    });
    Message(QStringLiteral("Notice"), QStringLiteral("First"), 0);
    whenBoxOpens([](frmMessage* box) {
        EXPECT_FALSE(box->btnCancel->isHidden());
        EXPECT_EQ(box->imgOK->x(), app::Px(345));
        EXPECT_EQ(box->lblMessage->text(), QStringLiteral("Second"));
        click(box->btnCancel);
    });
    Message(QStringLiteral("Question"), QStringLiteral("Second"), 1);
    EXPECT_EQ(MessageAnswer, 1);
}

// The second request comes from a timer inside the first box's loop, so its Message() call is
// nested in the first one and must return before it. The first caller reads MessageAnswer last and
// still has to find its own 0, not the 1 set in between.
TEST(frmMessage, ABoxRequestedWhileOneIsOpenWaitsAndEachCallerKeepsItsAnswer)
{
    int secondAnswer = -1;
    QStringList shown;
    whenBoxOpens([&](frmMessage* first) {
        shown << first->lblMessage->text();
        // A timer asks a second question while the first box is open.
        QTimer::singleShot(0, [&, first] {
            // The wait is limited to the text "Second", since the first box is still open when it
            // is armed and would otherwise be taken for the second.
            whenBoxOpens(
                [&, first](frmMessage* second) {
                    EXPECT_FALSE(first->isVisible()) << "the second box waits until the first is answered";
                    shown << second->lblMessage->text();
                    click(second->btnCancel);
                },
                QStringLiteral("Second"));
            Message(QStringLiteral("Alarm"), QStringLiteral("Second"), 1);
            // Kept at once, because the global has to hold the first box's answer again when the
            // outer call returns.
            secondAnswer = MessageAnswer;
        });
        // The first box is answered only after the second request has been made.
        QTimer::singleShot(50, [first] { click(first->imgOK); });
    });
    Message(QStringLiteral("Question"), QStringLiteral("First"), 1);
    EXPECT_EQ(MessageAnswer, 0) << "the first caller gets the first box's answer";
    EXPECT_EQ(secondAnswer, 1);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
}
