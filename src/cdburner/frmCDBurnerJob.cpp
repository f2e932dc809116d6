// The burn job of frmCDBurner: conversions, the capacity count, the full disc, the burn and the writer's
// events. Each step ends by starting work whose event leads to the next step.
#include "cdburner/frmCDBurner.h"

#include "app/AppFolder.h"
#include "app/RuntimeText.h"
#include "app/SharedState.h"
#include "cdburner/BurnConversions.h"
#include "player/dialogs/frmMessage.h"
#include "player/window/frmPlayerMain.h"

#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

namespace cdburner {

void frmCDBurner::StartConvert()
{
    if (FullChoice == 3) {
        CurrentSong = ResumeSong;
        PBCDCap->setValue(0);
        ConvertedBytes = 0;
        FullChoice = 0;
    } else {
        CurrentSong = 1;
    }
    DiscFirstSong = CurrentSong;
    if (CurrentSong > SongPaths.size()) {
        endJob();
        return;
    }
    convertSong();
}

void frmCDBurner::convertSong()
{
    lblBurnProgress->setText(QStringLiteral("Converting ") + WavNames[CurrentSong - 1].chopped(4));
    lblBurnProgress->repaint();
    app::BurnConvertDone = 0;
    m_conversions->Start(WavPath(CurrentSong), SongPaths[CurrentSong - 1]);
    WaitForEnd();
}

void frmCDBurner::WaitForEnd()
{
    m_waiting = true;
}

void frmCDBurner::ConvertDone()
{
    QFile wav(WavPath(CurrentSong));
    if (wav.open(QIODevice::ReadOnly)) {
        const qint64 length = wav.size();
        const int add = static_cast<int>(app::RoundHalfEven(length / 1048576.0));
        PBCDCap->setValue(std::min(PBCDCap->maximum(), PBCDCap->value() + add));
        ConvertedBytes += static_cast<double>(length);
    }
    wav.close();
    if (ConvertedBytes >= CapacityBytes) {
        showFullDisc();
        return;
    }
    ++CurrentSong;
    if (CurrentSong <= SongPaths.size()) {
        convertSong();
        return;
    }
    m_discLastSong = SongPaths.size();
    burnDisc();
}

void frmCDBurner::showFullDisc()
{
    // The song that reached the capacity would over-fill this disc: it opens the next one instead. A song
    // that fills a disc on its own fits on none and is left out.
    m_discLastSong = CurrentSong - 1;
    QFile::remove(WavPath(CurrentSong));
    ResumeSong = CurrentSong == DiscFirstSong ? CurrentSong + 1 : CurrentSong;
    optCDGroup->setExclusive(false);
    for (QRadioButton* option : optCD)
        option->setChecked(false);
    optCDGroup->setExclusive(true);
    FullChoice = 0;
    // The count is of the songs this disc keeps: the one that moved on is not among them.
    lblOptions->setText(QStringLiteral("CD Capacity reached. %1 files converted of %2 - select an option.")
                            .arg(m_discLastSong)
                            .arg(SongPaths.size()));
    PanelOption->show();
    PanelOption->raise();
}

void frmCDBurner::cmdOptOK_Click()
{
    const int checked = optCDGroup->checkedId();
    if (checked < 0) {
        message(QStringLiteral("Burn CD"), QStringLiteral("Select an option"), 0);
        return;
    }
    FullChoice = checked + 1;
    PanelOption->hide();
    if (FullChoice == 1) {
        app::RemoveWorkFiles(app::TempFolder());
        endJob();
        return;
    }
    burnDisc();
}

void frmCDBurner::burnDisc()
{
    AudioBurner1->NewCompilation();
    for (int song = DiscFirstSong; song <= m_discLastSong; ++song) {
        if (QFileInfo(WavPath(song)).isFile())
            AudioBurner1->AddTrack(WavPath(song));
    }
    if (AudioBurner1->Tracks().isEmpty()) {
        message(QStringLiteral("Burn CD"), QStringLiteral("No files to burn"), 0);
        endJob();
        return;
    }
    if (AudioBurner1->Burn(false, true, true) == 0) {
        message(QStringLiteral("Burn CD"), QStringLiteral("Can't write to disc"), 0);
        tmrCD->stop();
        lblBurnProgress->clear(); // no song is being converted any more
        return;
    }
    m_player.lblBurningCD->setText(QStringLiteral("Preparing"));
    m_player.imgCDSmall->setPixmap(CDFrames[0]->pixmap());
    m_player.imgCDSmall->show();
    tmrCD->start();
    // Over the player: the burn may end while this is shown, and its end closes this window.
    player::Message(QStringLiteral("This window will now close"),
                    QStringLiteral("The CD will be ejected when burning is complete"), 0, &m_player);
    if (!m_ended)
        hide();
}

void frmCDBurner::Image1_Click()
{
    m_conversions->Stop();
    app::BurnConvertDone = 100;
    endJob();
}

void frmCDBurner::burnProgress(qint64 done, qint64 total)
{
    if (tmrCD->isActive()) {
        tmrCD->stop();
        m_player.imgCDSmall->setPixmap(CDFrames[0]->pixmap());
    }
    if (total == 0)
        return;
    m_player.lblBurningCD->setText(app::FormatDigits(done / (total / 100.0), 2) + QLatin1Char('%'));
}

void frmCDBurner::sessionClosing()
{
    tmrCD->start();
    m_player.lblBurningCD->setText(QStringLiteral("Closing"));
}

void frmCDBurner::burnFinished()
{
    AudioBurner1->Eject();
    stopBurnDisplay();
    app::RemoveWorkFiles(app::TempFolder(), QStringLiteral(".wav"));
    if (FullChoice != 3) {
        endJob();
        return;
    }
    setWindowModality(Qt::ApplicationModal);
    show();
    message(QStringLiteral("Burn CD"), QStringLiteral("Insert another blank CD"), 0);
    StartConvert();
}

void frmCDBurner::burnError()
{
    stopBurnDisplay();
    app::RemoveWorkFiles(app::TempFolder(), QStringLiteral(".wav"));
    message(QStringLiteral("Burn CD"), QStringLiteral("Error writing to CD. Make sure CD is blank."), 0);
    endJob();
}

} // namespace cdburner
