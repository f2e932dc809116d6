// The whole CD path through the program's wiring, as a user goes through it: the converter's CD button,
// the CD window asking the CD database, the tracks ticked, Extract, Go, and the converter's run over the
// ripped tracks. Two discs in a row, to MP3 and then to M4A; mutagen reads what was written.
#include "common/FakeCddb.h"
#include "common/Fixtures.h"

#include "app/AppFolder.h"
#include "app/CdText.h"
#include "app/SharedState.h"
#include "app/Wait.h"
#include "cd/frmExtract.h"
#include "cd/frmRipCD.h"
#include "converter/ConverterSettings.h"
#include "converter/ConverterState.h"
#include "converter/frmDialog.h"
#include "filepick/SkinButton.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"
#include "recorder/ActiveSoundRecorder.h"
#include "ripper/Quillon.h"
#include "wiring/ProgramWiring.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Rips test discs and converts them by driving the real windows. The fixture wires the program,
// opens the player and loads the converter, then a disc is inserted and the converter's CD button
// clicked, while a timer plays the user in each modal window that comes up. The disc image and the
// database's replies must change together, since the ripper reads the one and the titles come from
// the other. What the run wrote is then compared as tags, file names and messages.
struct Disc {
    QString cue;
    QByteArray answer; // the CD database's entry
};

// What mutagen reads of each file of the folder: "name: title|artist|album|track|genre".
QStringList ReadTags(const QString& folder)
{
    // Names are sorted, so the lines come in the same order whatever order the folder is listed
    // in. A missing tag prints as an empty field. For M4A just the first number of the track pair
    // is printed, so the same track reads 1/3 as MP3 and 1 as M4A.
    QByteArray out;
    fixtures::RunPython(QStringLiteral(R"(
import sys, os, mutagen
for name in sorted(os.listdir(sys.argv[1])):
    f = mutagen.File(os.path.join(sys.argv[1], name))
    t = f.tags or {}
    if name.endswith('.mp3'):
        g = lambda k: str(t[k].text[0]) if k in t else ''
        fields = [g('TIT2'), g('TPE1'), g('TALB'), g('TRCK'), g('TCON')]
    else:
        g = lambda k: str(t[k][0]) if k in t else ''
        trk = t['trkn'][0] if 'trkn' in t else (0, 0)
        fields = [g('\xa9nam'), g('\xa9ART'), g('\xa9alb'), str(trk[0]), g('\xa9gen')]
    print(name + ': ' + '|'.join(fields))
)"),
                        {folder}, &out);
    // Trimming removes the newline after the last line, which would otherwise add an empty entry
    // to the list.
    return QString::fromUtf8(out).trimmed().split(QLatin1Char('\n'));
}

// The fixture owns the player window through window, while converter merely points at what
// LoadConverter returned. TearDown therefore closes the converter first and destroys the player
// after it.
class CdToConverter : public ::testing::Test {
protected:
    void SetUp() override
    {
        out = QDir::cleanPath(fixtures::TempPath(QStringLiteral("cd_to_converter")));
        // ReadTags lists the whole folder, so a file left from before would show up as an extra
        // track.
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        app::StartFolder = out;
        player::CDDBAvailable = -1;
        converter::PlayDoneSound = 0;
        converter::ConvertingCD = 0;
        // The list holds references, so the loop sets the program's own variables; a list of plain
        // ints would hold constant copies that int& cannot bind to.
        for (int& filter : {std::ref(app::FilterNormalise), std::ref(app::FilterAmplify), std::ref(app::FilterFadeIn),
                            std::ref(app::FilterFadeOut), std::ref(app::FilterCropEnd), std::ref(app::FilterCropStart)})
            filter = 0;
        // Number and title are switched on, album, artist and the number at the end off, which
        // gives names like 01 Opening.
        app::CDDBFileNameParts = {1, 1, 0, 0, 0};
        // Disc one: titles for two tracks of three, a genre the extract window's list holds. Disc two: no
        // titles, a genre it does not hold.
        discs = {{fixtures::WriteCdImage(QStringLiteral("disc_one"), {75, 75, 75}),
                  "DTITLE=Band One / First Album\r\nDYEAR=2001\r\nDGENRE=Rock\r\n"
                  "TTITLE0=Opening\r\nTTITLE1=\r\nTTITLE2=Closing\r\n"},
                 {fixtures::WriteCdImage(QStringLiteral("disc_two"), {75, 75}),
                  "DTITLE=Band Two / Second Album\r\nDYEAR=2002\r\nDGENRE=Shoegaze\r\n"
                  "TTITLE0=\r\nTTITLE1=\r\n"}};
        // The disc goes in before the wiring, because WireProgram hands the image named in
        // KORVANE_CD_IMAGE to the ripping library.
        insert(discs[0]);
        app::WireProgram();
        window = std::make_unique<player::frmPlayerMain>();
        window->ActiveSoundRecorder1->setCddbServer(server.address());
        converter = &converter::LoadConverter(window.get());
        player::OutputFolder = out;
        player::ChosenOutputFolder = out;
    }
    void TearDown() override
    {
        if (converter)
            converter->close();
        // Objects given to deleteLater are destroyed here, while the player window still exists,
        // instead of waiting for an event loop that may not run again before the reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.reset();
        qunsetenv("KORVANE_CD_IMAGE");
        player::CDDBAvailable = 0;
    }
    void insert(const Disc& disc)
    {
        qputenv("KORVANE_CD_IMAGE", disc.cue.toLocal8Bit());
        quillon::SetDiscImage(disc.cue);
        // The line with a single dot ends a database entry, so a Disc's answer holds just its
        // KEY=value lines.
        fixtures::StandardReplies(server, "200 misc 00000000 x\r\n", "210 misc 00000000 follows\r\n" + disc.answer + ".\r\n");
    }

