// The play-list reader over arbitrary bytes in each of its three forms (M3U, PLS, WPL, told by the
// content), UTF-16 and code-page text, Windows paths of any length, stream addresses and file URLs.
#include "FuzzBytes.h"
#include "FuzzTarget.h"

#include "engine/PlayListFiles.h"

using namespace fuzzbytes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = WriteInput(Input(data, size), QStringLiteral("list.m3u"));
    QStringList entries;
    if (!path.isEmpty() && engine::ReadPlayListFile(path, entries)) {
        volatile qsizetype sink = entries.size() + (entries.isEmpty() ? 0 : entries.last().size());
        (void)sink;
    }
    return 0;
}

std::vector<QByteArray> FuzzSeeds()
{
    return {
        "#EXTM3U\r\n#EXTINF:123,Someone - Song\r\nsub/song one.mp3\r\n\r\n# note\r/abs/two.ogg\n"
        "C:\\Users\\Me\\Music\\Rock\\y.wav\r\n\\\\server\\share\\x.mp3\r\nfile:///C:/Music/a.mp3\r\n"
        "http://radio.example/stream\r\n..\\up\\z.wav\r\nC:\\Program Files\\Korvane\\clip.wav\r\n",
        "[playlist]\r\nFile2=/b.mp3\r\nTitle2=B\r\nFile1=a.mp3\r\nFile10=C:\\x\\y.mp3\r\nNumberOfEntries=3\r\nVersion=2\r\n",
        "<?wpl version=\"1.0\"?><smil><head><title>t</title></head><body><seq><media src=\"..\\Music\\x.wav\"/>"
        "<MEDIA SRC=\"https://radio.example/b.ogg\"/><media src=\"&amp;&#233;.mp3\"/></seq></body></smil>",
        QByteArray("\xff\xfe", 2) + QByteArray("R\0o\0c\0k\0/\0y\0.\0w\0a\0v\0\r\0\n\0", 24),
        "Caf\xe9 \x96 \x93x\x94.wav\r\n",
    };
}
