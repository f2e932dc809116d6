/*
 * Shows a modal question box and passes its answer back through the shared MessageAnswer.
 * Message() is the entry: it waits for a box already open, builds a frmMessage on the stack,
 * applies the style through ShowMessage and runs it. The buttons end in answerAndClose, which
 * records the answer in the box and in MessageAnswer. Because boxes can nest through local event
 * loops, the box keeps its own copy, and Message() restores it last.
 */
#include "player/dialogs/frmMessage.h"

#include "app/CentredWindow.h"
#include "app/Twips.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPainter.h"
#include "player/state/PlayerState.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace player {

namespace {

constexpr int KeyNormal = 129;
constexpr int KeyPressed = 130;

// The box now open, or null. It points to a local variable of Message() and owns nothing; it is
// what makes later requests wait.
QPointer<frmMessage> g_openBox;

QLabel* whiteLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255));
    label->setPalette(palette);
    return label;
}

SkinImage* wordButton(QWidget* parent, const QString& name, const QString& caption, int picture)
{
    auto* button = new SkinImage(parent, name, picture);
    button->setCaption(caption);
    return button;
}

// The deck buttons with their meaning, drawn once for the deck help picture.
QPixmap deckHelpPicture(const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const struct {
        int picture;
        const char* text;
    } items[] = {{1, "Play / Stop"}, {9, "Pause"}, {5, "Fade Offset Play"}};
    // Each item gets a third of the width. The icon takes at most half its cell and leaves 16
    // pixels of height for the text. A size of 270 by 53 gives cells of 90, an icon of min(37, 45)
    // = 37 and text from y = 39 down.
    const int cell = size.width() / 3;
    const int icon = std::min(size.height() - 16, cell / 2);
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    for (int i = 0; i < 3; ++i) {
        const QRectF iconRect(i * cell + (cell - icon) / 2.0, 1, icon, icon);
        PaintSkinPicture(p, iconRect, items[i].picture);
        p.setPen(skin::Text);
        p.drawText(QRectF(i * cell, icon + 2, cell, size.height() - icon - 2), Qt::AlignHCenter | Qt::AlignTop,
                   QString::fromLatin1(items[i].text));
    }
    return pixmap;
}

} // namespace

frmMessage::frmMessage(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmMessage"));
    setModal(true);
    setFixedSize(app::Px(4230), app::Px(2025));
    app::CentreWhenShown(this);
    // Starts from the shared value, so a box that ends without an answer leaves MessageAnswer as
    // it was.
    m_answer = MessageAnswer;

    // Built bottom of the stack first, so that later controls lie over earlier ones.
    lblMessage = whiteLabel(this, QStringLiteral("lblMessage"), QString());
    app::SetTwips(lblMessage, 60, 615, 4140, 735);
    imgOK = wordButton(this, QStringLiteral("imgOK"), QStringLiteral("OK"), KeyNormal);
    app::SetTwips(imgOK, 345, 1440, 1650, 510);
    lblCaption = whiteLabel(this, QStringLiteral("lblCaption"), QStringLiteral("Play Button"));
    app::SetTwips(lblCaption, 150, 240, 3930, 225);
    QFont bold = lblCaption->font();
    bold.setBold(true);
    lblCaption->setFont(bold);
    imgOKDown = wordButton(this, QStringLiteral("imgOKDown"), QStringLiteral("OK"), KeyPressed);
    // At 2400 twips this lies below the window's height of 2025, so it is not seen; it only
    // supplies the pressed picture. imgCancelDown is placed likewise.
    app::SetTwips(imgOKDown, 330, 2400, 1650, 510);
    btnCancel = wordButton(this, QStringLiteral("btnCancel"), QStringLiteral("Cancel"), KeyNormal);
    app::SetTwips(btnCancel, 2250, 1440, 1650, 510);
    imgCancelDown = wordButton(this, QStringLiteral("imgCancelDown"), QStringLiteral("Cancel"), KeyPressed);
    app::SetTwips(imgCancelDown, 2280, 2400, 1650, 510);
    cmdAddSel = wordButton(this, QStringLiteral("cmdAddSel"), QStringLiteral("Add Selected"), KeyNormal);
    // The same place as imgOK, as cmdToEnd has that of btnCancel. Both are created later and so
    // cover those buttons once style 2 shows them.
    app::SetTwips(cmdAddSel, 345, 1440, 1650, 510);
    cmdAddSel->hide();
    cmdToEnd = wordButton(this, QStringLiteral("cmdToEnd"), QStringLiteral("Add To End"), KeyNormal);
    app::SetTwips(cmdToEnd, 2250, 1440, 1650, 510);
    cmdToEnd->hide();
    imgDeckHelp = new QLabel(this);
    imgDeckHelp->setObjectName(QStringLiteral("imgDeckHelp"));
    app::SetTwips(imgDeckHelp, 90, 630, 4050, 795);
    imgDeckHelp->setPixmap(deckHelpPicture(imgDeckHelp->size()));
    imgDeckHelp->hide();

    // OK records its answer already on the press, and from then on closeEvent lets the box close.
    // Cancel only changes its picture on the press and answers on release.
    connect(imgOK, &SkinImage::MouseDown, this, [this](int, int, int, int) {
        imgOK->setPicture(imgOKDown->Picture());
        m_answer = MessageAnswer = 0;
        m_answered = true;
    });
    connect(imgOK, &SkinImage::MouseUp, this, [this](int, int, int, int) { answerAndClose(0); });
    connect(btnCancel, &SkinImage::MouseDown, this,
            [this](int, int, int, int) { btnCancel->setPicture(imgCancelDown->Picture()); });
    connect(btnCancel, &SkinImage::MouseUp, this, [this](int, int, int, int) { answerAndClose(1); });
    // The left button answers 1 here and the right one 0, the reverse of OK and Cancel in the same
    // places.
    connect(cmdAddSel, &SkinImage::Click, this, [this] { answerAndClose(1); });
    connect(cmdToEnd, &SkinImage::Click, this, [this] { answerAndClose(0); });
}

