// The setup window's deferred and immediate settings, and the Ogg options dialog it opens.
#include "player/ModalDriver.h"

#include "converter/ConverterSettings.h"
#include "converter/frmDialog.h"
#include "converter/frmMP3.h"
#include "converter/frmOgg.h"
#include "converter/frmSetup.h"

#include "app/Wait.h"
#include "audioconvert/NCTAudioConvert3.h"
#include "common/Fixtures.h"
#include "filepick/SkinButton.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace converter;

namespace {

// The window is opened through the converter, as a user would open it. The settings are globals
// that outlive a test, so each test first sets the ones it relies on.
class Setup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before loading and again after it, so that the tests work in the temporary folder
        // whatever Form_Load does to the value.
        player::OutputFolder = fixtures::TempDir();
        ModalDriver driver;
        converter.Form_Load();
        player::OutputFolder = fixtures::TempDir();
    }
    // Shows the window as Image5 does, lets `change` act on it, and presses Close.
    void showAndClose(const std::function<void(frmSetup&)>& change)
    {
        // The action runs inside Image5_Click while the window is open. Capturing by reference is
        // enough, since the driver ends with this method.
        ModalDriver driver({[&](QWidget* window) {
            auto* setup = qobject_cast<frmSetup*>(window);
            ASSERT_NE(setup, nullptr);
            change(*setup);
            // Closing writes the deferred settings, which is why callers check those after this
            // method has returned.
            setup->cmdQuit->click();
        }});
        if (converter.Setup)
            converter.Setup->setProperty("driven", false); // shown again: the driver acts on it again
        converter.Image5_Click();
    }

    // The player is declared first because the converter takes its address when built; in the
    // reverse order of destruction the converter also goes first.
    player::frmPlayerMain player;
    frmDialog converter{&player};
};

} // namespace

TEST_F(Setup, DeferredSettingsFillAndWriteBack)
{
    // A case runs before, then change in the open window, then check once it is closed. The first
    // shows that opening and closing alone may change a value: 160 is not in the list, so 150 is
    // shown and then stored. A quality of "abc" is no number, so the old 100 stays.
    const struct {
        const char* name;
        std::function<void()> before;
        std::function<void(frmSetup&)> change;
        std::function<void()> check;
    } cases[] = {
        {"cover size not in the list", [] { CoverSize = 160; },
         [](frmSetup& s) { EXPECT_EQ(s.cboResize->currentText(), "150"); }, [] { EXPECT_EQ(CoverSize, 150); }},
        {"cover size off", [] { CoverSize = 0; }, [](frmSetup& s) { EXPECT_EQ(s.cboResize->currentText(), "Off"); },
         [] { EXPECT_EQ(CoverSize, 0); }},
        {"off chosen", [] { CoverSize = 200; }, [](frmSetup& s) { s.cboResize->setCurrentText("Off"); },
         [] { EXPECT_EQ(CoverSize, 0); }},
        {"quality that is no number", [] { AACQuality = 100; }, [](frmSetup& s) { s.cboAAC->setCurrentText("abc"); },
         [] { EXPECT_EQ(AACQuality, 100); }},
        {"bit rate in bit/s", [] { AACBitRate = 64; },
         [](frmSetup& s) {
             // The setting is kept in kbit/s but listed in bit/s: 64 is shown as 64000, and the
             // chosen 128000 is stored as 128.
             EXPECT_EQ(s.cboAACBitRate->currentText(), "64000");
             s.cboAACBitRate->setCurrentText("128000");
         },
         [] { EXPECT_EQ(AACBitRate, 128); }},
        {"tag form shown when not suppressed", [] { NoAACTagForm = 0; },
         [](frmSetup& s) {
             // The box has the opposite sense of the setting: 0 shows it ticked, and clearing it
             // stores 1.
             EXPECT_TRUE(s.chkIDForm->isChecked());
             s.chkIDForm->setChecked(false);
         },
         [] { EXPECT_EQ(NoAACTagForm, 1); }},
        {"AAC channels and bits forced",
         [] {
             // One channel and 8 bits are put in to be overwritten: closing stores 2 and 16
             // although no control is touched.
             AACChannels = 1;
             AACBits = 8;
         },
         [](frmSetup&) {},
         [] {
             EXPECT_EQ(AACChannels, 2);
             EXPECT_EQ(AACBits, 16);
         }},
        {"stop on error", [] { ContinueOnError = 0; },
         [](frmSetup& s) {
             // Here too the box and the setting are opposites: not continuing on an error shows as
             // stopping on one.
             EXPECT_TRUE(s.chkStopOnError->isChecked());
             s.chkStopOnError->setChecked(false);
         },
         [] { EXPECT_EQ(ContinueOnError, 1); }},
        {"filters and their amounts",
         [] {
             // Box 5 belongs to FilterCropStart and box 0 to FilterNormalise. One starts on and
             // one off, so a mix-up of the two indexes shows.
             FilterCropStart = 1;
             FilterNormalise = 0;
             FilterFadeOutSecs = 4;
         },
         [](frmSetup& s) {
             EXPECT_TRUE(s.chkFilters[5]->isChecked());
             EXPECT_EQ(s.lstFadeOut->currentText(), "4");
             s.chkFilters[0]->setChecked(true);
             s.lstFadeOut->setCurrentText("7");
         },
         [] {
             // The crop filter was not touched, so its 1 must come back unchanged beside the two
             // new values.
             EXPECT_EQ(FilterCropStart, 1);
             EXPECT_EQ(FilterNormalise, 1);
             EXPECT_EQ(FilterFadeOutSecs, 7);
         }},
        {"done sound", [] { PlayDoneSound = 1; }, [](frmSetup& s) { EXPECT_TRUE(s.chkSound->isChecked()); },
         [] { EXPECT_EQ(PlayDoneSound, 1); }},
    };
    // The same converter serves the cases one after another, so what one case leaves in the
    // globals is there for the next unless its own before replaces it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        showAndClose(c.change);
        c.check();
    }
}

