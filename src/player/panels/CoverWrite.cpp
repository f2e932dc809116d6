#include "player/panels/CoverWrite.h"

#include "app/AppFolder.h"
#include "app/CdText.h"
#include "app/RunFolder.h"
#include "tagattr/ID3VX.h"
#include "tags/PlayerTags.h"

#include <QMap>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace player {

bool CanPasteCover(const QString& type)
{
    return type == QLatin1String("MP3") || type == QLatin1String("WMA");
}

bool PasteCoverInto(tagattr::ID3VX& cTags, const QString& songPath, const QImage& cover)
{
    if (!CanPasteCover(tags::PlayerTags::nTag(songPath)) || cover.isNull())
        return false;
    // A fresh file for each paste, so that a picture that could not be made never hands over an older one.
    QTemporaryFile jpeg(app::RunFolder() + QStringLiteral("/CTempPic-XXXXXX.jpg"));
    if (!jpeg.open() || !cover.save(&jpeg, "JPG"))
        return false;
    jpeg.close();
    return cTags.AddBinaryAttribute(songPath, 0, QStringLiteral("WM/Picture"), jpeg.fileName(),
                                    QStringLiteral("image/jpeg"), QStringLiteral("Cover Comment."), 0) == 0;
}

bool IsPlaceholderCaption(const QString& caption)
{
    return caption.isEmpty() || caption == QLatin1String(" ") || caption == QLatin1String("No ID Tag");
}

int WriteAlbumAndArtist(tagattr::ID3VX& cTags, const QString& songPath, const QString& album, const QString& artist)
{
    if (!CanPasteCover(tags::PlayerTags::nTag(songPath)))
        return 0;
    // The song's own texts, read on an object of our own so that the window's readers see nothing.
    tagattr::ID3VX reader;
    QMap<QString, QString> held;
    QObject::connect(&reader, &tagattr::ID3VX::ReadTags, &reader,
                     [&held](int, const QString& name, int, int, const QString& type, const QString& value) {
                         if (type == QLatin1String("STRING"))
                             held.insert(name, tags::PlayerTags::DropFirstAndLast(value));
                     });
    reader.ReadAttributes(songPath, 0);
    int written = 0;
    for (const auto& [name, value] :
         {std::pair{QStringLiteral("WM/AlbumTitle"), album}, std::pair{QStringLiteral("Author"), artist}}) {
        if (IsPlaceholderCaption(value) || held.value(name) == value)
            continue;
        if (cTags.AddAttribute(songPath, 0, name, 1, value, 0) == 0)
            ++written;
    }
    return written;
}

QString CoverSearchPlaceholder(const QString& folder, const QString& title)
{
    QString name = title;
    // Separators and the characters a file name cannot hold on any of the systems songs come from.
    name.remove(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")));
    const QString extension = QStringLiteral(".mp3");
    name = app::SafeFileName(name, QString(), extension);
    if (name.isEmpty())
        return QString();
    return app::SafeChildPath(folder, name + extension);
}

} // namespace player
