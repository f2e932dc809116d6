/*
 * Lets the user edit the player's shared settings. The constructor creates the controls, connects
 * them and then loads the values; btnDone_Click turns the controls back into numbers and flags and
 * closes the dialog. Until then most edits exist only in the widgets, but the default fade times,
 * the slider sound level, the update tick, the folder and the clearing of cue offsets go to shared
 * state from their own handlers. Typed numbers are clamped to a range per setting, and a stored
 * offset that its list does not offer survives Done unchanged.
 */
#include "player/window/frmPlayerSetup.h"

#include "app/RuntimeText.h"
#include "app/Twips.h"
#include "player/dialogs/frmMessage.h"
#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"
#include "player/tools/ToolHooks.h"
#include "player/window/frmPlayerMain.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <limits>

namespace player {

namespace {

// Offsets in seconds, kept as text because showOffset looks them up by their printed form; an
// entry written "05" would not be found for 5. The values set by btnFadeDefault_Click, 2 and 35
// here and 8 in the list below, must stay in the lists or Defaults would show a blank.
const char* const MatchOffsets[] = {"0", "2", "5", "10", "15", "20", "25", "30", "35", "40", "50", "60"};
const char* const ButtonOffsets[] = {"0", "2", "4", "8", "12", "16"};

// The whole number a text box holds, kept within the setting's width.
qint64 wholeNumber(const QString& text, qint64 low, qint64 high)
{
    // Rounding comes before clamping, and halves go to the even number: "2.5" gives 2 and "3.5"
    // gives 4. With the 16-bit limits "40000" becomes 32767.
    return std::clamp<qint64>(app::RoundHalfEven(app::Val(text)), low, high);
}

constexpr qint64 Int16Min = std::numeric_limits<qint16>::min();
constexpr qint64 Int16Max = std::numeric_limits<qint16>::max();
constexpr qint64 Int32Max = std::numeric_limits<qint32>::max();

// Taking the array by reference lets the compiler supply its length, so lists of different sizes
// share this code. The parent widget owns the returned box.
template <std::size_t N>
QComboBox* offsetList(QWidget* parent, const QString& name, const char* const (&items)[N], double left, double top)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    for (const char* item : items)
        list->addItem(QLatin1String(item));
    app::SetTwips(list, left, top, 1050, 330);
    return list;
}

// A stored offset shows as its list entry; one that is not in the list shows nothing.
void showOffset(QComboBox* list, int value)
{
    // findText returns -1 for a missing entry, and index -1 clears the box. A stored 7 therefore
    // shows blank, and chosenOffset then returns the 7 it was handed.
    list->setCurrentIndex(list->findText(QString::number(value)));
}

// The selected entry as a number; with nothing shown the setting keeps its value.
int chosenOffset(const QComboBox* list, int value)
{
    return list->currentIndex() < 0 ? value : static_cast<int>(wholeNumber(list->currentText(), 0, Int32Max));
}

QLineEdit* numberBox(QWidget* parent, const QString& name, double left, double top, double width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    app::SetTwips(box, left, top, width, 330);
    return box;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& text, double left, double top, double width)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    app::SetTwips(box, left, top, width, 330);
    return box;
}

} // namespace

