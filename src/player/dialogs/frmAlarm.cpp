/*
 * Lets the user edit the shared alarm state: AlarmTime, AlarmMessage and AlarmOn. The constructor
 * builds the controls, fills them from those variables and connects the signals last. While the
 * window is open, edits of hour and minute reach the time label only, whereas the switch writes
 * AlarmOn at once. bntQuit_Click then reads the controls back and stores time and message
 * together.
 */
#include "player/dialogs/frmAlarm.h"

#include "app/RuntimeText.h"
#include "app/Twips.h"
#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace player {

namespace {

// The list is editable, so its text can be something that is not among the entries; callers read
// currentText(), not the index. NoInsert keeps typed text from being added as a new entry. A count
// of 24 gives the values 0 to 23.
QComboBox* timeList(QWidget* parent, const QString& name, int count, double left)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    for (int value = 0; value < count; ++value)
        list->addItem(app::FormatDigits(value, 2));
    app::SetTwips(list, left, 540, 1200, 345);
    return list;
}

// Tells a typed number from blank or wordy text, which twoDigits alone would not report. Blanks
// are removed first, then an optional sign, an optional point and a digit must lead: " 7", "+7"
// and ".5" pass, "" and "x7" do not. Text after the digit is not looked at.
bool holdsNumber(const QString& text)
{
    static const QRegularExpression leadingNumber(QStringLiteral("^[+-]?\\.?\\d"));
    QString compact = text;
    compact.remove(QRegularExpression(QStringLiteral("[ \\t\\r\\n]")));
    return leadingNumber.match(compact).hasMatch();
}

QString twoDigits(const QString& text)
{
    return app::FormatDigits(app::Val(text), 2);
}

} // namespace

frmAlarm::frmAlarm(QWidget* parent)
    : PlayerDialog(parent, QStringLiteral("frmAlarm"), QStringLiteral("Alarm"), Frame::NoClose, 4800, 3780)
{
    MakeLabel(this, QString(), QStringLiteral("Hour"), LabelRole::Caption, 300, 270, 1200, 255);
    MakeLabel(this, QString(), QStringLiteral("Minute"), LabelRole::Caption, 1650, 270, 1200, 255);
    MakeLabel(this, QString(), QStringLiteral("Alarm Time"), LabelRole::Caption, 3060, 270, 1440, 255);
    cboHour = timeList(this, QStringLiteral("cboHour"), 24, 300);
    cboMinute = timeList(this, QStringLiteral("cboMinute"), 60, 1650);
    lblAlarmTime = MakeLabel(this, QStringLiteral("lblAlarmTime"), QString(), LabelRole::Display, 3060, 510, 1440, 405);
    MakeLabel(this, QString(), QStringLiteral("Message"), LabelRole::Caption, 300, 1080, 1500, 255);
    txtMessage = new QLineEdit(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    app::SetTwips(txtMessage, 300, 1350, 4200, 345);
    imgAlarmOn = MakeImage(this, QStringLiteral("imgAlarmOn"), 17, 0, 0, 570, 270);
    imgAlarmOn->hide();
    imgAlarmOff = MakeImage(this, QStringLiteral("imgAlarmOff"), 18, 0, 0, 570, 270);
    imgAlarmOff->hide();
    btnOnOff = MakeImage(this, QStringLiteral("btnOnOff"), 18, 300, 2010, 570, 270, QStringLiteral(" Alarm On / Off "));
    lblIsOnOff = MakeLabel(this, QStringLiteral("lblIsOnOff"), QString(), LabelRole::Title, 990, 1995, 2000, 300);
    bntQuit = wordButton(QStringLiteral("bntQuit"), QStringLiteral("Close"), 1650, 2820, 1500, 480);

    // Load.
    txtMessage->setText(AlarmMessage);
    // A stored "0730" splits into "07" and "30". An empty time leaves both fields empty.
    cboHour->setEditText(AlarmTime.mid(0, 2));
    cboMinute->setEditText(AlarmTime.mid(2, 2));
    // The signals are not connected yet, so the label has to be filled by hand here.
    cboTime_Click();
    // Any value but 1 counts as off and is stored as 0, so the shared variable holds 0 or 1 from
    // here on.
    if (AlarmOn != 1)
        AlarmOn = 0;
    showSwitch();

    // Typing is reported by editTextChanged and a pick from the list by activated; both lead to
    // the same refresh.
    for (QComboBox* list : {cboHour, cboMinute}) {
        connect(list, &QComboBox::activated, this, &frmAlarm::cboTime_Click);
        connect(list, &QComboBox::editTextChanged, this, &frmAlarm::cboTime_Click);
    }
    connect(btnOnOff, &SkinImage::Click, this, &frmAlarm::btnOnOff_Click);
    connect(bntQuit, &SkinImage::Click, this, &frmAlarm::bntQuit_Click);
}

QString frmAlarm::AlarmTimeOf(const QString& hour, const QString& minute)
{
    if (!holdsNumber(hour) || !holdsNumber(minute))
        return QString();
    return twoDigits(hour) + twoDigits(minute);
}

void frmAlarm::cboTime_Click()
{
    lblAlarmTime->setText(twoDigits(cboHour->currentText()) + QLatin1Char(':') + twoDigits(cboMinute->currentText()));
}

void frmAlarm::showSwitch()
{
    const bool on = AlarmOn == 1;
    lblIsOnOff->setText(on ? QStringLiteral("Alarm On") : QStringLiteral("Alarm Off"));
    // imgAlarmOn and imgAlarmOff stay hidden and serve only as holders of the two pictures.
    btnOnOff->setPicture((on ? imgAlarmOn : imgAlarmOff)->Picture());
}

void frmAlarm::btnOnOff_Click()
{
    AlarmOn = AlarmOn == 1 ? 0 : 1;
    showSwitch();
}

void frmAlarm::bntQuit_Click()
{
    AlarmTime = AlarmTimeOf(cboHour->currentText(), cboMinute->currentText());
    AlarmMessage = txtMessage->text();
    accept();
}

} // namespace player
