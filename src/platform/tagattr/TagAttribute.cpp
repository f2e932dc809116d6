#include "tagattr/TagAttribute.h"

namespace tagattr {

QString NormalMime(const QString& mime)
{
    QString normal = mime.trimmed().toLower();
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (normal == QLatin1String("image/jpg") || normal == QLatin1String("image/pjpeg") || normal == QLatin1String("jpg")
        || normal == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    return normal;
}

QString ExtensionForMime(const QString& mime)
{
    const QString normal = NormalMime(mime);
    if (normal == QLatin1String("image/jpeg"))
        return QStringLiteral("jpg");
    if (normal == QLatin1String("image/png") || normal == QLatin1String("image/gif")
        || normal == QLatin1String("image/bmp"))
        return normal.mid(6);
    return QStringLiteral("bin");
}

} // namespace tagattr
