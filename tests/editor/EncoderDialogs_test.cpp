// The editor's encoder dialogs on the offscreen platform: what they show from the settings, what OK and
// Cancel store, the WMA dialog against a scripted recorder, and the lists the editor fills at load.
#include "editor/EditorState.h"
#include "editor/EncoderSettings.h"
#include "editor/frmAACSetup.h"
#include "editor/frmDialog2.h"
#include "editor/frmMP3Setup.h"
#include "editor/frmWAVSetup.h"
#include "editor/frmWMASetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace editor;

namespace {

// the load's wait for the recorder's formats, cut short for every window of these tests
[[maybe_unused]] const bool ShortFormatsWait = (frmDialog2::FormatsDelayMs = 0, true);

// The tests pick entries by index, so the order matters: 0 is 8000 Hz mono, 3 is 44100 Hz mono and
// 4 is the default format. The last entry is there because "48000 Hz" contains "8000 Hz" and it
// also ends in 8 bits.
const QStringList Formats{QStringLiteral("8000 Hz, Mono, 8 bits"),     QStringLiteral("11025 Hz, Mono, 16 bits"),
                          QStringLiteral("22050 Hz, Stereo, 16 bits"), QStringLiteral("44100 Hz, Mono, 8 bits"),
                          QStringLiteral("44100 Hz, Stereo, 16 bits"), QStringLiteral("48000 Hz, Stereo, 8 bits")};

// The settings are globals that outlive a dialog. Tests that compare them start here, so the
// values stored by an earlier test do not leak in.
void Defaults()
{
    SetMP3Defaults();
    SetWMADefaults();
    SetAACDefaults();
    SetWAVDefaults();
}

} // namespace

// Goes through three rounds on one dialog: changes dropped by Cancel, changes stored by OK, and a
// typed mode. Activate starts each round by showing the settings.
TEST(EncoderDialogs, Mp3ShowsTheSettingsAndStoresOnlyOnOk)
{
    Defaults();
    frmMP3Setup d;
    // The dialog does not fill this list itself. It has to be filled before Activate, which
    // selects the stored format in it.
    d.ComboInputFormats->addItems(Formats);
    d.Activate();
    EXPECT_EQ(d.ComboInputFormats->currentText(), QStringLiteral("44100 Hz, Stereo, 16 bits"));
    EXPECT_EQ(d.cboMP3Mode->currentText(), QStringLiteral("CBR (Constant Bit Rate)"));
    EXPECT_EQ(d.ComboOutputCBR->currentText(), QStringLiteral("128000"));
    EXPECT_TRUE(d.optPresets[1]->isChecked());
    // In CBR mode the stored preset stays checked but cannot be chosen; switching to entry 0 of
    // the mode list enables the presets.
    EXPECT_FALSE(d.optPresets[0]->isEnabled());
    EXPECT_TRUE(d.lblPreset->text().contains(QStringLiteral("170-210kbps")));
    EXPECT_EQ(d.lblMode->text(), QStringLiteral("Setting is > CBR (Constant Bit Rate)"));

    d.cboMP3Mode->setCurrentIndex(0);
    EXPECT_TRUE(d.optPresets[3]->isEnabled());
    EXPECT_EQ(d.lblMode->text(), QStringLiteral("Setting is > Use Presets"));
    d.optPresets[3]->click();
    EXPECT_TRUE(d.lblPreset->text().startsWith(QStringLiteral("This CBR preset (320 kbps)")));
    d.ComboInputFormats->setCurrentIndex(0);
    d.ComboOutputCBR->setCurrentText(QStringLiteral("192000"));
    // The dialog stood at mode 0 and preset 3 at this point, so the stored 1 and 1 show that
    // Cancel wrote neither.
    d.cmdCancel->click();
    EXPECT_EQ(EditorMP3Mode, 1);
    EXPECT_EQ(EditorMP3Preset, 1);

    d.Activate();
    d.cboMP3Mode->setCurrentIndex(0);
    d.optPresets[2]->click();
    d.ComboInputFormats->setCurrentIndex(0);
    d.ComboOutputCBR->setCurrentText(QStringLiteral("192000"));
    // OK takes the chosen text apart: "8000 Hz, Mono, 8 bits" is stored as frequency 8000,
    // channels 1 and bits 8.
    d.cmdOK->click();
    EXPECT_EQ(EditorMP3Mode, 0);
    EXPECT_EQ(EditorMP3Preset, 2);
    EXPECT_EQ(EditorMP3Frequency, 8000);
    EXPECT_EQ(EditorMP3Channels, 1);
    EXPECT_EQ(EditorMP3Bits, 8);
    EXPECT_EQ(EditorMP3BitRate, 192000);

    // a typed mode selects no entry
    d.Activate();
    d.cboMP3Mode->setEditText(QStringLiteral("fast"));
    d.cmdOK->click();
    // The mode stored before was 0, so -1 was written by this OK and is not a leftover.
    EXPECT_EQ(EditorMP3Mode, -1);
}

