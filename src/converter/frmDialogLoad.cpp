// The converter window's load and close, its settings files and what it pushes to the conversion server.
#include "converter/ConverterServer.h"
#include "converter/ConverterSettings.h"
#include "converter/ConverterState.h"
#include "converter/OutputFolders.h"
#include "converter/TagCarryOver.h"
#include "converter/frmDialog.h"
#include "converter/frmSetup.h"

#include "app/AppFolder.h"
#include "app/SharedState.h"
#include "app/Twips.h"
#include "audioconvert/NCTAudioConvert3.h"
#include "filepick/PickerState.h"
#include "id3component/ID3TagComponent.h"
#include "player/state/PlayerState.h"
#include "player/tools/UnloadWindow.h"
#include "player/window/frmPlayerMain.h"
#include "recorder/ActiveSoundRecorder.h"
#include "tagattr/ID3VX.h"
#include "tags/GenreTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace converter {

using player::ChosenOutputFolder;
using player::OutputFolder;

void frmDialog::Form_Load()
{
    delete cTags;
    cTags = new tagattr::ID3VX(this);
    Tags->Attach(cTags);
    genres::InitGenre();
    id3component::TagComponent().StartupSwitch = true;
    UpdateFormatCaptions();
    SetConverterDefaults();
    flgBack = 1;
    flgConvert = 0;

    delete AudioConvert1; // stops a conversion it still runs
    AudioConvert1 = new audioconvert::NCTAudioConvert3(this);
    connectServer();
    AudioConvert1->RunActive = true;
    Frequency = 44100;
    Channels = 2;
    // The setup window's MP2 list at "320 bit": its click sets the bit rate and pushes the targets.
    MP2Bitrate = 320;
    SetOthersFormats();
    AudioConvert1->InitValue = 500;
    AudioConvert1->SetOggFormat(44100, 2, 128, 0, 0, -1);
    ApplyWmaAvailability(AudioConvert1->WmaFormatText());
    // The G.726 list at "4 bit" and the G.723 list at "3 bit", each with its click.
    G726Bits = 4;
    SetOthersFormats();
    G723Bits = 3;
    SetOthersFormats();
    viewEvent->clear();

    LoadConfig();
    // Each load starts at the start folder, whatever the settings files held for the output folder.
    OutputFolder = app::StartFolder;
    ChosenOutputFolder = OutputFolder;
    filepick::LastPickerFolder = app::StartFolder;
    SetType();
    if (ConverterFormHeight == 0)
        ConverterFormHeight = static_cast<int>(app::Tw(height()));
    // Tracks a CD extraction left behind.
    app::RemoveWorkFolderWavs();
    if (m_player && m_player->ActiveSoundRecorder1) {
        recorder::ActiveSoundRecorder& recorder = *m_player->ActiveSoundRecorder1;
        recorder.EncodeFormats.ForCdRipping = 1;
        if (player::CDDBAvailable == 0) {
            recorder.CdDriveCount();
            recorder.CddbCheckConnection();
        }
    }

    AudioConvert1->SetMp3Format(44100, 128, 2);
    AudioConvert1->InitMode = 2;
    Frequency = 44100;
    Channels = 2;
    G726Bits = 4;
    AudioConvert1->Mp3Settings.ChannelMode = 2;
    AudioConvert1->Mp3Settings.Bitrate = 128;
    ConverterLoadedOnce = true;
    SetMP3Format();

    if (!QFileInfo(OutputFolder).isDir()) {
        player::SetDirForMusicFolder = 0;
        cmdSetOutputDir_Click();
        UpdateSaveLable();
    }
    if (!QFileInfo(app::StartFolder).isDir())
        app::StartFolder = OutputFolder;
    // A stored mode is switched off and on again, which redraws its tick and the folder label.
    if (MirrorFolders == 1) {
        DoSaveType(1);
        DoSaveType(1);
    }
    if (SameFolderAsSource == 1) {
        DoSaveType(0);
        DoSaveType(0);
    }
}

void frmDialog::ApplyWmaAvailability(const QString& wmaFormatText)
{
    WmaAvailable = !wmaFormatText.isEmpty();
    if (!WmaAvailable && Formats.IsOn(OutputFormat::WMA))
        Formats.TurnOn(OutputFormat::None);
}

