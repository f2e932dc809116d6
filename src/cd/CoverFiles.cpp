/*
 * Reads, judges and writes cover pictures, reporting failure by a null image or false.
 * CoverBaseName strips the ending that SaveCoverJpeg adds back, so a chosen name does not end in
 * .jpg twice.
 */
#include "cd/CoverFiles.h"

#include "pictureviewer/PictureEffects.h"
#include "savefile/SaveFile.h"

#include <QImageReader>
#include <QImageWriter>

namespace cdwin {

QImage LoadCoverPicture(const QString& path)
{
    if (path.isEmpty())
        return QImage();
    const int previous = QImageReader::allocationLimit();
    // The limit is one value for the whole program, so the previous one is put back after the
    // read.
    QImageReader::setAllocationLimit(CoverAllocationLimitMB);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    QImageReader::setAllocationLimit(previous);
    return picture;
}

bool IsRealCover(const QImage& picture)
{
    if (picture.isNull())
        return false;
    // At 3780 dots per metre one pixel gives 26 and fails, two give 52 and pass.
    const int dotsPerMetre = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() : 3780;
    // Hundredths of a millimetre: 100000 to the metre.
    return qint64(picture.height()) * 100000 / dotsPerMetre > 40;
}

bool SaveCoverJpeg(const QImage& picture, const QString& basePath, int size)
{
    if (picture.isNull() || basePath.isEmpty())
        return false;
    const QImage saved = size > 0 ? pictureviewer::Resized(picture, size, size) : picture;
    QSaveFile file(basePath + QStringLiteral(".jpg"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "jpg");
    writer.setQuality(90);
    // Leaving before Commit drops the temporary file, so the old picture stays.
    if (!writer.write(saved.convertToFormat(QImage::Format_RGB32)))
        return false;
    return savefile::Commit(file).ok();
}

QString CoverBaseName(const QString& chosen)
{
    if (chosen.right(3).compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0)
        return chosen.left(chosen.size() - 4);
    return chosen;
}

} // namespace cdwin