TEST(EncoderDialogs, WavFindsTheStoredFormatByItsFields)
{
    Defaults();
    frmWAVSetup d;
    d.ComboInputFormats->addItems(Formats);
    // The format is stored as three numbers, not as a list index, so Activate has to find the
    // entry that agrees in all of them.
    EditorWAVFrequency = 8000;
    EditorWAVChannels = 1;
    EditorWAVBits = 8;
    d.Activate();
    EXPECT_EQ(d.ComboInputFormats->currentIndex(), 0); // not "48000 Hz, ..., 8 bits"
    EditorWAVFrequency = 96000;
    d.Activate();
    // No entry has 96000 Hz. The list then stands on its first entry instead of on none.
    EXPECT_EQ(d.ComboInputFormats->currentIndex(), 0);
    d.ComboInputFormats->setCurrentIndex(3);
    d.cmdOK->click();
    EXPECT_EQ(EditorWAVFrequency, 44100);
    EXPECT_EQ(EditorWAVChannels, 1);
    EXPECT_EQ(EditorWAVBits, 8);
    d.ComboInputFormats->setEditText(QStringLiteral("typed"));
    d.cmdOK->click();
    // Text that is no format leaves the stored numbers as they were, unlike the typed mode of the
    // MP3 dialog, which is stored as -1.
    EXPECT_EQ(EditorWAVFrequency, 44100);
}

// The box shows bits per second while the setting holds thousands: 128 appears as 128000, and OK
// divides again.
TEST(EncoderDialogs, AacRoundsTheBitRateHalfToEven)
{
    Defaults();
    frmAACSetup d;
    d.Activate();
    EXPECT_EQ(d.cboAAC->currentText(), QStringLiteral("100"));
    EXPECT_EQ(d.cboAACFreq->currentText(), QStringLiteral("44100"));
    EXPECT_EQ(d.cboAACBitRate->currentText(), QStringLiteral("128000"));
    EXPECT_FALSE(d.chkPhoto->isChecked());
    // The order of the rows counts. 128.5 goes down to 128 and 129.5 up to 130, where plain
    // rounding up would give 129 for the first. "fast" is no number and keeps the value before it,
    // so it must follow the 252 row.
    const struct {
        const char* typed;
        int stored;
    } cases[] = {{"128500", 128}, {"129500", 130}, {"252000", 252}, {"fast", 252}};
    for (const auto& c : cases) {
        d.cboAACBitRate->setEditText(QString::fromLatin1(c.typed));
        d.chkPhoto->setChecked(true);
        d.cmdOK->click();
        EXPECT_EQ(EditorAACBitRate, c.stored) << c.typed;
    }
    EXPECT_EQ(EditorAACAddPhoto, 1);
    EXPECT_EQ(EditorAACChannels, 2);
}

