// The converter's whole run over an album of ten 4-minute songs (WAV to MP3 192 kbit/s, MP3 to Ogg q5,
// WAV to M4A 128 kbit/s, WAV to WMA 128 kbit/s) from the converter window with N encodes at once, beside
// the same ffmpeg command lines run N at a time by xargs -P N, in turns; N is the cores this program may
// use, for both. Both sides are whole processes timed from spawn to exit: ours is this program started
// again with "--album", which opens the player and converter windows, runs the album and exits; theirs is
// xargs with its ten ffmpeg processes. Target: the run at 0.9 of ffmpeg's speed or better, that is a
// time ratio of 1.11 or less. Prints the load of the machine and the converter's peak memory.
#include "converter/ConverterSettings.h"
#include "converter/ConverterState.h"
#include "converter/frmDialog.h"

#include "app/Settings.h"
#include "app/SharedState.h"
#include "app/Wait.h"
#include "audioconvert/NCTAudioConvert3.h"
#include "common/Tools.h"
#include "common/Turns.h"
#include "filepick/PickerHooks.h"
#include "filepick/SkinButton.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

constexpr int Songs = 10;
QString g_folder;
int g_workers = 1;

QString Stem(int i)
{
    return QStringLiteral("song%1").arg(i, 2, 10, QLatin1Char('0'));
}

QString Source(int i, const char* extension)
{
    return g_folder + QStringLiteral("/in/") + Stem(i) + QLatin1Char('.') + QLatin1String(extension);
}

bool Ffmpeg(const QStringList& arguments)
{
    return benchtools::Run(QStringLiteral("ffmpeg"),
                           QStringList{QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error")} +
                               arguments);
}

bool MakeSources()
{
    for (int i = 0; i < Songs; ++i) {
        // Pink noise under a tone that differs per song, so that no two encodes are alike.
        if (!Ffmpeg({QStringLiteral("-filter_complex"),
                     QStringLiteral("anoisesrc=d=240:c=pink:a=0.3:r=44100:s=%1[a];sine=f=%2:d=240:r=44100[b];"
                                    "[a][b]amerge=inputs=2")
                         .arg(i + 1)
                         .arg(220 + 20 * i),
                     QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), Source(i, "wav")}) ||
            !Ffmpeg({QStringLiteral("-i"), Source(i, "wav"), QStringLiteral("-c:a"), QStringLiteral("libmp3lame"),
                     QStringLiteral("-b:a"), QStringLiteral("192k"), Source(i, "mp3")}))
            return false;
    }
    return true;
}

QString FreshFolder(const char* name)
{
    const QString out = g_folder + QLatin1Char('/') + QLatin1String(name);
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    return out;
}

struct Album {
    const char* name; // on the command line and in the table
    converter::OutputFormat format;
    const char* input;                                             // extension of the sources
    const char* output;                                            // extension of the outputs
    std::function<void(audioconvert::NCTAudioConvert3&)> settings; // the converter's side
    QStringList codec;                                             // ffmpeg's side, the same settings
};

const Album Mp3{"mp3",
                converter::OutputFormat::MP3,
                "wav",
                "mp3",
                [](audioconvert::NCTAudioConvert3& s) {
                    s.Mp3Settings.VbrMethod = -1;
                    s.Mp3Settings.Bitrate = 192;
                    s.Mp3Settings.Quality = 5;
                },
                {"-c:a", "libmp3lame", "-b:a", "192k", "-compression_level", "5"}};
const Album Ogg{"ogg",
                converter::OutputFormat::OGG,
                "mp3",
                "ogg",
                [](audioconvert::NCTAudioConvert3& s) { s.SetOggFormat(44100, 2, 128, 0, 0, 500); },
                {"-c:a", "libvorbis", "-q:a", "5"}};
// The converter's AAC setting: 128 kbit/s at 44100 Hz, stereo.
const Album M4a{"m4a",
                converter::OutputFormat::M4A,
                "wav",
                "m4a",
                [](audioconvert::NCTAudioConvert3&) {},
                {"-c:a", "aac", "-b:a", "128k", "-ar", "44100", "-ac", "2"}};
const Album Wma{"wma",
                converter::OutputFormat::WMA,
                "wav",
                "wma",
                [](audioconvert::NCTAudioConvert3& s) { s.SetWmaProfile(24); },
                {"-c:a", "wmav2", "-b:a", "128k"}};

const Album* const Albums[] = {&Mp3, &Ogg, &M4a, &Wma};

