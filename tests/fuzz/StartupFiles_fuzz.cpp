// Start-up recovery over files it finds in a run folder left behind. The input's first byte picks what the
// rest is: a saved copy of a song or a rename note as it stands (a foreign file), or edits (flipped bytes,
// a cut) to a genuine copy or note that a run made. Recovery writes or removes only a file that the copy
// or note names; a genuine copy whose saved bytes alone changed (they are not summed) is put back, and a
// genuine note removes its temporary, while an edit anywhere else makes the file fail its check. Nothing
// that fails the check is deleted: it is kept whole and named.
#include "FuzzBytes.h"
#include "FuzzTarget.h"

#include "app/AppFolder.h"
#include "app/RunFolder.h"
#include "tags/RenameNote.h"
#include "tags/RewriteBackup.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

using namespace fuzzbytes;

namespace {

const QByteArray kOriginal(3000, 'o'); // the song before the cut-off write
const QByteArray kCurrent(2000, 'c');  // the song as the cut-off write left it
const QByteArray kOther = "another song of the user's";
const QByteArray kLookalike = "named like a temporary of ours";
const QByteArray kTemporary = "the cut-off write's temporary";

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void Put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

// A program folder and a music folder of the run's own, and the files a cut-off run left for them: a
// genuine copy of the song and a genuine note of a temporary beside it.
struct Sandbox {
    QTemporaryDir home;
    QTemporaryDir music;
    QString song, other, lookalike, temporary;
    QByteArray copy, note;

    Sandbox()
    {
        qputenv("KORVANE_HOME", home.path().toUtf8());
        song = music.filePath(QStringLiteral("song.mp3"));
        other = music.filePath(QStringLiteral("other.mp3"));
        lookalike = music.filePath(QStringLiteral(".other.mp3.Ab12Cd"));
        Put(song, kOriginal);
        QFile file(song);
        struct stat original {};
        if (!file.open(QIODevice::ReadOnly) || ::stat(QFile::encodeName(song).constData(), &original) != 0)
            std::abort();
        saferewrite::Backup backup;
        saferewrite::RenameNote rename;
        temporary = rename.NoteTemporary(song);
        if (!backup.Make(file, song, original, {}, false) || temporary.isEmpty())
            std::abort();
        const QDir run(app::RunFolder());
        for (const QString& name : run.entryList(QDir::Files))
            (name.startsWith(QLatin1String("backup-")) ? copy : note) = Read(run.filePath(name));
    }