    // The converter's CD button, then the user's part in each window that opens; returns the messages shown.
    QStringList ripAndConvert()
    {
        QStringList messages;
        bool ended = false;
        QTimer poll;
        // A modal window runs an event loop of its own, in which this timer goes on firing. That
        // is how the windows are operated while the call that opened them has not returned.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (auto* cd = qobject_cast<cdwin::frmRipCD*>(modal)) {
                // Ask the CD database once; with its answer in, every track ticked and Extract.
                if (!modal->property("asked").toBool()) {
                    // The mark is kept on the window itself: the 5 ms poll does not repeat a step
                    // on the same window, and a newly made one starts without it.
                    modal->setProperty("asked", true);
                    // Queued instead of called, so that the poll handler returns before a click
                    // opens a further modal loop. With cd as the context, the call is dropped if
                    // the window is gone by then.
                    QTimer::singleShot(0, cd, [cd] { cd->cmdCDDB_Click(); });
                } else if (!cd->lblAlbumName->text().isEmpty() && !modal->property("extracting").toBool()) {
                    modal->setProperty("extracting", true);
                    QTimer::singleShot(0, cd, [cd] {
                        cd->cmdPanelClose_Click();
                        // Track rows count from 1, so the last one is TrackRows() itself.
                        for (int track = 1; track <= cd->TrackRows(); ++track)
                            cd->SetTicked(track, true);
                        cd->cmdExtract_Click();
                    });
                }
            } else if (auto* extract = qobject_cast<cdwin::frmExtract*>(modal)) {
                if (!modal->property("go").toBool()) {
                    modal->setProperty("go", true);
                    QTimer::singleShot(100, extract, [extract] { extract->cmdGo_Click(); });
                }
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                // Each box is recorded once, then accepted from the event loop so that the run can
                // go on.
                if (!modal->property("seen").toBool()) {
                    modal->setProperty("seen", true);
                    messages << box->text().trimmed();
                    QTimer::singleShot(0, box, &QMessageBox::accept);
                }
            }
        });
        poll.start(5);
        // The connection ends with its first signal, because the lambda writes to a local of this
        // call while the same converter serves the next disc.
        QObject::connect(converter, &converter::frmDialog::CdPathEnded, converter, [&] { ended = true; },
                         Qt::SingleShotConnection);
        converter->btnConvertCD->click();
        // The end signal alone is not enough: a window may still be open, and a message in it not
        // yet collected.
        EXPECT_TRUE(app::WaitUntil([&] { return ended && !QApplication::activeModalWidget(); }, 120000));
        return messages;
    }

    fixtures::FakeCddb server;
    std::vector<Disc> discs;
    QString out;
    std::unique_ptr<player::frmPlayerMain> window;
    converter::frmDialog* converter = nullptr;
};

} // namespace

