// Every reader of the program's own settings and list files over arbitrary bytes: the same input stands
// for each file in turn (player, clip buttons, file filters, cue offsets, auto clips, speed memory, play
// counts, the tempo cache, the default list and its side file, the converter's, the editor's and the
// database's files), read the way the program reads them at start-up; and the favourites' three files.
// The tempo cache and the favourites, saved, read back as saved (a line break in a value is saved as a
// blank). The readers fill program-wide tables, so a run may end holding more than it started with; libFuzzer's
// leak search after every such run would take nearly all the time, so this target runs without it.
// fuzz flags: -detect_leaks=0
#include "FuzzBytes.h"
#include "FuzzTarget.h"

#include "app/AppFolder.h"
#include "converter/ConverterSettings.h"
#include "database/SongTags.h"
#include "database/TypeFilters.h"
#include "editor/EditorConfig.h"
#include "player/clips/ClipButtons.h"
#include "player/playlist/DefaultList.h"
#include "player/playlist/Favourites.h"
#include "player/playlist/PlayStats.h"
#include "player/state/PlayerSettingsFiles.h"
#include "player/state/PlayerState.h"
#include "tags/TempoCache.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

using namespace fuzzbytes;

namespace {

// The fixed files live in the program folder: a folder of this run's own.
void UseOwnProgramFolder()
{
    static QTemporaryDir home;
    static const bool set = qputenv("KORVANE_HOME", home.path().toUtf8());
    (void)set;
}

bool Put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

[[noreturn]] void Fail(const char* what, const QString& saved, const QString& read)
{
    std::fprintf(stderr, "%s: saved \"%s\", read \"%s\"\n", what, qPrintable(saved), qPrintable(read));
    std::abort();
}

// A value as a settings file keeps it: on one line.
QString Saved(QString value)
{
    return value.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

void ExpectSame(const char* what, const QStringList& saved, const QStringList& read)
{
    if (saved.size() != read.size())
        Fail(what, QString::number(saved.size()), QString::number(read.size()));
    for (qsizetype i = 0; i < saved.size(); ++i)
        if (Saved(saved[i]) != read[i])
            Fail(what, saved[i], read[i]);
}

QStringList FavouriteLists()
{
    return QStringList{QString::number(player::FavouriteCount)} + player::FavouritePaths + player::FavouriteLabels +
           player::FavouriteTitles + player::FavouriteArtists + player::FavouriteAlbums + player::FavouriteTempos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UseOwnProgramFolder();
    const QByteArray bytes = Input(data, size);
    const QString path = WriteInput(bytes, QStringLiteral("settings.dat"));
    if (path.isEmpty())
        return 0;

    player::PlayerConfigForm form;
    player::ReadPlayerConfig(path, form);
    player::ReadMainFilt(path);
    player::ReadOffsets(path);
    QStringList clips;
    player::ReadAutoClip(path, clips);
    player::ReadSpeedPitch(path);
    player::ReadClipButtons(path);
    volatile qsizetype sink = static_cast<qsizetype>(player::ReadStatsFile(path).size());
    converter::ReadConverterConfig(path);
    converter::ReadMConfig(path);
    converter::ReadAACConfig(path);
    converter::ReadMoreInfo(path);
    editor::EditorControlValues controls;
    QString folder;
    editor::ReadEditorConfig(path, controls, folder);
    database::LoadDataFilt(path);

    // The tempo cache, used as the song database uses it, written back and read again.
    tags::BPMCache.Load(path);
    for (const tags::TempoCache::Row& row : tags::BPMCache.Rows())
        sink = sink + database::GetBPMOther(row.path).size() + database::TagTempo(row.tempo).size();
    tags::BPMCache.Store(QString::fromUtf8(bytes.left(40)), QString::fromUtf8(bytes.right(8)));
    QStringList cache;
    for (const tags::TempoCache::Row& row : tags::BPMCache.Rows())
        cache << row.tempo << row.path;
    if (tags::BPMCache.Save(tags::TempoCache::DefaultFile())) {
        tags::BPMCache.Load(tags::TempoCache::DefaultFile());
        QStringList read;
        for (const tags::TempoCache::Row& row : tags::BPMCache.Rows())
            read << row.tempo << row.path;
        ExpectSame("tempo cache", cache, read);
    }

    // The favourites' three files, which may disagree: the input's parts between NULs, a file missing where
    // there is no part for it. Shown, changed, saved and read again.
    const QList<QByteArray> parts = bytes.split('\0');
    const QString favourites[] = {player::FavsFile(), player::FavsDefFile(), player::FavsDefTagFile()};
    for (int i = 0; i < 3; ++i) {
        if (i < parts.size())
            Put(favourites[i], parts[i]);
        else
            QFile::remove(favourites[i]);
    }
    player::LoadFavourites();
    for (int k = 0; k <= player::FavouriteCount + 1; ++k)
        sink = sink + player::FavouriteListLine(k).size();
    player::AddFavourite(QString::fromUtf8(parts.value(0)), QStringLiteral("t"), QStringLiteral("a"),
                         QStringLiteral("b"), 120.5f);
    player::RemoveFavourite(1);
    const QStringList stored = FavouriteLists();
    if (player::SaveFavourites()) {
        player::LoadFavourites();
        ExpectSame("favourites", stored, FavouriteLists());
    }
    Put(player::DefaultListFile(), bytes);
    Put(player::DefaultListSideFile(), bytes);
    player::ReadDefaultListFiles();
    sink = sink + clips.size() + folder.size();
    (void)sink;
    return 0;
}

std::vector<QByteArray> FuzzSeeds()
{
    // Numbers in the settings form, words, paths, and a line of each kind that does not parse.
    return {
        " 1 \r\n 0 \r\n 16 \r\n-4 \r\nTrue\r\nFalse\r\n 2.5 \r\n/home/user/Music\r\n 120 \r\n",
        "-1\n99999999999999999999\n1e308\nnan\n&H7FFFFFFF\n\n \nC:\\My Media\\song.mp3\n 3 \n",
        "/music/a.mp3\r\n/music/b.mp3\r\nTitle\r\nAlbum\r\nArtist\r\n095\r\n 7 \r\n",
        "Caf\xe9\r\xC3\xA9\r\r\n\n\r",
        // Favourites whose three files disagree on their count.
        QByteArray("/music/a.mp3\r\n/music/b.mp3\r\n\0A - one\r\n\0title\r\nartist\r\nalbum\r\n127.5\r\nx\r\n", 71),
    };
}
