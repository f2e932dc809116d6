/*
 * Decides where converted files go. The two folder modes and the chosen folder settle the output
 * folder, GetFolders builds the mirror folder of an entry, and OutputFilePath forms the file's
 * path inside a folder. RunOutputs remembers the run's source files and which entry writes which
 * path, so that one entry's output does not land on a source or on another entry's output. A path
 * is claimed once it is final, and later entries are checked against that claim.
 */
#include "converter/OutputFolders.h"

#include "converter/ConverterState.h"

#include "app/AppFolder.h"
#include "app/CdText.h"
#include "player/state/PlayerState.h"

#include <QDir>
#include <QFileInfo>

namespace converter {

using player::ChosenOutputFolder;
using player::OutputFolder;

namespace {

// The path of `name` inside `folder`, for names that are path components already.
QString Join(const QString& folder, const QString& name)
{
    // A root such as "/" already ends in the separator and must not get a second one.
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The last separator before `end` (exclusive); -1 when there is none.
qsizetype SeparatorBefore(const QString& path, qsizetype end)
{
    // The guard matters because lastIndexOf takes a start of -1 as the last character, so an `end`
    // of 0 would search the whole path.
    return end <= 0 ? -1 : path.lastIndexOf(QLatin1Char('/'), end - 1);
}

// The text between two separators; `from` -1 means the start of the path, `to` -1 an absent level.
QString Level(const QString& path, qsizetype from, qsizetype to)
{
    // In "/Music/Album/x.mp3" the separators are at 0, 6 and 12; from 6 to 12 gives mid(7, 5),
    // "Album".
    if (to < 0)
        return QString();
    return path.mid(from + 1, to - from - 1);
}

bool IsSameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    // Canonical paths see through links but are empty for a missing file, so they are compared
    // when both files exist; otherwise the cleaned absolute paths decide.
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

} // namespace

QString SaveDirText(const QString& folder)
{
    return QDir::toNativeSeparators(folder);
}

// Choosing a mode that is on turns it off; choosing one that is off turns the other off first or
// along with it, so both are never left on here.
std::optional<SaveTypeView> DoSaveType(int Index)
{
    SaveTypeView view;
    if (Index == 0) {
        if (SameFolderAsSource == 1) {
            SameFolderAsSource = 0;
            // The same-folder rule may have moved OutputFolder to a source's folder, so the user's
            // choice is put back.
            OutputFolder = ChosenOutputFolder;
            view.saveDir = SaveDirText(OutputFolder);
        } else {
            MirrorFolders = 0;
            SameFolderAsSource = 1;
            view.saveDir = QStringLiteral("Same as original audio file");
            view.readEntry = true;
        }
    } else if (Index == 1) {
        if (MirrorFolders == 1) {
            MirrorFolders = 0;
            view.saveDir = SaveDirText(OutputFolder);
        } else {
            OutputFolder = ChosenOutputFolder;
            MirrorFolders = 1;
            SameFolderAsSource = 0;
            // This path is just text for the display; no folder is created here.
            view.saveDir = SaveDirText(Join(OutputFolder, QStringLiteral("Create Mirror Folders")));
        }
        view.readEntry = true;
    } else {
        return std::nullopt;
    }
    view.sameFolderTick = SameFolderAsSource == 1;
    view.mirrorTick = MirrorFolders == 1;
    return view;
}

void ApplySameFolderRule(const QString& selectedPath)
{
    OutputFolder = SameFolderRuleFolder(selectedPath);
}

QString SameFolderRuleFolder(const QString& selectedPath)
{
    // Tested before the modes: with nothing selected the current folder stays, even in same-folder
    // mode.
    if (selectedPath.isEmpty())
        return OutputFolder;
    if (SameFolderAsSource != 1 || ConvertingCD != 0)
        return ChosenOutputFolder;
    return QFileInfo(selectedPath).absolutePath();
}

void GetFolders(const QString& Source, const QString& NameSource)
{
    // Cleaning unifies separators and drops doubled ones, so each level found below has a name.
    const QString source = QDir::cleanPath(Source);
    const qsizetype last = source.lastIndexOf(QLatin1Char('/'));
    // A missing level gives -1, which SeparatorBefore passes on, so short paths need no special
    // case.
    const qsizetype second = SeparatorBefore(source, last);
    const qsizetype third = SeparatorBefore(source, second);
    QString parent = last < 0 ? QString() : Level(source, second, last);
    const QString grandparent = second < 0 ? QString() : Level(source, third, second);
    const QString filePart = QFileInfo(NameSource).fileName();
    const auto clashes = [&filePart](const QString& folder) {
        return !filePart.isEmpty() && QFileInfo::exists(Join(folder, filePart));
    };

    // Levels of four characters or fewer do not count as folder names worth mirroring, which also
    // leaves out a drive such as "C:". ".../Artist/Album/x.mp3" goes to Artist/Album and
    // ".../Pop/Album/x.mp3" to Album alone; with "Pop" and "Hits" neither is long enough and the
    // output folder itself is used.
    if (parent.size() > 4 || grandparent.size() > 4) {
        const QString base = grandparent.size() > 4 ? Join(OutputFolder, grandparent) : OutputFolder;
        QString target = Join(base, parent);
        if (clashes(target)) {
            parent += QStringLiteral(" M");
            target = Join(base, parent);
        }
        QDir().mkpath(target);
        CurrentOutputFolder = target;
        return;
    }
    // The mark goes onto the program-wide OutputFolder, so it stays in force after this entry
    // until OutputFolder is set again.
    if (clashes(OutputFolder))
        OutputFolder += QStringLiteral(" M");
    QDir().mkpath(OutputFolder);
    CurrentOutputFolder = OutputFolder;
}

QString SafeNameComponent(const QString& text, const QString& tail)
{
    return app::SafeFileName(text, QStringLiteral("Track"), tail);
}

void RunOutputs::Clear()
{
    // All three go together, because the writers' counts are only right for the rows recorded with
    // them.
    m_writers.clear();
    m_rows.clear();
    m_sources.clear();
}

QString RunOutputs::Key(const QString& path)
{
    // Case is folded so that "Song.mp3" and "song.mp3" count as one file, as they do on Windows.
    return QDir::cleanPath(path).toCaseFolded();
}

QString RunOutputs::SourceKey(const QString& path)
{
    const QFileInfo info(path);
    // Empty for a file that does not exist; the absolute path then serves as the key.
    const QString canonical = info.canonicalFilePath();
    return Key(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

void RunOutputs::AddSource(const QString& path)
{
    if (!path.isEmpty())
        m_sources.insert(SourceKey(path));
}

bool RunOutputs::IsSource(const QString& path) const
{
    // The test for an empty set spares a file system lookup when no sources were added.
    return !m_sources.isEmpty() && m_sources.contains(SourceKey(path));
}

bool RunOutputs::TakenByOther(const QString& entryFile, const QString& path) const
{
    const auto writer = m_writers.constFind(Key(path));
    // Rows with the same entry file may share a path; a different entry file counts as a conflict.
    return writer != m_writers.cend() && writer->entryFile != entryFile;
}

// Each row holds at most one path. Claiming the same one again leaves the count alone, while a new
// one releases the old first, so a row is never counted twice.
void RunOutputs::Claim(int row, const QString& entryFile, const QString& path)
{
    const QString key = Key(path);
    const auto before = m_rows.find(row);
    if (before != m_rows.end()) {
        if (before->second == key)
            return;
        release(before->second);
    }
    m_rows[row] = key;
    Writer& writer = m_writers[key];
    // The first row to claim a path names its entry file; further rows just raise the count.
    if (writer.rows++ == 0)
        writer.entryFile = entryFile;
}

void RunOutputs::release(const QString& key)
{
    const auto writer = m_writers.find(key);
    // The path becomes free when its last row lets go: with two rows on it, the first release
    // leaves 1 and the second removes the entry.
    if (writer != m_writers.end() && --writer->rows <= 0)
        m_writers.erase(writer);
}

QString OutputFilePath(const QString& folder, const QString& name, const QString& extension, const QString& source,
                       const OutputClaim& claim)
{
    // "mp3" becomes the tail ".mp3", while ".mp3" and an empty extension are used as they are. The
    // name "Song." with "mp3" thus ends as "Song.mp3", not "Song..mp3".
    const bool dotless = !extension.isEmpty() && !extension.startsWith(QLatin1Char('.'));
    const QString tail = dotless ? QLatin1Char('.') + extension : extension;
    QString safe = SafeNameComponent(name, tail);
    // The name's own final dot starts a dotless extension; a name made safe may have none left ("." is "Track").
    if (dotless && safe.endsWith(QLatin1Char('.')))
        safe.chop(1);
    // A file that merely exists at the path is not in the way; it must be a source or another
    // entry's output.
    const auto inTheWay = [&](const QString& path) {
        return (!source.isEmpty() && IsSameFile(path, source)) ||
               (claim.outputs && (claim.outputs->IsSource(path) || claim.outputs->TakenByOther(claim.entryFile, path)));
    };
    QString path = Join(folder, safe + tail);
    QString marks;
    while (inTheWay(path)) {
        marks += QStringLiteral(" M");
        // Each round cuts the original name again to fit the longer marks, giving "Song M.mp3",
        // then "Song M M.mp3". The limit is in UTF-8 bytes: " M M" and ".mp3" take 4 each, so the
        // name may keep MaxSafeNameBytes - 8.
        const QString kept = app::CutToBytes(safe, app::MaxSafeNameBytes - int((marks + tail).toUtf8().size()));
        if (kept.isEmpty())
            break; // no room is left for another mark
        path = Join(folder, kept + marks + tail);
    }
    // Claimed after the loop, so the path recorded is the one returned.
    if (claim.outputs)
        claim.outputs->Claim(claim.row, claim.entryFile, path);
    return path;
}

bool CreateChildFolder(const QString& folder, const QString& name, QString* created)
{
    const QString path = app::SafeChildPath(folder, name);
    if (path.isEmpty())
        return false;
    // mkdir also fails when the folder is already there, so its result is not used; the isDir test
    // decides, and an existing folder counts as success.
    QDir().mkdir(path);
    if (!QFileInfo(path).isDir())
        return false;
    // Set on success only; on failure the caller's string is left untouched.
    if (created)
        *created = path;
    return true;
}

} // namespace converter
