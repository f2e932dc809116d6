#pragma once
// The alarm window "Alarm": hour and minute lists, the message shown when the alarm rings and the on/off
// switch. The switch acts at once; Quit, the only way out, stores the time and the message in the shared
// alarm variables. GUI thread.

#include "player/skin/PlayerDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace player {

class SkinImage;

class frmAlarm : public PlayerDialog {
    Q_OBJECT
public:
    explicit frmAlarm(QWidget* parent = nullptr);

    // The alarm time "HHMM" from the two lists' texts: each value as two digits, so that a typed "7"
    // means 07. A list without a number gives no time at all, which never rings.
    static QString AlarmTimeOf(const QString& hour, const QString& minute);

    // Click of either list: the time label follows the lists.
    void cboTime_Click();
    void btnOnOff_Click();
    void bntQuit_Click();

    QComboBox* cboHour = nullptr;
    QComboBox* cboMinute = nullptr;
    QLabel* lblAlarmTime = nullptr;
    QLineEdit* txtMessage = nullptr;
    SkinImage* btnOnOff = nullptr;
    QLabel* lblIsOnOff = nullptr;
    SkinImage* bntQuit = nullptr;
    SkinImage* imgAlarmOn = nullptr;
    SkinImage* imgAlarmOff = nullptr;

private:
    void showSwitch();
};

} // namespace player