void frmDialog::LoadConfig()
{
    TurnOn(OutputFormat::MP3);
    AddCoverToTags = 1;
    AACAddCover = 1;
    OutputFolder = app::StartFolder;
    filepick::LastPickerFolder = app::StartFolder;

    const ConverterConfigFolders folders = ReadConverterConfig(app::ProgramFile(QStringLiteral("ConverterConfig.dat")));
    if (OutputFolder.isEmpty())
        OutputFolder = folders.outputFolder;
    if (app::StartFolder.isEmpty())
        app::StartFolder = folders.startFolder;
    ReadMConfig(app::ProgramFile(QStringLiteral("MConfig.dat")));
    app::DirectRipping = 0;
    if (CoverSize >= 1 && CoverSize <= 49)
        CoverSize = 150;
    // The setup window's MP2 list takes the stored rate; its click pushes the targets again.
    if (MP2Bitrate > 0)
        SetOthersFormats();
    const OutputFormat stored = FormatOfNumber(ChosenFormatIndex);
    if (stored != OutputFormat::None && (stored != OutputFormat::WMA || WmaAvailable))
        TurnOn(stored);
    if (OutputFolder.isEmpty()) {
        OutputFolder = app::MyMediaFolder();
        ChosenOutputFolder = OutputFolder;
    }
    UpdateSaveLable();
    if (filepick::LastPickerFolder.isEmpty())
        filepick::LastPickerFolder = app::MyMediaFolder();
    ReadAACConfig(app::ProgramFile(QStringLiteral("AACConfig.dat")));
    ReadMoreInfo(app::ProgramFile(QStringLiteral("MoreInfo.dat")));
}

void frmDialog::SaveConfig()
{
    OutputFolder = ChosenOutputFolder;
    WriteAACConfig(app::ProgramFile(QStringLiteral("AACConfig.dat")));
    WriteConverterConfig(app::ProgramFile(QStringLiteral("ConverterConfig.dat")));
    if (AudioConvert1)
        RefreshStoredMp3(AudioConvert1->Mp3Settings);
    WriteMConfig(app::ProgramFile(QStringLiteral("MConfig.dat")));
    WriteMoreInfo(app::ProgramFile(QStringLiteral("MoreInfo.dat")));
}

void frmDialog::SetOthersFormats()
{
    if (AudioConvert1)
        PushOtherFormats(*AudioConvert1, Frequency, Channels, AifcType);
}

void frmDialog::SetMP3Format()
{
    if (!AudioConvert1)
        return;
    // The stored values count once the MP3 dialog or a settings file gave them, saved or not.
    if (StoredMP3.MP3Bitrate < 1) {
        AudioConvert1->Mp3Settings.ChannelMode = 2;
        return;
    }
    PushStoredMp3(AudioConvert1->Mp3Settings);
}

void frmDialog::Form_QueryUnload()
{
    QFile::remove(app::ProgramFile(QStringLiteral("Temp.wav")));
    ConverterHidden = 0;
    if (const FormatOption* option = OptionOf(Formats.Chosen()); option && option->number != 0)
        ChosenFormatIndex = option->number;
    SaveConfig();
    m_closing = true;
    player::UnloadWindow("frmAbout");
    player::UnloadWindow("frmExtract");
    // The setup window goes with its two option dialogs; the next load starts them afresh.
    delete Setup;
    Setup = nullptr;
    for (const char* name : {"frmLyrics", "frmMain", "frmRipCD"})
        player::UnloadWindow(name);
    if (RunWorking() || m_state != RunState::Idle)
        AbortConversion = 1;
    // A decode or an encode the recorder runs for this window ends with it.
    if (m_state == RunState::Decoding || m_state == RunState::Encoding) {
        if (m_player && m_player->ActiveSoundRecorder1)
            m_player->ActiveSoundRecorder1->ConvertStop();
        m_state = RunState::Idle;
    }
    // Stopped before it goes, so that the run's wait finds an idle server and no event follows.
    if (AudioConvert1) {
        AudioConvert1->Stop();
        AudioConvert1->deleteLater();
        AudioConvert1 = nullptr;
    }
    endAhead();
}

} // namespace converter