// One converter serves both formats and all four rips, so anything carried over from the disc
// before would show in the next disc's tags. An untitled track is tagged by its number, as Track
// 02. Its file takes the name before it when there is one, giving 02 01 Opening, and Automatic
// when the disc has no titles at all.
TEST_F(CdToConverter, TwoDiscsInARowToMp3ThenM4aKeepEachDiscsTitlesGenreAndTrackNumbers)
{
    const struct {
        converter::OutputFormat format;
        const char* extension;
        QStringList expected;
    } passes[] = {
        {converter::OutputFormat::MP3, ".mp3",
         {"01 Opening.mp3: Opening|Band One|First Album|1/3|Rock",
          "02 01 Opening.mp3: Track 02|Band One|First Album|2/3|Rock",
          "03 Closing.mp3: Closing|Band One|First Album|3/3|Rock",
          "01 Automatic.mp3: Track 01|Band Two|Second Album|1/2|Shoegaze",
          "02 Automatic.mp3: Track 02|Band Two|Second Album|2/2|Shoegaze"}},
        {converter::OutputFormat::M4A, ".m4a",
         {"01 Opening.m4a: Opening|Band One|First Album|1|Rock",
          "02 01 Opening.m4a: Track 02|Band One|First Album|2|Rock",
          "03 Closing.m4a: Closing|Band One|First Album|3|Rock",
          "01 Automatic.m4a: Track 01|Band Two|Second Album|1|Shoegaze",
          "02 Automatic.m4a: Track 02|Band Two|Second Album|2|Shoegaze"}},
    };
    converter::NoAACTagForm = 1;
    for (const auto& pass : passes) {
        SCOPED_TRACE(pass.extension);
        converter->TurnOn(pass.format);
        QStringList tags;
        for (const Disc& disc : discs) {
            insert(disc);
            // The folder is emptied for each disc, so that ReadTags sees that disc's files alone;
            // tags collects both discs in the order of expected.
            QDir(out).removeRecursively();
            QDir().mkpath(out);
            EXPECT_EQ(ripAndConvert(), QStringList{"Conversion complete, files saved in " + out});
            tags << ReadTags(out);
        }
        EXPECT_EQ(tags.join(QLatin1Char('\n')).toStdString(), pass.expected.join(QLatin1Char('\n')).toStdString());
        EXPECT_TRUE(app::WorkFolderWavs().isEmpty());
    }
}

// A 300-character title from the CD database (two-byte letters where it is cut) names its track within a file
// name's 255 bytes, with room for the temporary a save goes through; a track whose file cannot be written is
// named in the extract window and counted in the run.
TEST_F(CdToConverter, ALongTitleFitsAFileNameAndATrackThatCannotBeRippedIsCounted)
{
    // 300 characters but 365 bytes in UTF-8, since each of the last 65 letters takes two.
    const QString title = QString(235, QLatin1Char('L')) + QString(65, QChar(0x00e9));
    insert({fixtures::WriteCdImage(QStringLiteral("disc_long"), {75, 75, 75}),
            "DTITLE=Band Three / Long Album\r\nDYEAR=2003\r\nDGENRE=Rock\r\nTTITLE0=" + title.toUtf8() +
                "\r\nTTITLE1=Middle\r\nTTITLE2=Last\r\n"});
    // A folder standing at the path of track two's WAV keeps a file from being created there.
    const QString blocked = app::TempFolder() + QStringLiteral("/02 Middle.wav");
    ASSERT_TRUE(QDir().mkpath(blocked));
    converter->TurnOn(converter::OutputFormat::MP3);
    const QString failure = QStringLiteral("Track 02: its file cannot be written");
    EXPECT_EQ(ripAndConvert().join("\n").toStdString(),
              ("These tracks could not be ripped:\r\n" + failure + "\nConversion complete, files saved in " + out +
               "\r\n2 of 3 tracks of the disc converted; failed:\r\n" + failure)
                  .toStdString());
    // 3 bytes for the number, 235 for the one-byte letters, 2 for one accented letter and 4 for
    // the extension make 244. One more accented letter would make 246, over the limit.
    const QString first = QStringLiteral("01 ") + title.left(236) + QStringLiteral(".mp3");
    EXPECT_EQ(first.toUtf8().size(), app::MaxSafeNameBytes);
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name).join("\n").toStdString(),
              (first + QStringLiteral("\n03 Last.mp3")).toStdString());
    const QStringList tags = ReadTags(out);
    // The total stays 3 although one track failed. value(0) gives an empty string when nothing was
    // written, so the check fails without reading past the list.
    EXPECT_TRUE(tags.value(0).endsWith(QStringLiteral("|Band Three|Long Album|1/3|Rock")))
        << tags.join("\n").toStdString();
    EXPECT_TRUE(app::WorkFolderWavs().isEmpty());
    // The blocking folder lies in the program's temporary folder, where it would also stop a later
    // rip of the same name.
    QDir(blocked).removeRecursively();
}