// The dialog is parented to the player window unless another parent is given. The player pointer
// is also kept for the lyrics label and may be null.
frmPlayerSetup::frmPlayerSetup(frmPlayerMain* player, QWidget* parent)
    : PlayerDialog(parent ? parent : player, QStringLiteral("frmPlayerSetup"), QStringLiteral("Player Setup"),
                   Frame::NoClose, 8400, 6390),
      m_player(player)
{
    buildFadeColumn();
    buildOptionColumn();

    MakeLabel(this, QString(), QStringLiteral("Default Folder"), LabelRole::Caption, 240, 4440, 1500, 270);
    lblPath = MakeLabel(this, QStringLiteral("lblPath"), QString(), LabelRole::Value, 240, 4710, 6240, 330);
    btnChange = wordButton(QStringLiteral("btnChange"), QStringLiteral("Change"), 6600, 4650, 1560, 420);
    // Decided once, when the dialog is built: without a folder dialog to call, the button stays
    // disabled.
    btnChange->setEnabled(static_cast<bool>(ShowFolderDialog));
    cmdClearOffsets = wordButton(QStringLiteral("cmdClearOffsets"),
                                 QStringLiteral("Clear manual offset positions for all songs"), 240, 5400, 5160, 480);
    btnDone = wordButton(QStringLiteral("btnDone"), QStringLiteral("Done"), 6600, 5400, 1560, 480);

    connect(btnDone, &SkinImage::Click, this, &frmPlayerSetup::btnDone_Click);
    connect(btnFadeDefault, &SkinImage::Click, this, &frmPlayerSetup::btnFadeDefault_Click);
    connect(btnChange, &SkinImage::Click, this, &frmPlayerSetup::btnChange_Click);
    connect(cmdClearOffsets, &SkinImage::Click, this, &frmPlayerSetup::cmdClearOffsets_Click);
    connect(btnSup, &SkinImage::Click, this, &frmPlayerSetup::btnSup_Click);
    connect(btnSdown, &SkinImage::Click, this, &frmPlayerSetup::btnSdown_Click);
    // The clicked signal comes from the user and not from setChecked, so loading the form does not
    // run this handler.
    connect(chkUpdates, &QCheckBox::clicked, this, &frmPlayerSetup::chkUpdates_Click);

    // Loading comes last because it writes to controls that the two build methods create.
    Form_Load();
}

// Builds the timing rows. Captions and inputs are placed separately, so a row's top in the table
// must match the top given to its input further down.
void frmPlayerSetup::buildFadeColumn()
{
    const struct {
        const char* caption;
        const char* unit;
        double top;
    } rows[] = {
        {"Fade time", "Milliseconds", 300},
        {"Fade In Button Timer", "Milliseconds", 900},
        {"Fade In Button Start Offset", "Seconds", 1500},
        {"Auto Mix Start Offset", "Seconds", 2100},
        {"Beat Match Start Offset", "Seconds", 2700},
    };
    for (const auto& row : rows) {
        MakeLabel(this, QString(), QLatin1String(row.caption), LabelRole::Value, 240, row.top, 2400, 330);
        MakeLabel(this, QString(), QLatin1String(row.unit), LabelRole::Caption, 3840, row.top, 1200, 330);
    }
    txtFadeIn = numberBox(this, QStringLiteral("txtFadeIn"), 2700, 300, 1050);
    txtFadeTimer = numberBox(this, QStringLiteral("txtFadeTimer"), 2700, 900, 1050);
    cboFadeButtonOffset = offsetList(this, QStringLiteral("cboFadeButtonOffset"), ButtonOffsets, 2700, 1500);
    // The names run crosswise to the captions: cboBeatMatchOffset sits in the Auto Mix row and
    // holds AutoMixStartOffset, while cboMatchOnOffset sits in the Beat Match row and holds
    // BeatMatchStartOffset. Form_Load, Done and Defaults rely on this pairing.
    cboBeatMatchOffset = offsetList(this, QStringLiteral("cboBeatMatchOffset"), MatchOffsets, 2700, 2100);
    cboMatchOnOffset = offsetList(this, QStringLiteral("cboMatchOnOffset"), MatchOffsets, 2700, 2700);
    // Kept for the fader values they show; never read back.
    txtFadeOut = numberBox(this, QStringLiteral("txtFadeOut"), 0, 0, 600);
    txtFadeInDelay = numberBox(this, QStringLiteral("txtFadeInDelay"), 0, 0, 600);
    txtFadeOutDelay = numberBox(this, QStringLiteral("txtFadeOutDelay"), 0, 0, 600);
    // These boxes have no place in the layout and would cover the top left corner if they were
    // shown.
    for (QLineEdit* hidden : {txtFadeOut, txtFadeInDelay, txtFadeOutDelay})
        hidden->hide();
    btnFadeDefault = wordButton(QStringLiteral("btnFadeDefault"), QStringLiteral("Defaults"), 240, 3360, 1560, 480,
                                QStringLiteral(" Default fade settings "));
}

