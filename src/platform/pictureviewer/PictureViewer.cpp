#include "pictureviewer/PictureViewer.h"

#include "pictureviewer/PictureEffects.h"

#include <QImageReader>
#include <QPainter>
#include <QSaveFile>

namespace pictureviewer {

PictureViewer::PictureViewer(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureViewer::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

bool PictureViewer::LoadImage(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    setPicture(reader.read());
    return !m_picture.isNull();
}

bool PictureViewer::SaveAsJpg(const QString& pathWithoutExtension) const
{
    if (m_picture.isNull())
        return false;
    QSaveFile file(pathWithoutExtension + QStringLiteral(".jpg"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // JPEG has no alpha: transparent parts go on white, not black.
    QImage flat(m_picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, m_picture);
    return flat.save(&file, "JPEG", 90) && file.commit();
}

void PictureViewer::apply(const QImage& changed)
{
    if (m_picture.isNull())
        return;
    setPicture(changed);
}

void PictureViewer::Resize(int width, int height)
{
    apply(Resized(m_picture, width, height));
}
void PictureViewer::Crop(int left, int top, int width, int height)
{
    apply(Cropped(m_picture, left, top, width, height));
}
void PictureViewer::Flip()
{
    apply(FlippedVertically(m_picture));
}
void PictureViewer::Brightness(int value, int type)
{
    apply(WithBrightness(m_picture, value, type));
}
void PictureViewer::Sharp(int value)
{
    apply(Sharpened(m_picture, value));
}
void PictureViewer::InnerBevel(int width, int smoothing)
{
    apply(WithInnerBevel(m_picture, width, smoothing));
}

void PictureViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!m_picture.isNull())
        painter.drawImage(0, 0, m_picture);
}

} // namespace pictureviewer
