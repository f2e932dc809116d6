// Every reader of the program's own settings and list files over arbitrary bytes: the same input stands
// for each file in turn (player, clip buttons, file filters, cue offsets, auto clips, speed memory, play
// counts, favourites, the default list and its side file, the converter's, the editor's and the database's
// files), read the way the program reads them at start-up.
// The readers fill program-wide tables, so a run may end holding more than it started with; libFuzzer's
// leak search after every such run would take nearly all the time, so this target runs without it.
// fuzz flags: -detect_leaks=0
#include "FuzzBytes.h"
#include "FuzzTarget.h"

#include "app/AppFolder.h"
#include "converter/ConverterSettings.h"
#include "database/TypeFilters.h"
#include "editor/EditorConfig.h"
#include "player/clips/ClipButtons.h"
#include "player/playlist/DefaultList.h"
#include "player/playlist/Favourites.h"
#include "player/playlist/PlayStats.h"
#include "player/state/PlayerSettingsFiles.h"

#include <QFile>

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

    // The readers of fixed names: every file of the set holds the input.
    for (const char* name : {"Favs.lst", "FavsDef.lst", "FavsDefTag.lst"})
        Put(app::ProgramFile(QLatin1String(name)), bytes);
    player::LoadFavourites();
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
    };
}