TEST_F(Setup, ImmediateControlsActOnTheServerAtOnce)
{
    // The checks stand inside the action, while the window is still open; after it closes they
    // could not tell an immediate setting from a deferred one.
    showAndClose([&](frmSetup& s) {
        // The start is put beyond the end on purpose: both values are taken as they are, and
        // moving one slider does not push the other.
        s.sldrStartPos->setValue(80);
        s.sldrEndPos->setValue(20);
        EXPECT_EQ(converter.AudioConvert1->StartPercent, 80);
        EXPECT_EQ(converter.AudioConvert1->EndPercent, 20);
        EXPECT_EQ(ConvertStartPos, 80);
        EXPECT_EQ(ConvertEndPos, 20);

        // Keeps the texts from before the click, so the change can be shown as well as the result.
        QStringList before;
        const QStringList twelve = {"MP2",  "ADPCM", "GSM",  "VOX",  "DSP",  "ULAW",
                                    "ALAW", "RAW",   "AIFC", "G721", "G723", "G726"};
        for (const QString& format : twelve)
            before << s.FormatStrings[format]->text();
        s.opFreq[0]->click();
        EXPECT_EQ(converter.Frequency, 8000);
        // every target re-pushed at 8000 Hz; MP2's lowest rate is 16000 Hz
        for (const QString& format : twelve)
            EXPECT_TRUE(s.FormatStrings[format]->text().contains(format == "MP2" ? ", 16000 Hz," : ", 8000 Hz,"))
                << format.toStdString() << " " << s.FormatStrings[format]->text().toStdString();
        // Entry 5 of the list is ULAW. Its text must differ from before, or it might have said
        // 8000 Hz all along and the loop would prove nothing.
        EXPECT_NE(s.FormatStrings["ULAW"]->text(), before[5]);

        s.cbomp2bits->setCurrentIndex(5);
        // Qt sends activated for a user's choice and not for setCurrentIndex, so the signal is
        // sent by hand. The G723 box below reacts to the index change itself.
        emit s.cbomp2bits->activated(5);
        EXPECT_EQ(MP2Bitrate, 320);
        s.cmbG723Bits->setCurrentIndex(1);
        EXPECT_EQ(G723Bits, 5);
        // The label is compared with the server's own description, so the test does not depend on
        // what profile 3 stands for.
        s.udWMAProfile->setValue(3);
        EXPECT_EQ(s.FormatStrings["WMA"]->text(), converter.AudioConvert1->WmaFormatText());
    });
}