void frmPlayerSetup::buildOptionColumn()
{
    // The column's controls are placed relative to this edge, so changing it moves them together,
    // apart from the order buttons' own spacing.
    constexpr double left = 5160;
    chkAlert = checkBox(this, QStringLiteral("chkAlert"), QStringLiteral("Song ending alert bar"), left, 300, 3000);
    chkLyrics = checkBox(this, QStringLiteral("chkLyrics"), QStringLiteral("Show Lyrics"), left, 720, 3000);
    chkUpdates =
        checkBox(this, QStringLiteral("chkUpdates"), QStringLiteral("Check for updates at startup"), left, 1140, 3000);
    chkSongPositionSliderSound = checkBox(this, QStringLiteral("chkSongPositionSliderSound"),
                                          QStringLiteral("Song position slider sound"), left, 1560, 3000);
    btnSdown = wordButton(QStringLiteral("btnSdown"), QStringLiteral("-"), left + 300, 1950, 420, 330);
    lblSliderSoundNum =
        MakeLabel(this, QStringLiteral("lblSliderSoundNum"), QString(), LabelRole::Display, left + 780, 1950, 420, 330);
    lblSliderSoundNum->setAlignment(Qt::AlignCenter);
    btnSup = wordButton(QStringLiteral("btnSup"), QStringLiteral("+"), left + 1260, 1950, 420, 330);
    chkEarlyStop = checkBox(this, QStringLiteral("chkEarlyStop"), QStringLiteral("Stop after"), left, 2490, 1320);
    txtEarlyCount = numberBox(this, QStringLiteral("txtEarlyCount"), left + 1380, 2490, 600);
    MakeLabel(this, QString(), QStringLiteral("songs"), LabelRole::Value, left + 2100, 2490, 900, 330);
    MakeLabel(this, QString(), QStringLiteral("Order BPM by"), LabelRole::Value, left, 3000, 3000, 330);
    auto* order = new QButtonGroup(this);
    const char* orders[] = {"Fastest", "Slowest"};
    // Index 0 is Fastest and 1 is Slowest; Form_Load and btnDone_Click depend on that order. The
    // buttons land at 5460 and 6780 twips, and the second ends at 8040, inside the 8400 wide form.
    for (int i = 0; i < 2; ++i) {
        optBPMOrder[i] = new QRadioButton(QLatin1String(orders[i]), this);
        optBPMOrder[i]->setObjectName(Element("optBPMOrder", i));
        app::SetTwips(optBPMOrder[i], left + 300 + i * 1320, 3330, 1260, 330);
        order->addButton(optBPMOrder[i], i);
    }
}

// Copies the shared settings into the controls. The flags are not tested alike: a stored -1 shows
// as ticked for slider sound and early stop, but as clear for alert, lyrics and updates.
void frmPlayerSetup::Form_Load()
{
    showOffset(cboMatchOnOffset, BeatMatchStartOffset);
    showOffset(cboBeatMatchOffset, AutoMixStartOffset);
    showOffset(cboFadeButtonOffset, FadeButtonStartOffset);
    chkAlert->setChecked(SongEndAlert == 1);
    chkLyrics->setChecked(ShowLyrics == 1);
    chkUpdates->setChecked(CheckUpdates == 1);
    chkSongPositionSliderSound->setChecked(SliderSound != 0);
    lblSliderSoundNum->setText(QString::number(SliderSoundLevel));
    chkEarlyStop->setChecked(EarlyStop != 0);
    txtEarlyCount->setText(QString::number(EarlyStopCount));
    // A stored value other than 1 selects Slowest.
    optBPMOrder[BPMOrderFastest == 1 ? 0 : 1]->setChecked(true);
    showPath();
    UpdateFaders();
}

// Refills the time boxes from the stored values, which discards text typed there but not yet taken
// over by Done.
void frmPlayerSetup::UpdateFaders()
{
    txtFadeIn->setText(QString::number(FadeInTime));
    txtFadeOut->setText(QString::number(FadeOutTime));
    txtFadeInDelay->setText(QString::number(FadeInDelay));
    txtFadeOutDelay->setText(QString::number(FadeOutDelay));
    txtFadeTimer->setText(QString::number(FadeButtonTime));
}

void frmPlayerSetup::showPath()
{
    // Only the shown text gets the platform's separators; the stored folder is not altered.
    lblPath->setText(QDir::toNativeSeparators(DefaultMusicFolder));
}

