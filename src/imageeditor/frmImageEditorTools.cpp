// The image editor's selection, its Crop, Resize and Undo tools, and the text placement that follows the
// mouse until a click fixes it.
#include "imageeditor/frmImageEditor.h"

#include "app/RuntimeText.h"
#include "imageeditor/ImageEditorState.h"
#include "imageeditor/frmImageText.h"
#include "pictureviewer/PictureViewer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace imageeditor {

namespace {

int Whole(double value)
{
    return static_cast<int>(std::clamp<qint64>(app::RoundHalfEven(value), INT32_MIN, INT32_MAX));
}

// The box's leading number as a 16-bit whole number; `current` when it is out of that range. Below 1 it
// counts as 0, which the caller turns into 100.
int BoxValue(const QLineEdit* box, int current)
{
    const qint64 value = app::RoundHalfEven(app::Val(box->text()));
    if (value < INT16_MIN || value > INT16_MAX)
        return current;
    return value < 1 ? 0 : static_cast<int>(value);
}

// The rectangle between two corners given in either order; its size is their difference.
QRect Span(QPoint a, QPoint b)
{
    return {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()), std::abs(a.y() - b.y())};
}

} // namespace

void frmImageEditor::PV_MouseDown(int, int, double x, double y)
{
    if (Run.TextPending == 1) {
        hidePreview();
        drawPendingText(textPoint(x, y));
        Run.TextPending = 0;
        return;
    }
    Run.SelStartX = Whole(PV->GetCurrentImageXpos());
    Run.SelStartY = Whole(PV->GetCurrentImageYpos());
    Run.PressMouseX = Whole(PV->GetMouseXpos());
    Run.PressMouseY = Whole(PV->GetMouseYpos());
    Run.SelEndX = Run.SelStartX;
    Run.SelEndY = Run.SelStartY;
    Shape1->setGeometry(Whole(x / 15), Whole(y / 15), 1, 1);
    Shape1->show();
    Run.Selecting = 1;
}

void frmImageEditor::PV_MouseMove(int, int, double x, double y)
{
    if (Run.TextPending == 1) {
        hidePreview();
        drawPendingText(textPoint(x, y));
        m_previewShown = true;
        return;
    }
    if (Run.Selecting != 1)
        return;
    // The rectangle spans the press point and the pointer whichever way the drag goes.
    const QPoint press(Run.PressMouseX, Run.PressMouseY);
    const QPoint now(Whole(PV->GetMouseXpos()), Whole(PV->GetMouseYpos()));
    const QRect area = Span(press, now);
    Shape1->setGeometry(area.left(), area.top(), std::max(1, area.width()), std::max(1, area.height()));
    Run.SelEndX = Whole(PV->GetCurrentImageXpos());
    Run.SelEndY = Whole(PV->GetCurrentImageYpos());
    lblBox->setText(QStringLiteral("H %1 W %2").arg(Shape1->height()).arg(Shape1->width()));
}

void frmImageEditor::PV_MouseUp(int, int, double, double)
{
    Run.Selecting = 0;
    lblBox->clear();
}

void frmImageEditor::cmdCrop_Click()
{
    dropPendingText();
    if (Shape1->height() <= 1) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Crop"), QStringLiteral("Select an area"),
                        QMessageBox::Ok, this);
        box.exec();
        refreshSize();
        return;
    }
    const int w = PV->GetCurrentImageWidth();
    const int h = PV->GetCurrentImageHeight();
    if (Shape1->width() > w || Shape1->height() > h)
        return;
    auto inside = [](int value, int limit) { return value >= 0 && value <= limit; };
    if (!inside(Run.SelStartX, w) || !inside(Run.SelStartY, h) || !inside(Run.SelEndX, w) || !inside(Run.SelEndY, h))
        return;
    // A drag up or to the left crops the same area as the reverse drag.
    const QRect area = Span({Run.SelStartX, Run.SelStartY}, {Run.SelEndX, Run.SelEndY});
    PV->Crop(area.left(), area.top(), area.width(), area.height());
    PV->setAlign(pictureviewer::Center);
    Shape1->hide();
    refreshSize();
}

void frmImageEditor::cmdResize_Click()
{
    dropPendingText();
    EditorResizeHeight = BoxValue(txtHeight, EditorResizeHeight);
    EditorResizeWidth = BoxValue(txtWidth, EditorResizeWidth);
    if (EditorResizeHeight == 0)
        EditorResizeHeight = 100;
    if (EditorResizeWidth == 0)
        EditorResizeWidth = 100;
    const int w = EditorResizeWidth;
    const int h = EditorResizeHeight;
    const double pw = PV->GetCurrentImageWidth();
    const double ph = PV->GetCurrentImageHeight();
    if (!chkAspect->isChecked()) {
        PV->Resize(w, h);
    } else if (pw > 0 && ph > 0) {
        const double m = std::max(w, h);
        if (ph < pw)
            PV->Resize(Whole(m), Whole(ph / (pw / m)));
        else
            PV->Resize(Whole(pw / (ph / m)), Whole(m));
    }
    PV->setAlign(pictureviewer::Center);
    refreshSize();
    recordSize();
}

void frmImageEditor::cmdUndo_Click()
{
    // While a text follows the mouse, Undo takes that text away and nothing more.
    if (Run.TextPending == 1)
        dropPendingText();
    else
        PV->Undo();
    PV->setAlign(pictureviewer::Center);
    recordSize();
    refreshSize();
}

void frmImageEditor::cmdText_Click()
{
    dropPendingText();
    frmImageText dialog(this);
    dialog.exec();
    takeTextLook();
    // The first drawing at the picture's corner; the mouse then moves it.
    drawPendingText({1, 1});
    m_previewShown = true;
    Run.TextPending = 1;
}

void frmImageEditor::takeTextLook()
{
    PV->TextColor = EditorTextColour.isValid() ? EditorTextColour : QColor(Qt::black);
    PV->TextFont = EditorFontName;
    PV->TextSize = EditorFontSize;
    PV->TextBold = EditorTextBold == 1;
}

QPoint frmImageEditor::textPoint(double x, double y) const
{
    // The picture is centred: the margins come from the size recorded at the last Open, Resize or Undo.
    const int mx = Whole((PV->width() - Run.PicWidth) / 2.0);
    const int my = Whole((PV->height() - Run.PicHeight) / 2.0);
    return {Whole(x / 15 - mx), Whole(y / 15 - my)};
}

void frmImageEditor::drawPendingText(QPoint at)
{
    const int pictureX = at.x();
    const int pictureY = at.y();
    const QColor shadow = EditorShadowColour.isValid() ? EditorShadowColour : QColor(Qt::black);
    switch (EditorTextStyle) {
    case 1:
        PV->DrawShadowText(pictureX, pictureY, EditorText, shadow);
        break;
    case 2:
        PV->DrawWaterMarkText(pictureX, pictureY, EditorText);
        break;
    default:
        PV->DrawText(pictureX, pictureY, EditorText);
        break;
    }
}

void frmImageEditor::hidePreview()
{
    if (m_previewShown)
        PV->Undo();
    m_previewShown = false;
}

void frmImageEditor::dropPendingText()
{
    if (Run.TextPending != 1)
        return;
    hidePreview();
    Run.TextPending = 0;
}

} // namespace imageeditor