TEST_F(Setup, OggDialogAppliesItsThreeModesAndWritesThem)
{
    frmSetup setup(converter);
    frmOgg ogg(converter, &setup);
    const QString source = fixtures::TempPath("source.wav");
    ASSERT_TRUE(fixtures::WriteToneWav(source, 440, 2.0));
    // Encodes the tone with the format the server holds at that moment. The signal is connected
    // before the conversion starts, so the 100 percent report cannot be missed, and done stays
    // true once it is set. The wait gives up after 30 seconds, which fails the test.
    const auto encode = [&](const QString& name) {
        const QString out = fixtures::TempPath(name);
        bool done = false;
        QObject::connect(converter.AudioConvert1, &audioconvert::NCTAudioConvert3::ConvertBlock,
                         [&done](int percent) { done = done || percent == 100; });
        converter.AudioConvert1->ConvertToOgg(source, out);
        EXPECT_TRUE(app::WaitUntil([&] { return done; }, 30000));
        return out;
    };

    ogg.chQuality->click();
    // The slider counts in hundredths, so 900 is quality 9, just as QualityTip turns 350 into 3.5.
    ogg.sldrQuality->setValue(900);
    // Must come before encode, which converts with the server's format and knows nothing of the
    // dialog's controls.
    ogg.ApplyOggFormat();
    EXPECT_EQ(setup.FormatStrings["OGG"]->text(), converter.AudioConvert1->OggFormatText());
    const QString byQuality = encode("quality.ogg");

    // The second click turns quality mode off again, so the nominal bit rate decides. Position 1
    // stands for 112 kbit, which the probe reports as 112000.
    ogg.chQuality->click();
    ogg.sldrBitrate->setValue(1);
    EXPECT_EQ(ogg.lblBitrate->text(), "Current nominal bitrate: 112 kbit");
    ogg.ApplyOggFormat();
    const QString byRate = encode("rate.ogg");

    for (const QString& path : {byQuality, byRate})
        EXPECT_EQ(fixtures::ProbeStreamValue(path, "codec_name"), "vorbis");
    EXPECT_EQ(fixtures::ProbeStreamValue(byRate, "bit_rate"), "112000");
    EXPECT_GT(QFileInfo(byQuality).size(), QFileInfo(byRate).size()); // quality 9 spends more bits

    // Turns VBR on, then off with the second click. Afterwards the quality frame is disabled,
    // while the VBR frame stays as the first click left it.
    ogg.chVbr->click();
    EXPECT_TRUE(ogg.frmVbr->isEnabled());
    ogg.chVbr->click();
    EXPECT_FALSE(ogg.frmQuality->isEnabled());
    EXPECT_TRUE(ogg.frmVbr->isEnabled()); // keeps its state
    ogg.cmdDefault_Click();
    EXPECT_EQ(ogg.BitRate, 128);
    EXPECT_FALSE(ogg.QualityEnabled);
    EXPECT_FALSE(ogg.VbrEnabled);

    // German writes a decimal comma, so this shows that the tip keeps the point under any default
    // locale of that kind. A whole quality such as 300 loses its decimals, and both tips begin
    // with a blank.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(frmOgg::QualityTip(350), " 3.5");
    EXPECT_EQ(frmOgg::QualityTip(300), " 3");
    // The default locale belongs to the whole process and would otherwise reach later tests.
    QLocale::setDefault(QLocale::c());
}

TEST_F(Setup, Mp3DialogShowsAndAppliesTheServersSettings)
{
    frmSetup setup(converter);
    // A reference and not a copy, so what ApplySettings writes to the server can be read through
    // it.
    audioconvert::Mp3SettingsObject& object = converter.AudioConvert1->Mp3Settings;
    // A rate of 0 is shown as 48 000 Hz, and applying the dialog then stores that rate as 48000.
    object.SampleRate = 0;
    object.Bitrate = 192;
    object.Channels = 1;
    object.ChannelMode = 3;
    // Set before the dialog is built, because the constructor already fills the controls.
    StoredMP3.MP3DialogTab = 0;
    frmMP3 mp3(converter, &setup);
    EXPECT_EQ(mp3.cmbFrequency->currentText(), "48 000 Hz");
    EXPECT_EQ(frmMP3::BitrateStep(mp3.sldrBitrate->value()), 192);
    // The slider can stand just on fixed steps, and 40 is not one of them. The title shows the
    // real rate, the slider keeps 192, and ApplySettings below stores the slider's 192 over the
    // 40.
    object.Bitrate = 40;
    mp3.ShowSettings();
    EXPECT_EQ(mp3.frmBitrate->title(), "Current bitrate: 40 kbit");
    EXPECT_EQ(frmMP3::BitrateStep(mp3.sldrBitrate->value()), 192); // 40 is no step: the slider stays
    EXPECT_EQ(mp3.cmbChMode->currentText(), "Mono");

    // The stored number decides which control can be used: 4 enables the ABR bit rate, 0 to 3 the
    // VBR quality, and -1 neither. MTRH, for example, stores 3 and leaves the quality enabled and
    // the ABR rate disabled.
    const struct {
        const char* method;
        int stored;
    } methods[] = {{"None", -1}, {"Default", 0}, {"MTRH", 3}, {"ABR", 4}};
    for (const auto& m : methods) {
        mp3.cmbVBRCodingMethod->setCurrentText(m.method);
        mp3.ApplySettings();
        EXPECT_EQ(object.VbrMethod, m.stored) << m.method;
        EXPECT_EQ(mp3.udAbrBitrate->isEnabled(), m.stored == 4) << m.method;
        EXPECT_EQ(mp3.udVbrQuality->isEnabled(), m.stored >= 0 && m.stored < 4) << m.method;
    }
    EXPECT_EQ(object.SampleRate, 48000);
    EXPECT_EQ(object.Bitrate, 192);
    EXPECT_EQ(object.Channels, 1);
    EXPECT_EQ(object.ChannelMode, 3); // Mono keeps the channel mode
    EXPECT_EQ(setup.FormatStrings["MP3"]->text(), converter.AudioConvert1->Mp3FormatText());

    // Default from the Preset tab: the CD preset, shown and stored
    mp3.TabMP3->setCurrentIndex(3);
    mp3.cmdDefault_Click();
    // The expected values come from the same preset applied to a fresh object, so they follow the
    // preset if its numbers change.
    audioconvert::Mp3SettingsObject cd;
    cd.ApplyPreset(9);
    EXPECT_EQ(mp3.Preset, 9);
    EXPECT_EQ(object.Bitrate, cd.Bitrate);
    EXPECT_EQ(object.VbrMethod, cd.VbrMethod);
    EXPECT_EQ(mp3.frmBitrate->title(), "Current bitrate: " + QString::number(cd.Bitrate) + " kbit");
    EXPECT_EQ(StoredMP3.MP3DialogTab, 3);
    EXPECT_EQ(StoredMP3.MP3DialogPreset, 9);
}

