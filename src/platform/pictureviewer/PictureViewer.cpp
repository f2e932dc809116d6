/*
 * A widget that shows one picture, edits it with undo, and moves it to and from files and the
 * clipboard. The editing methods compute a new image from m_picture with the effect functions and
 * pass it to apply(), which refuses null or oversized results, stores the old picture as an undo
 * step and repaints. An effect's null picture thus becomes a false return with nothing changed.
 * setPicture() bypasses this and drops the history. Mouse and focus events are passed on as
 * signals.
 */
#include "pictureviewer/PictureViewer.h"

#include "pictureviewer/Metafile.h"
#include "pictureviewer/PictureEffects.h"
#include "savefile/SaveFile.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace pictureviewer {

namespace {

// Enough to step back through an editing session; each step is a whole picture, so big scans keep fewer
// steps: together they stay within the byte budget.
constexpr size_t UndoDepth = 20;
// An 8000 x 8000 picture at 4 bytes a pixel takes 256,000,000 bytes, so four such steps fit and a
// fifth pushes out the oldest.
constexpr qsizetype UndoBudget = qsizetype(1) << 30;
// Metafiles are drawing commands, rarely past a few megabytes.
constexpr qint64 MaxMetafileBytes = 64 * 1024 * 1024;

// Steps that share pixels are each counted in full, so the sum can exceed the memory really used.
qsizetype Bytes(const std::vector<QImage>& steps)
{
    qsizetype total = 0;
    for (const QImage& step : steps)
        total += step.sizeInBytes();
    return total;
}

QImage ReadPicture(const QString& path)
{
    QImageReader reader(path);
    // Lets a file with the wrong extension still open.
    reader.setDecideFormatFromContent(true);
    // The limit is in megabytes: 256,000,000 bytes come to 244, plus 1 for the lost fraction. It
    // is a static setting of Qt, so it holds for every QImageReader in the process.
    reader.setAllocationLimit(static_cast<int>(MaxPixels * 4 / (1024 * 1024)) + 1);
    const QImage picture = reader.read();
    if (!picture.isNull())
        return picture;
    // Qt reads no Windows metafile; a metafile is small, so the whole file is read (up to a cap).
    QFile file(path);
    // The size is checked before readAll(), so a huge file that is no picture is not pulled into
    // memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxMetafileBytes)
        return {};
    return ReadMetafile(file.readAll());
}

int ButtonOf(Qt::MouseButtons buttons)
{
    // The bits add up: left and right held together give 3.
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int ShiftOf(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace

PictureViewer::PictureViewer(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    // Qt then does not clear the background, so paintEvent must cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
}

void PictureViewer::setPicture(const QImage& picture)
{
    m_picture = picture;
    m_undo.clear();
    update();
}

bool PictureViewer::LoadImage(const QString& path)
{
    // A failed read leaves the viewer empty and its history gone, unlike setFileName(), which
    // keeps the picture shown.
    setPicture(ReadPicture(path));
    return !m_picture.isNull();
}

bool PictureViewer::setFileName(const QString& path)
{
    // The name is stored even when the read fails and the old picture stays.
    m_fileName = path;
    return apply(ReadPicture(path));
}

bool PictureViewer::SaveAsJpg(const QString& pathWithoutExtension) const
{
    return SaveAsJpgFile(pathWithoutExtension + QStringLiteral(".jpg"));
}

bool PictureViewer::SaveAsJpgFile(const QString& path) const
{
    const QByteArray bytes = JpgBytes();
    return !bytes.isEmpty() && savefile::Save(path, bytes).ok();
}

QByteArray PictureViewer::JpgBytes() const
{
    if (m_picture.isNull())
        return {};
    // JPEG has no alpha: transparent parts go on white, not black.
    QImage flat(m_picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    // The temporary painter ends with this statement, so `flat` is finished before it is encoded.
    QPainter(&flat).drawImage(0, 0, m_picture);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Clamped because Qt reads a quality of -1 as its default and not as the lowest.
    return flat.save(&buffer, "JPEG", std::clamp(JpgQuality, 0, 100)) ? bytes : QByteArray();
}

bool PictureViewer::PasteFromClipboard()
{
    return apply(QGuiApplication::clipboard()->image());
}

bool PictureViewer::CopyToClipboard() const
{
    if (m_picture.isNull())
        return false;
    QGuiApplication::clipboard()->setImage(m_picture);
    return true;
}

void PictureViewer::setAlign(int align)
{
    m_align = align;
    update();
}

QPoint PictureViewer::origin() const
{
    if (m_align != Center || m_picture.isNull())
        return {0, 0};
    // Negative when the picture is larger than the widget: width 100 and picture 300 give -100,
    // which shows the middle.
    return {(width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2};
}

bool PictureViewer::apply(const QImage& changed)
{
    if (changed.isNull() || qint64(changed.width()) * changed.height() > MaxPixels)
        return false;
    // With no picture there is nothing to go back to, so the first one adds no step.
    if (!m_picture.isNull()) {
        m_undo.push_back(m_picture);
        // Drops the oldest steps first, but keeps the newest even if it alone exceeds the budget.
        while (m_undo.size() > UndoDepth || (m_undo.size() > 1 && Bytes(m_undo) > UndoBudget))
            m_undo.erase(m_undo.begin());
    }
    m_picture = changed;
    update();
    return true;
}

bool PictureViewer::Undo()
{
    if (m_undo.empty())
        return false;
    // The current picture is discarded, so an undone edit cannot be redone.
    m_picture = m_undo.back();
    m_undo.pop_back();
    update();
    return true;
}

bool PictureViewer::Resize(int width, int height)
{
    return apply(Resized(m_picture, width, height));
}
bool PictureViewer::Crop(int left, int top, int width, int height)
{
    return apply(Cropped(m_picture, left, top, width, height));
}
bool PictureViewer::Flip(bool Vertically)
{
    return apply(Vertically ? FlippedVertically(m_picture) : FlippedHorizontally(m_picture));
}
bool PictureViewer::Rotate90()
{
    return apply(Rotated(m_picture, 90));
}
bool PictureViewer::Rotate180()
{
    return apply(Rotated(m_picture, 180));
}
bool PictureViewer::Rotate270()
{
    return apply(Rotated(m_picture, 270));
}
bool PictureViewer::Brightness(int value, int type)
{
    // An unknown type returns the picture unchanged but not null, so it still counts as success
    // and adds an undo step.
    return apply(WithBrightness(m_picture, value, type));
}
bool PictureViewer::Contrast(int value, int type)
{
    return apply(WithContrast(m_picture, value, type));
}
bool PictureViewer::Sharp(int value)
{
    return apply(Sharpened(m_picture, value));
}
bool PictureViewer::InnerBevel(int width, int smoothing)
{
    return apply(WithInnerBevel(m_picture, width, smoothing));
}
bool PictureViewer::AutoColorEnhance()
{
    return apply(AutoColorEnhanced(m_picture));
}
bool PictureViewer::AutoContrast()
{
    return apply(AutoContrasted(m_picture));
}
bool PictureViewer::Illusion(int value)
{
    return apply(WithIllusion(m_picture, value));
}

bool PictureViewer::DrawText(int x, int y, const QString& text)
{
    // The values follow the field order of TextLook. The empty shadow colour is not used, as only
    // the Shadow kind reads it.
    return apply(WithText(m_picture, x, y, text, {TextFont, TextSize, TextBold, TextColor, TextLook::Standard, {}}));
}
bool PictureViewer::DrawShadowText(int x, int y, const QString& text, const QColor& shadowColor)
{
    return apply(
        WithText(m_picture, x, y, text, {TextFont, TextSize, TextBold, TextColor, TextLook::Shadow, shadowColor}));
}
bool PictureViewer::DrawWaterMarkText(int x, int y, const QString& text)
{
    return apply(WithText(m_picture, x, y, text, {TextFont, TextSize, TextBold, TextColor, TextLook::WaterMark, {}}));
}

void PictureViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!m_picture.isNull())
        painter.drawImage(origin(), m_picture);
}

void PictureViewer::mousePressEvent(QMouseEvent* event)
{
    m_mouse = event->position();
    // button() is the one button that caused the event. Positions are scaled by 15: pixel 10 is
    // sent as 150.
    emit MouseDown(ButtonOf(event->button()), ShiftOf(event->modifiers()), m_mouse.x() * 15, m_mouse.y() * 15);
}

void PictureViewer::mouseMoveEvent(QMouseEvent* event)
{
    m_mouse = event->position();
    // buttons() holds all the buttons held down, so this is 0 for a plain hover.
    emit MouseMove(ButtonOf(event->buttons()), ShiftOf(event->modifiers()), m_mouse.x() * 15, m_mouse.y() * 15);
}

void PictureViewer::mouseReleaseEvent(QMouseEvent* event)
{
    m_mouse = event->position();
    // buttons() no longer includes the released button, hence button().
    emit MouseUp(ButtonOf(event->button()), ShiftOf(event->modifiers()), m_mouse.x() * 15, m_mouse.y() * 15);
}

void PictureViewer::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    emit Validate();
}

} // namespace pictureviewer
