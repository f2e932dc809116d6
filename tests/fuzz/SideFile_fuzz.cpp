// The play-list side file reader over arbitrary bytes: four lines an entry, any line end, any length.
#include "FuzzBytes.h"
#include "FuzzTarget.h"

#include "player/playlist/PlayListSideFile.h"

using namespace fuzzbytes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = WriteInput(Input(data, size), QStringLiteral("list.VLB"));
    if (path.isEmpty())
        return 0;
    const std::vector<player::SongColumns> entries = player::ReadSideFile(path);
    volatile qsizetype sink = static_cast<qsizetype>(entries.size()) + (entries.empty() ? 0 : entries.back().tempo.size());
    (void)sink;
    return 0;
}

std::vector<QByteArray> FuzzSeeds()
{
    return {
        "Title\r\nAlbum\r\nArtist\r\n120\r\nSecond \xC3\xA9\r\n\r\nSomeone\r\n095\r\n",
        "Short\nentry\n",
        "Caf\xe9\rOld\rMac\r000\r",
    };
}