TEST_F(Setup, Mp3DialogShowsNoPresetAndTheAbrTargetInForceUntilOneIsChosen)
{
    frmSetup setup(converter);
    audioconvert::Mp3SettingsObject& object = converter.AudioConvert1->Mp3Settings;
    // These values are in force before the dialog opens, and the stored ones are 0. A stored
    // target of 0 counts as none, so the dialog shows the server's 128.
    object.Bitrate = 128;
    object.VbrMethod = -1;
    object.AbrBitrate = 128;
    StoredMP3.MP3DialogTab = 0;
    StoredMP3.MP3DialogPreset = 0;
    StoredMP3.MP3DialogAbrTarget = 0;
    frmMP3 mp3(converter, &setup);
    // A stored preset of 0 means none chosen and must not tick the option at index 0.
    for (QRadioButton* option : mp3.opPreset)
        EXPECT_FALSE(option->isChecked()) << option->text().toStdString() << " while 128 kbit/s CBR is in force";
    EXPECT_EQ(mp3.udAbrBitrate->value(), 128);
    EXPECT_EQ(mp3.lblTargetBitRate->text(), "128");

    // A new dialog is needed, since the stored preset is read while the dialog is being built;
    // number 4 then ticks the option at index 4.
    StoredMP3.MP3DialogPreset = 4;
    frmMP3 again(converter, &setup);
    EXPECT_TRUE(again.opPreset[4]->isChecked());
}

TEST_F(Setup, Mp3DialogChoicesReachRealFiles)
{
    frmSetup setup(converter);
    StoredMP3.MP3DialogTab = 0;
    frmMP3 mp3(converter, &setup);
    const QString source = fixtures::TempPath("mp3source.wav");
    ASSERT_TRUE(fixtures::WriteToneWav(source, 440, 3.0));
    // Works like the helper in the Ogg test: connect first, start the conversion, then wait up to
    // 30 seconds for 100 percent.
    const auto encode = [&](const QString& name) {
        const QString out = fixtures::TempPath(name);
        bool done = false;
        QObject::connect(converter.AudioConvert1, &audioconvert::NCTAudioConvert3::ConvertBlock,
                         [&done](int percent) { done = done || percent == 100; });
        converter.AudioConvert1->ConvertToMP3(source, out);
        EXPECT_TRUE(app::WaitUntil([&] { return done; }, 30000));
        return out;
    };
    // With no VBR method the slider's rate holds for the whole file, so the probe must report
    // exactly 192000.
    mp3.cmbVBRCodingMethod->setCurrentText("None");
    mp3.sldrBitrate->setValue(11); // 192
    // The list shows rates with a blank between the thousands, and the text must match an entry
    // exactly; the file then has 32000.
    mp3.cmbFrequency->setCurrentText("32 000 Hz");
    mp3.ApplySettings();
    const QString cbr = encode("cbr.mp3");
    EXPECT_EQ(fixtures::ProbeStreamValue(cbr, "bit_rate"), "192000");
    EXPECT_EQ(fixtures::ProbeStreamValue(cbr, "sample_rate"), "32000");

    mp3.cmbVBRCodingMethod->setCurrentText("New");
    mp3.chWriteVBRHeader->setChecked(true);
    mp3.cmbFrequency->setCurrentText("44 100 Hz");
    mp3.ApplySettings();
    const QString vbr = encode("vbr.mp3");
    // The VBR header sits in the first audio frame, so the start of the file is enough to search,
    // with room for a small tag ahead of it.
    EXPECT_TRUE(fixtures::ReadFile(vbr).left(4096).contains("Xing"));
    EXPECT_EQ(fixtures::ProbeStreamValue(vbr, "codec_name"), "mp3");
}