    QString Runs() const { return app::TempFolder() + QStringLiteral("/Runs"); }
};

Sandbox& Box()
{
    static Sandbox box;
    return box;
}

// Edits as triples (two bytes of place, one of value): a value flips those bits, a 0 cuts the bytes there.
QByteArray Damaged(QByteArray bytes, const QByteArray& edits)
{
    for (qsizetype i = 0; i + 2 < edits.size() && !bytes.isEmpty(); i += 3) {
        const qsizetype at = (quint8(edits[i]) | quint8(edits[i + 1]) << 8) % bytes.size();
        if (edits[i + 2] == '\0')
            bytes.truncate(at);
        else
            bytes[at] = static_cast<char>(bytes[at] ^ edits[i + 2]);
    }
    return bytes;
}

void Fail(const char* what)
{
    std::fprintf(stderr, "start-up recovery %s\n", what);
    std::abort();
}

// True when bytes name path: as a copy's header holds it (UTF-16, big-endian) or as a note does.
bool Names(const QByteArray& bytes, const QString& path)
{
    QByteArray wide;
    for (const QChar c : path)
        wide += QByteArray{char(c.unicode() >> 8), char(c.unicode() & 0xFF)};
    return bytes.contains(wide) || bytes.contains(QFile::encodeName(path));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Sandbox& box = Box();
    Put(box.song, kCurrent);
    Put(box.other, kOther);
    Put(box.lookalike, kLookalike);
    Put(box.temporary, kTemporary);
    const QString live = QFileInfo(app::RunFolder()).fileName();
    const QDir runs(box.Runs());
    for (const QString& name : runs.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (name != live && name != live + QStringLiteral(".lock"))
            QDir(runs.filePath(name)).removeRecursively() || QFile::remove(runs.filePath(name));
    }
    const QString dead = runs.filePath(QStringLiteral("dead"));
    QDir().mkpath(dead);

    const int mode = data[0] % 4;
    const bool isCopy = mode % 2 == 0;
    const QByteArray rest = Input(data + 1, size - 1);
    const QByteArray file = mode == 2 ? Damaged(box.copy, rest) : mode == 3 ? Damaged(box.note, rest) : rest;
    Put(dead + (isCopy ? QStringLiteral("/backup-1") : QStringLiteral("/renaming-1")), file);

    const saferewrite::Restored restored = saferewrite::RecoverAbandonedRuns();
    // A foreign file may come to hold a genuine one's bytes; it then is one. One without a layout's magic
    // never checks, nor does an edited copy of this layout (edits that turn it into an earlier one may).
    const qsizetype saved = box.copy.indexOf(kOriginal);
    const bool genuineCopy = isCopy && file.size() == box.copy.size() && file.left(saved) == box.copy.left(saved) &&
                             file.mid(saved + kOriginal.size()) == box.copy.mid(saved + kOriginal.size());
    const bool genuineNote = !isCopy && file == box.note;
    const bool sameLayout = file.left(box.copy.indexOf('\n') + 1) == box.copy.left(box.copy.indexOf('\n') + 1);
    for (const auto& [path, before] : {std::pair{box.other, kOther}, std::pair{box.lookalike, kLookalike},
                                       std::pair{box.song, kCurrent}, std::pair{box.temporary, kTemporary}}) {
        if (Read(path) != before && !Names(file, path))
            Fail("wrote or removed a file that the copy or note does not name");
    }
    const QStringList keptWhole = restored.unchecked + restored.kept;
    for (const QString& kept : std::as_const(keptWhole)) {
        if (Read(kept) != file)
            Fail("changed a file that it kept");
    }
    if (keptWhole.size() > 1)
        Fail("kept one file twice");
    if (genuineCopy) {
        if (Read(box.song) != file.mid(saved, kOriginal.size()) || restored.songs != QStringList{box.song})
            Fail("did not put the song back from a copy that checks, or did not say so");
        if (!keptWhole.isEmpty())
            Fail("kept a copy that was put back");
    } else if ((mode == 2 && sameLayout) || mode == 3 || genuineNote ||
               !file.startsWith(isCopy ? "Korvane song backup " : "Korvane rename note")) {
        if (Read(box.song) != kCurrent || !restored.songs.isEmpty() || !restored.missing.isEmpty())
            Fail("put a song back from a copy that does not check");
        if (Read(box.temporary) != (genuineNote ? QByteArray("(missing)") : kTemporary))
            Fail("removed a temporary by a note that does not check, or kept one by a note that does");
        if (restored.unchecked.size() != (genuineNote ? 0 : 1))
            Fail("deleted a file that does not check, or kept one that does, or did not name it");
    }
    for (const QString& song : restored.songs) {
        if (!Names(file, song) || Read(song) == "(missing)" || restored.songs.size() > 1)
            Fail("named songs it did not put back");
    }
    return 0;
}

std::vector<QByteArray> FuzzSeeds()
{
    const Sandbox& box = Box();
    const QByteArray lookalike = QFile::encodeName(box.lookalike);
    // A copy in an earlier layout that names the song; a note of an earlier layout that names the look-alike;
    // the genuine files untouched, with one flipped byte, and cut.
    QByteArray earlier;
    {
        QDataStream out(&earlier, QIODevice::WriteOnly);
        out.writeRawData("Korvane song backup 2\n", 22);
        out << box.song << qint64(kOther.size()) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint32(1)
            << qint64(0) << qint64(kOther.size());
        out.writeRawData(kOther.constData(), kOther.size());
    }
    return {
        '\0' + earlier,
        '\0' + box.copy.chopped(1),
        '\1' + lookalike + QByteArray(32, 's'),
        '\1' + lookalike,
        QByteArray(1, '\2'),
        QByteArray("\2\x30\0\x01", 4),
        QByteArray("\2\xF0\x0B\0", 4),
        QByteArray(1, '\3'),
        QByteArray("\3\x05\0\x20", 4),
        QByteArray("\3\x00\x01\0", 4),
    };
}
