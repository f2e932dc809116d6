// The lyrics editor's reading and writing per file type: MP3 through the tag class, WMA through the
// attribute object and the header reader, M4A and MP4 through the appended lyrics block.
#include "tagtools/frmLyrics.h"

#include "player/dialogs/frmMessage.h"
#include "player/state/PlayerState.h"
#include "tagattr/ID3VX.h"
#include "tags/AppendedLyrics.h"
#include "tags/M4ATags.h"
#include "tags/TagRecord.h"
#include "tags/WMATags.h"
#include "tags/clsID3.h"

#include <QDir>
#include <QFileInfo>
#include <QTextEdit>

namespace tagtools {

namespace {

QString FileType(const QString& path)
{
    return QFileInfo(path).suffix().toUpper();
}

} // namespace

bool frmLyrics::Update()
{
    const QString type = FileType(OpenedFile);
    const bool known = type == QLatin1String("WMA") || type == QLatin1String("MP3") || tags::IsMp4Type(type);
    if (!known)
        return true;
    // Lyrics of WMA, M4A and MP4 files are added, never replaced.
    if (FileHasLyrics) {
        player::Message(QStringLiteral("Add Lyrics"), QStringLiteral("Lyrics already added"), 0, this);
        return true;
    }
    const QString text = txtLyrics->toPlainText();
    bool written = false;
    if (type == QLatin1String("WMA"))
        written = cTags2->AddAttribute(OpenedFile, 0, QStringLiteral("WM/Lyrics"), 1, text, 0) == 0;
    else if (type == QLatin1String("MP3"))
        written = UpdateNew(OpenedFile);
    else
        written = AddM4ALyrics(OpenedFile, text);
    // A file that refused the text must not take the typed lyrics away with a reread, nor pass for updated.
    if (!written) {
        player::Message(
            QStringLiteral("Add Lyrics"),
            QStringLiteral("The lyrics could not be written to %1").arg(QDir::toNativeSeparators(OpenedFile)), 0, this);
        return false;
    }
    if (type == QLatin1String("WMA"))
        GetWMALyrics(OpenedFile);
    else if (type == QLatin1String("MP3"))
        GetIDV2(OpenedFile);
    return true;
}

void frmLyrics::GetIDV2(const QString& path)
{
    if (player::DatabaseUpdating == 1 || FileType(path) != QLatin1String("MP3"))
        return;
    clsID3 tag;
    tag.setFileName(path);
    showLyrics(tag.Lyrics());
}

bool frmLyrics::UpdateNew(const QString& path)
{
    clsID3 tag;
    tag.setFileName(path);
    tag.setLyrics(txtLyrics->toPlainText());
    return tag.UpdateID3Tags();
}

void frmLyrics::GetWMALyrics(const QString& path)
{
    // The header reader takes "WM/Lyrics" whole, by its stored length, wherever it lies in the header.
    const QString lyrics = tags::ReadWMATags(path).lyrics;
    if (lyrics.isEmpty()) {
        txtLyrics->clear();
        return;
    }
    showLyrics(lyrics);
    FileHasLyrics = -1;
}

void frmLyrics::GetM4ALyrics(const QString& path)
{
    const std::optional<QString> lyrics = tags::ReadAppendedLyrics(path);
    FileHasLyrics = lyrics ? -1 : 0;
    if (lyrics)
        showLyrics(*lyrics);
}

bool frmLyrics::AddM4ALyrics(const QString& path, const QString& text)
{
    // Once the block is there the file has lyrics: a second Update must not append another.
    if (!tags::AddM4ALyrics(path, text))
        return false;
    FileHasLyrics = -1;
    return true;
}

} // namespace tagtools