// The child: one run of `album` through the windows; 0 when every song was converted.
int RunAlbum(const Album& album)
{
    app::Settings().setValue(QStringLiteral("Converter/Workers"), g_workers);
    player::frmPlayerMain player;
    converter::frmDialog window(&player);
    window.Form_Load();
    QString message;
    filepick::ShowPickerMessage = [&message](QWidget*, const QString& text, const QString&, filepick::MessageIcon) {
        message = text;
    };
    converter::PlayDoneSound = 0;
    converter::NoAACTagForm = 1;
    converter::AACBitRate = 128;
    converter::AACFrequency = 44100;
    const QString out = FreshFolder("run");
    player::OutputFolder = out;
    player::ChosenOutputFolder = out;
    for (int i = 0; i < Songs; ++i) {
        window.lstQueue->addItem(Stem(i) + QLatin1Char('.') + QLatin1String(album.input));
        window.lstFullFileName->addItem(Source(i, album.input));
    }
    window.lstQueue->setCurrentRow(0);
    window.TurnOn(album.format);
    album.settings(*window.AudioConvert1);
    window.btnStartConversion_Click();
    app::WaitUntil([&] { return !message.isEmpty() && window.State() == converter::frmDialog::RunState::Idle; }, -1);
    filepick::ShowPickerMessage = nullptr;
    return message.startsWith(QLatin1String("Conversion complete")) && QDir(out).entryList(QDir::Files).size() == Songs
               ? 0
               : 1;
}

// ffmpeg once per song, N at a time, the song names read from `stems`.
std::vector<std::string> Commands(const Album& album, const QString& stems, const QString& out)
{
    std::vector<std::string> argv = {"xargs", "-0", "-a", stems.toStdString(), "-P", std::to_string(g_workers),
                                     "-I{}", "ffmpeg", "-y", "-v", "error", "-i",
                                     (g_folder + QStringLiteral("/in/{}.") + QLatin1String(album.input)).toStdString()};
    for (const QString& word : album.codec)
        argv.push_back(word.toStdString());
    argv.push_back((out + QStringLiteral("/{}.") + QLatin1String(album.output)).toStdString());
    return argv;
}

QString LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
                                          : QStringLiteral("unknown");
}

} // namespace

int main(int argc, char** argv)
{
    // The child: --album NAME FOLDER WORKERS.
    if (argc == 5 && std::strcmp(argv[1], "--album") == 0) {
        g_folder = QString::fromLocal8Bit(argv[3]);
        g_workers = std::max(1, std::atoi(argv[4]));
        QApplication app(argc, argv);
        app::StartFolder = g_folder + QStringLiteral("/in");
        for (const Album* album : Albums)
            if (std::strcmp(album->name, argv[2]) == 0)
                return RunAlbum(*album);
        return 2;
    }
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    g_folder = dir.path();
    // The program folder and the music folder of the run are the bench's own; the child inherits them.
    qputenv("KORVANE_HOME", QFile::encodeName(g_folder + QStringLiteral("/home")));
    qputenv("KORVANE_AUDIO", "null");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    QDir().mkpath(g_folder + QStringLiteral("/in"));
    QDir().mkpath(g_folder + QStringLiteral("/home"));
    g_workers = std::max(1, QThread::idealThreadCount());
    if (!MakeSources()) {
        std::fprintf(stderr, "Cannot make the album with ffmpeg\n");
        return 1;
    }
    const QString stems = g_folder + QStringLiteral("/stems");
    {
        QFile list(stems);
        if (!list.open(QIODevice::WriteOnly))
            return 1;
        for (int i = 0; i < Songs; ++i)
            list.write(Stem(i).toUtf8() + '\0');
    }
    std::printf("Work: %d songs of 4 minutes per format; %d encodes at once on both sides (ours: this program "
                "--album FORMAT; theirs: xargs -0 -a LIST -P %d -I{} ffmpeg -y -v error -i IN/{}.EXT CODEC "
                "OUT/{}.EXT)\nLoad average before: %s\n",
                Songs, g_workers, g_workers, qPrintable(LoadAverage()));
    benchturns::Side memory;
    for (const Album* album : Albums) {
        const std::vector<std::string> ours = {QCoreApplication::applicationFilePath().toStdString(), "--album", album->name, g_folder.toStdString(),
                                               std::to_string(g_workers)};
        const auto oursRun = benchturns::Process(ours, album == &Mp3 ? &memory : nullptr);
        const benchturns::Pair pair = benchturns::InTurns(3, oursRun, [&] {
            const QString out = FreshFolder("ffmpeg");
            const double seconds = benchturns::Process(Commands(*album, stems, out))();
            return seconds >= 0 && QDir(out).entryList(QDir::Files).size() == Songs ? seconds : -1;
        });
        const std::string name = std::string("convert-run-") + album->name;
        benchturns::Print(name.c_str(), pair, benchtarget::Goal::AtMost, 1.11);
        if (!pair.failed)
            std::printf("  speed against ffmpeg: %.2f (target 0.9 or more)\n", 1 / pair.Ratio());
    }
    std::printf("Load average after: %s\n", qPrintable(LoadAverage()));
    std::printf("Peak memory of the converter's process (WAV to MP3): %ld MB\n", memory.maxRssKb / 1024);
    return 0;
}
