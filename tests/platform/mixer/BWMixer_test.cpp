// The mixer without a sound card (as here and in CI) is a quiet no-op; with one, Open reports the master
// control before it returns. The slider keeps its value as decimal text.
#include "mixer/BWMixer.h"
#include "slider/Slider.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(BWMixer, OpenReportsTheMasterBeforeReturningOrNothingWithoutAMixer)
{
    mixer::BWMixer mixer;
    QSignalSpy changed(&mixer, &mixer::BWMixer::ControlChanged);
    mixer.Open();
    int line = mixer::BWMixer::MasterLineId;
    int control = mixer::BWMixer::MasterControlId;
    if (!mixer.isOpen()) {
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(mixer.GetVolume(line, control, 0), 0);
        EXPECT_FALSE(mixer.SetVolume(line, control, 0, QStringLiteral("40")));
        EXPECT_LT(-1, static_cast<int>(mixer::CaptureElements().size()));
        return;
    }
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(2).toString(), QStringLiteral("MasterVolume"));
    const int before = mixer.GetVolume(line, control, 0);
    EXPECT_TRUE(mixer.SetVolume(line, control, 0, QString::number(before)));
    int wrong = 99;
    EXPECT_EQ(mixer.GetVolume(wrong, control, 0), 0);
}

TEST(Slider, ValueIsDecimalTextAndNonNumbersKeepIt)
{
    slider::Slider s(200, 120);
    EXPECT_EQ(s.Value(), QStringLiteral("120"));
    s.setValueText(QStringLiteral("150"));
    EXPECT_EQ(s.value(), 150);
    s.setValueText(QStringLiteral("abc"));
    EXPECT_EQ(s.value(), 150);
    s.setValueText(QStringLiteral("500"));
    EXPECT_EQ(s.value(), 200);
}