// Writes the controls back to the shared settings and closes the dialog last. CheckUpdates and
// SliderSoundLevel are missing here because their own handlers have already stored them.
void frmPlayerSetup::btnDone_Click()
{
    AutoMixStartOffset = chosenOffset(cboBeatMatchOffset, AutoMixStartOffset);
    BeatMatchStartOffset = chosenOffset(cboMatchOnOffset, BeatMatchStartOffset);
    FadeButtonStartOffset = chosenOffset(cboFadeButtonOffset, FadeButtonStartOffset);
    SliderSound = chkSongPositionSliderSound->isChecked() ? 1 : 0;
    BPMOrderFastest = optBPMOrder[0]->isChecked() ? 1 : 0;
    EarlyStop = chkEarlyStop->isChecked() ? 1 : 0;
    // The count is held to the signed 16-bit range, so "70000" is stored as 32767; negative
    // numbers pass.
    EarlyStopCount = static_cast<int>(wholeNumber(txtEarlyCount->text(), Int16Min, Int16Max));
    SongEndAlert = chkAlert->isChecked() ? 1 : 0;
    showPath();
    ShowLyrics = chkLyrics->isChecked() ? 1 : 0;
    // The main window's label is changed here so that it agrees with the new setting at once.
    if (m_player)
        m_player->lblShowLyrics->setText(ShowLyrics == 1 ? QStringLiteral("Lyrics On") : QStringLiteral("Lyrics Off"));
    // A fade time must be a length: text that is no number, or a negative one, gives no fade.
    FadeInTime = static_cast<int>(wholeNumber(txtFadeIn->text(), 0, Int32Max));
    // One box sets both directions, and the two delays are reset to 0 whatever they held before.
    FadeOutTime = FadeInTime;
    FadeOutDelay = 0;
    FadeInDelay = 0;
    // The button fade lasts at least 50 ms: "20", an empty box or a negative number all give 50.
    FadeButtonTime = static_cast<int>(std::max<qint64>(50, wholeNumber(txtFadeTimer->text(), 0, Int32Max)));
    accept();
}

// The times are stored at once, whereas the three offsets are only selected in their lists and
// wait for Done. UpdateFaders reads the variables, so it has to come after the assignments.
void frmPlayerSetup::btnFadeDefault_Click()
{
    FadeInTime = 3000;
    FadeOutTime = 3000;
    FadeOutDelay = 0;
    FadeInDelay = 0;
    FadeButtonTime = 1000;
    showOffset(cboBeatMatchOffset, 2);
    showOffset(cboMatchOnOffset, 35);
    showOffset(cboFadeButtonOffset, 8);
    UpdateFaders();
}

void frmPlayerSetup::btnChange_Click()
{
    // The flag is raised only around the call, so the folder dialog has to do its work before it
    // returns. The path is shown again whether or not it changed.
    SetDirForMusicFolder = 1;
    if (ShowFolderDialog)
        ShowFolderDialog();
    SetDirForMusicFolder = 0;
    showPath();
}

void frmPlayerSetup::cmdClearOffsets_Click()
{
    Message(QStringLiteral("Clear Manual Offsets"), QStringLiteral("Clear all manual offsets?"), 1, this);
    // Answer 0 is the confirmation; the cue offsets of all songs are then dropped without waiting
    // for Done.
    if (MessageAnswer == 0)
        CueOffsets.clear();
}

void frmPlayerSetup::btnSup_Click()
{
    // The level stays within 1 to 4 and is stored at once. A stored value outside that range is
    // pulled back by the first click: 9 becomes 4.
    SliderSoundLevel = std::clamp(SliderSoundLevel + 1, 1, 4);
    lblSliderSoundNum->setText(QString::number(SliderSoundLevel));
}

void frmPlayerSetup::btnSdown_Click()
{
    SliderSoundLevel = std::clamp(SliderSoundLevel - 1, 1, 4);
    lblSliderSoundNum->setText(QString::number(SliderSoundLevel));
}

// Stored on the click itself, so the choice does not depend on Done.
void frmPlayerSetup::chkUpdates_Click()
{
    CheckUpdates = chkUpdates->isChecked() ? 1 : 0;
}

} // namespace player
