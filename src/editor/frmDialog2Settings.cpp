// The editor's encoder dialogs with their lists, and its settings file.
#include "editor/frmDialog2.h"

#include "app/AppFolder.h"
#include "app/RuntimeText.h"
#include "editor/EditorConfig.h"
#include "editor/EditorState.h"
#include "editor/frmAACSetup.h"
#include "editor/frmMP3Setup.h"
#include "editor/frmWAVSetup.h"
#include "editor/frmWMASetup.h"
#include "recorder/ActiveSoundRecorder.h"
#include "slider/Slider.h"
#include "wavplayer/NCTWavPlayer.h"

#include <QComboBox>
#include <QDir>
#include <QProgressBar>

namespace editor {

// Creates the three encoder dialogs on the first call, then adds the recorder's formats to their
// input lists. This has to run before InitWMAEncoder, which uses WMASetup without a null test.
void frmDialog2::InitMP3EncoderOptions()
{
    // The three dialogs are made together, so testing one pointer is enough. This window is their
    // parent and deletes them. The recorder for the WMA queries is picked once, here; a later
    // change of m_playerRecorder does not reach the dialog.
    if (!MP3Setup) {
        MP3Setup = new frmMP3Setup(this);
        WAVSetup = new frmWAVSetup(this);
        WMASetup = new frmWMASetup(WmaQueriesOf(m_playerRecorder ? m_playerRecorder : ActiveSoundRecorder1), this);
    }
    const int count = ActiveSoundRecorder1->FormatCount(0);
    for (int i = 0; i < count; ++i) {
        const QString text = ActiveSoundRecorder1->FormatText(0, i);
        const int rate = static_cast<int>(app::Val(text.left(6)));
        if (rate <= 0)
            break; // a text that gives no rate ends the fill
        // Formats above 48000 go into none of the lists. The WMA dialog hands its row number to
        // the recorder as the format index, so the two agree only while such formats come after
        // the ones that are kept.
        if (rate > 48000)
            continue;
        MP3Setup->ComboInputFormats->addItem(text);
        WAVSetup->ComboInputFormats->addItem(text);
        // the WMA list keeps every position; formats the encoder does not list stand as "----"
        WMASetup->cboWMAInputFormats->addItem(rate >= 22025 ? text : QStringLiteral("----"));
    }
}

void frmDialog2::InitWMAEncoder()
{
    // The row is the mode number: 0 for VBR, 1 for CBR, and CheckFreq compares with 1. Adding the
    // first row to the empty box also selects it, which runs the dialog's handler and sets
    // EditorWMAMode to 0.
    WMASetup->cboWMAMode->addItem(QStringLiteral("VBR (Variable Bit Rate)"));
    WMASetup->cboWMAMode->addItem(QStringLiteral("CBR (Constant Bit Rate)"));
}

QString frmDialog2::ConfigPath()
{
    return QDir(app::AppFolder()).filePath(QStringLiteral("AEConfig.dat"));
}

namespace {

// The sliders in the settings file's order.
std::array<slider::Slider*, SliderCount> SliderOrder(const frmDialog2& w)
{
    // Reading and writing both go through this one list, so a slider's place here is its index in
    // EditorControlValues::Sliders. Swapping two entries would give the values of an existing file
    // to the wrong sliders.
    return {w.SlAmpDec, w.SlAmpInc, w.SlEchoAmp, w.SlEchoDelay, w.slFadeEnd, w.SlFadeStart,
            w.SlNormalize, w.SlStretch, w.Volume, w.Gain};
}

EditorControlValues ControlValues(const frmDialog2& w)
{
    const wavplayer::NCTWavPlayer& wave = *w.NCTWavPlayer1;
    EditorControlValues c;
    c.OutputDeviceIndex = wave.OutputDeviceIndex;
    c.InputDeviceIndex = wave.InputDeviceIndex;
    c.SelectDuringPlay = wave.SelectDuringPlay;
    c.ViewOption = wave.ViewOption;
    c.WorkFolder = wave.WorkFolder;
    c.RedrawEnabled = wave.RedrawEnabled;
    c.HorizontalScaleEnabled = wave.HorizontalScaleEnabled;
    c.HorizontalScaleUnit = wave.HorizontalScaleUnit;
    c.VerticalScaleUnit = wave.VerticalScaleUnit;
    c.HorizontalGrid = wave.HorizontalGrid;
    c.VerticalGrid = wave.VerticalGrid;
    c.VerticalScaleEnabled = wave.VerticalScaleEnabled;
    c.SaveExtraInfo = wave.SaveExtraInfo;
    const wavplayer::WaveformColors& colors = w.NCTWavPlayer1->Colors();
    // The count comes from the settings side, so the player's colour array must hold at least that
    // many entries.
    std::copy_n(colors.begin(), c.Colors.size(), c.Colors.begin());
    const auto order = SliderOrder(w);
    for (int i = 0; i < SliderCount; ++i)
        c.Sliders[size_t(i)] = order[size_t(i)]->value();
    return c;
}

} // namespace

void frmDialog2::LoadConfig()
{
    // The values start as a snapshot of the live controls, so a field that ReadEditorConfig leaves
    // alone goes back to its control unchanged.
    EditorControlValues c = ControlValues(*this);
    const bool exists = ReadEditorConfig(ConfigPath(), c, Run.SourceFolder);
    wavplayer::NCTWavPlayer& wave = *NCTWavPlayer1;
    wave.OutputDeviceIndex = c.OutputDeviceIndex;
    wave.InputDeviceIndex = c.InputDeviceIndex;
    wave.SelectDuringPlay = c.SelectDuringPlay;
    wave.ViewOption = c.ViewOption;
    wave.RedrawEnabled = c.RedrawEnabled;
    wave.HorizontalScaleEnabled = c.HorizontalScaleEnabled;
    wave.HorizontalScaleUnit = c.HorizontalScaleUnit;
    wave.VerticalScaleUnit = c.VerticalScaleUnit;
    wave.HorizontalGrid = c.HorizontalGrid;
    wave.VerticalGrid = c.VerticalGrid;
    wave.VerticalScaleEnabled = c.VerticalScaleEnabled;
    wave.SaveExtraInfo = c.SaveExtraInfo;
    std::copy(c.Colors.begin(), c.Colors.end(), wave.Colors().begin());
    wave.update();
    // the stored volume goes to the control at load; the system's master volume is read, not set, then
    const QSignalBlocker quiet(Volume);
    const auto order = SliderOrder(*this);
    for (int i = 0; i < SliderCount; ++i)
        order[size_t(i)]->setValue(c.Sliders[size_t(i)]);
    // This has to follow the loop, which gives Gain its stored value. When the read returns false,
    // VUGain keeps what it shows.
    if (exists)
        VUGain->setValue(Gain->value());
}

void frmDialog2::SaveConfig()
{
    // a failed write leaves the old file as it was; nothing is said
    WriteEditorConfig(ConfigPath(), ControlValues(*this), Run.SourceFolder);
}

void frmDialog2::showEncoderDialog(QDialog* dialog)
{
    // exec() returns only once the dialog is closed. The pointer is null until
    // InitMP3EncoderOptions has run, and the call then does nothing.
    if (dialog)
        dialog->exec();
}

} // namespace editor