namespace {

// A recorder that answers per format and counts the quality requests.
struct FakeRecorder {
    // Indexed by the recorder's format number; a count of 0 means the format offers no quality
    // mode.
    std::vector<int> qualityCounts;
    int qualityRequests = 0;
    // The functions hold a pointer to this object, so it must outlive the dialog that uses them.
    // The test declares it before the dialog for that reason.
    WmaFormatQueries queries()
    {
        WmaFormatQueries q;
        // Format k gets k + 1 rates, so the length of the filled list tells which format was
        // asked: 5 rates mean format 4, 3 rates format 2.
        q.bitrateCount = [](int k) { return k + 1; };
        q.bitrateAt = [](int k, int i) { return (k + 1) * 1000 + i; };
        // The range is tested before the cast, since a negative index would turn into a huge
        // unsigned one. Outside the range the answer is 0.
        q.qualityCount = [this](int k) { return k >= 0 && k < int(qualityCounts.size()) ? qualityCounts[size_t(k)] : 0; };
        q.qualityAt = [this](int, int i) {
            ++qualityRequests;
            // Gives 10, 0, 30, 40 for the requests 0 to 3. The zero in the second place is there
            // to be left out of the list.
            return i == 1 ? 0 : 10 * (i + 1);
        };
        return q;
    }
};

// Collects the list entries alone. The text in the edit field can differ from all of them, as with
// the quality 90 below.
QStringList ComboItems(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

TEST(EncoderDialogs, WmaAsksTheRecorderPerFormat)
{
    Defaults();
    FakeRecorder fake;
    // Formats 2 and 4 have qualities, the others none. The quality mode steps further down depend
    // on this.
    fake.qualityCounts = {0, 0, 3, 0, 3, 0};
    frmWMASetup d(fake.queries());
    QStringList told;
    d.Tell = [&told](const QString& text) { told << text; };
    d.cboWMAMode->addItems({QStringLiteral("VBR (Variable Bit Rate)"), QStringLiteral("CBR (Constant Bit Rate)")});
    // Placeholders keep the list index equal to the recorder's format number; dropping them would
    // shift each format behind them.
    d.cboWMAInputFormats->addItems({QStringLiteral("----"), QStringLiteral("----"), Formats[2], Formats[3],
                                    Formats[4], Formats[5]});
    d.Activate();
    EXPECT_EQ(d.cboWMAInputFormats->currentIndex(), 4);
    EXPECT_EQ(d.LastFormatIndex, 4);
    EXPECT_EQ(ComboItems(d.cboWmaBits).size(), 5);
    // The stored rate is shown although the recorder offers 5000 to 5004 for this format, so
    // filling the list does not replace the setting.
    EXPECT_EQ(d.cboWmaBits->currentText(), QStringLiteral("128000"));
    EXPECT_EQ(fake.qualityRequests, 4); // a count of 3: requests 0..3
    EXPECT_EQ(ComboItems(d.cboVBRQuality), (QStringList{QStringLiteral(" 10"), QStringLiteral(" 30"), QStringLiteral(" 40")}));
    EXPECT_EQ(d.cboVBRQuality->currentText(), QStringLiteral("90"));

    // a placeholder goes back to the last format, without a message
    d.cboWMAInputFormats->setCurrentIndex(0);
    EXPECT_EQ(d.cboWMAInputFormats->currentIndex(), 4);
    EXPECT_TRUE(told.isEmpty());

    // constant bit rate: another format refills the rates; back again refills them too
    d.cboWMAInputFormats->setCurrentIndex(2);
    EXPECT_EQ(ComboItems(d.cboWmaBits).size(), 3);
    EXPECT_EQ(d.cboWmaBits->currentIndex(), 0);
    d.cboWMAInputFormats->setCurrentIndex(4);
    EXPECT_EQ(ComboItems(d.cboWmaBits).size(), 5);
    EXPECT_EQ(EditorWMAFrequency, 44100); // nothing stored before OK

    // quality mode: a format without qualities says so and goes back, one with them is stored at once
    d.cboWMAMode->setCurrentIndex(0);
    EXPECT_EQ(EditorWMAMode, 0);
    d.cboWMAInputFormats->setCurrentIndex(3);
    EXPECT_EQ(told, QStringList{QStringLiteral("This frequency not available in VBR mode")});
    EXPECT_EQ(d.cboWMAInputFormats->currentIndex(), 4);
    d.cboWMAInputFormats->setCurrentIndex(2);
    EXPECT_EQ(EditorWMAFrequency, 22050);
    // The quality stored with the new format is the first one on offer, " 10" read as a number.
    EXPECT_EQ(EditorWMAQuality, 10);
    d.cmdCancel->click();
    // Cancel does not take back what quality mode stored at the moment of the choice.
    EXPECT_EQ(EditorWMAFrequency, 22050);
}

TEST(EncoderDialogs, TheEditorFillsTheListsOnceFromItsRecorder)
{
    // A second window checks that the lists start afresh: if they were shared or filled twice, the
    // counts below would grow.
    for (int showing = 0; showing < 2; ++showing) {
        frmDialog2 window;
        const QStringList mp3 = ComboItems(window.MP3Setup->ComboInputFormats);
        const QStringList wav = ComboItems(window.WAVSetup->ComboInputFormats);
        const QStringList wma = ComboItems(window.WMASetup->cboWMAInputFormats);
        EXPECT_EQ(mp3, wav);
        EXPECT_EQ(mp3.size(), wma.size());
        EXPECT_EQ(mp3.size(), 28); // 7 rates up to 48000 Hz, 4 forms each
        EXPECT_FALSE(mp3.join(QLatin1Char('|')).contains(QStringLiteral("96000")));
        EXPECT_EQ(mp3.count(QStringLiteral("44100 Hz, Stereo, 16 bits")), 1);
        EXPECT_TRUE(mp3.contains(QStringLiteral("11025 Hz, Mono, 8 bits")));
        EXPECT_FALSE(wma.contains(QStringLiteral("11025 Hz, Mono, 8 bits")));
        EXPECT_TRUE(wma.contains(QStringLiteral("22050 Hz, Mono, 8 bits")));
        // 12 of the 28 places are placeholders, which leaves 16 usable formats. The length stays
        // equal to the other lists, so an index means the same format in all three.
        EXPECT_EQ(wma.count(QStringLiteral("----")), 12);
        EXPECT_EQ(ComboItems(window.WMASetup->cboWMAMode).size(), 2);
    }
}