// Expects a newly built box: the two buttons of style 2 are not hidden again by the other styles,
// so a second call on the same box could leave them showing.
void frmMessage::ShowMessage(const QString& caption, const QString& message, int style)
{
    imgDeckHelp->hide();
    switch (style) {
    case 0:
        app::SetLeftTwips(imgOK, 1395);
        btnCancel->hide();
        break;
    case 1:
        app::SetLeftTwips(imgOK, 345);
        btnCancel->show();
        break;
    case 2:
        cmdAddSel->show();
        cmdToEnd->show();
        break;
    case 3:
        app::SetLeftTwips(imgOK, 1395);
        imgDeckHelp->show();
        btnCancel->hide();
        break;
    default:
        break;
    }
    lblCaption->setText(caption);
    lblMessage->setText(message);
}

void frmMessage::answerAndClose(int answer)
{
    m_answer = MessageAnswer = answer;
    // Set before done(), so that closeEvent does not refuse a close that belongs to the answer.
    m_answered = true;
    done(QDialog::Accepted);
}

void frmMessage::closeEvent(QCloseEvent* event)
{
    // Only an answer closes the box; a close request from the window system is refused.
    if (!m_answered)
        event->ignore();
}

void frmMessage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF r = QRectF(rect());
    // The background goes first, as it fills the whole window; the strip then lies under
    // lblCaption, which is a child widget and is painted after its parent.
    PaintDialogBackground(p, r);
    // Caption strip.
    PaintSkinPanel(p, QRectF(r.left() + 6, app::Px(180), r.width() - 12, app::Px(345)), PanelLook::Screen);
}

void Message(const QString& caption, const QString& message, int style, QWidget* over)
{
    // One box at a time: a later request waits for the open box to be answered.
    while (g_openBox) {
        QEventLoop wait;
        QObject::connect(g_openBox, &QDialog::finished, &wait, &QEventLoop::quit);
        QObject::connect(g_openBox, &QObject::destroyed, &wait, &QEventLoop::quit);
        wait.exec();
    }
    QWidget* parent = over ? over->window() : QApplication::activeWindow();
    frmMessage box(parent);
    g_openBox = &box;
    // Clears the pointer as soon as the box finishes, not when exec() returns. This connection is
    // made before those of any waiting call, so it runs first and a waiter finds the pointer
    // already null.
    QObject::connect(&box, &QDialog::finished, &box, [] { g_openBox = nullptr; });
    box.ShowMessage(caption, message, style);
    box.exec();
    g_openBox = nullptr;
    // A box shown while this one waited to return has set its own answer; this caller gets its own.
    MessageAnswer = box.answer();
}

} // namespace player
