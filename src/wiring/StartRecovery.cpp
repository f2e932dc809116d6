/*
 * Turns the outcome of the start-up recovery into one message for the user. The recovery itself is
 * done by the saferewrite function of the same name; the code here sorts its lists into up to four
 * paragraphs, each with a heading and the paths below it. A list without entries adds no
 * paragraph.
 */
#include "wiring/StartRecovery.h"

#include "tags/RewriteBackup.h"

#include <QDir>
#include <QFileInfo>

namespace app {

namespace {

// Each path gets a line break in front, so the list can follow a heading directly: two paths give
// "\na\nb", and an empty list gives an empty text.
QString Listed(const QStringList& paths)
{
    QString text;
    for (const QString& path : paths)
        text += QStringLiteral("\n") + QDir::toNativeSeparators(path);
    return text;
}

} // namespace

QString RecoverAbandonedRuns()
{
    const saferewrite::Restored all = saferewrite::RecoverAbandonedRuns();
    QStringList parts;
    if (!all.songs.isEmpty())
        parts << QStringLiteral("The program ended while it was writing the tags of these songs; each was put "
                                "back as it was before:") +
                     Listed(all.songs);
    if (!all.missing.isEmpty()) {
        QStringList folders;
        // Several copies can lie in one folder, so the folders are collected and each is named
        // once.
        for (const QString& copy : std::as_const(all.kept))
            folders << QFileInfo(copy).path();
        folders.removeDuplicates();
        // mid(1) drops the leading break and the other breaks become commas, giving "/r/1, /r/2"
        // inside the sentence. The songs are appended after arg(), so a "%1" in a path is not
        // taken for a placeholder.
        parts << QStringLiteral("These songs could not be put back; a copy of each is kept in %1 and the program "
                                "tries again at its next start:")
                         .arg(Listed(folders).mid(1).replace(QLatin1Char('\n'), QStringLiteral(", "))) +
                     Listed(all.missing);
    }
    if (!all.unchecked.isEmpty())
        parts << QStringLiteral("These files that the program left when it ended could not be checked, so they were "
                                "neither used nor deleted; each lies where it is named:") +
                     Listed(all.unchecked);
    if (!all.leftovers.isEmpty())
        parts << QStringLiteral("The program ended while it was replacing songs and may have left these files "
                                "beside them (each may be a whole copy of its song); they were not removed:") +
                     Listed(all.leftovers);
    // With no paragraphs the joined text is empty, which tells the caller that there is nothing to
    // show.
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace app
