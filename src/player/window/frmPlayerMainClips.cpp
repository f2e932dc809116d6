// The clip buttons (48 slots in 8 banks of 6), the clip list and Quick Load that choose the current clip,
// and the manual-beat panel's nudge and beat-threshold buttons. One click handler serves the whole ManualBeat
// image array and acts by the image's index.
#include "player/window/frmPlayerMain.h"

#include "app/AppFolder.h"
#include "app/RuntimeText.h"
#include "player/clips/ClipButtons.h"
#include "player/deck/EngineCalls.h"
#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerSettingsFiles.h"
#include "player/state/PlayerState.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>

#include <functional>
#include <limits>

namespace player {

namespace {

constexpr int ClipPlayer = 3;
constexpr int PictureClipIdle = 129;
constexpr int PictureClipPlaying = 130;
constexpr int PictureBankSelected = 130; // + bank
constexpr int PictureBankIdle = 138;     // + bank
constexpr int PictureClipPlayPlaying = 24;
constexpr int BeatWindowStep = 500;
constexpr double PixelsPerPercent = 4.7; // of a deck's position knob
constexpr int KeyF8 = 119;

// The design's key-up event of a control, with the key codes of function keys as the design numbers them
// (F1 = 112).
class KeyUpFilter : public QObject {
public:
    KeyUpFilter(QObject* parent, std::function<void(int, int)> handler) : QObject(parent), m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            int code = key->key();
            if (code >= Qt::Key_F1 && code <= Qt::Key_F24)
                code = 112 + (code - Qt::Key_F1);
            int shift = 0;
            if (key->modifiers() & Qt::ShiftModifier)
                shift |= 1;
            if (key->modifiers() & Qt::ControlModifier)
                shift |= 2;
            if (key->modifiers() & Qt::AltModifier)
                shift |= 4;
            m_handler(code, shift);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int, int)> m_handler;
};

// Slot of clip button k (1 to 6) in the current bank.
int clipSlot(int k)
{
    return ClipButtonSlot(ClipBankOffset, k);
}

} // namespace

void frmPlayerMain::setupClips()
{
    // The "Show Dance Music Beat" button sits on deck A's controls, under its beat and offset lights.
    ManualBeat[6] = MakeImage(PanelControls[1], Element("ManualBeat", 6), 129, 1365, 885, 270, 195,
                              QStringLiteral(" Show Dance Music Beat "));

    for (auto it = ManualBeat.cbegin(); it != ManualBeat.cend(); ++it) {
        const int index = it.key();
        connect(it.value(), &SkinImage::MouseDown, this,
                [this, index](int b, int s, int x, int y) { ManualBeat_MouseDown(index, b, s, x, y); });
        connect(it.value(), &SkinImage::Click, this, [this, index] { ManualBeat_Click(index); });
    }
    connect(cboClipList, &QComboBox::activated, this, &frmPlayerMain::cboClipList_Click);
    cboClipList->installEventFilter(
        new KeyUpFilter(cboClipList, [this](int key, int shift) { cboClipList_KeyUp(key, shift); }));
    connect(btnSelectClip, &SkinImage::Click, this, &frmPlayerMain::btnSelectClip_Click);
    setupClipPlayer();
}

void frmPlayerMain::ManualBeat_MouseDown(int, int Button, int, int, int)
{
    ManualBeatRightButton = Button == 2 ? -1 : 0;
}

void frmPlayerMain::ManualBeat_Click(int Index)
{
    if (Index >= 11 && Index <= 16) {
        const int k = Index - 10;
        if (ManualBeatRightButton == -1)
            assignClipButton(k);
        else
            playClipButton(k);
        return;
    }
    if (Index >= 19 && Index <= 26) {
        selectClipBank(Index - 18);
        return;
    }
    switch (Index) {
    case 5:
        PanelManualBeat->hide();
        break;
    case 6:
        PanelManualBeat->show();
        PanelManualBeat->raise();
        break;
    case 7:
        nudge(1);
        break;
    case 8:
        nudge(0);
        break;
    case 9:
        if (ManualBeatWindow <= std::numeric_limits<int>::max() - BeatWindowStep)
            ManualBeatWindow += BeatWindowStep;
        showBeatWindow();
        break;
    case 10:
        ManualBeatWindow -= BeatWindowStep;
        if (ManualBeatWindow < 2 * BeatWindowStep)
            ManualBeatWindow = BeatWindowStep;
        showBeatWindow();
        break;
    default:
        break; // backgrounds and beat lights
    }
}

void frmPlayerMain::playClipButton(int k)
{
    if (!PlayMiscClip(ClipFiles[clipSlot(k)]))
        return;
    ManualBeat[10 + k]->setPicture(PictureClipPlaying);
    btnClipPlay->setPicture(PictureClipPlayPlaying);
}

void frmPlayerMain::assignClipButton(int k)
{
    Message(QStringLiteral("Clip Button"), QStringLiteral("Change clip to current selection?"), 1);
    if (MessageAnswer == 1)
        return;
    if (!CurrentClipPath.isEmpty())
        ClipFiles[clipSlot(k)] = CurrentClipPath;
    GetClipNames();
}

void frmPlayerMain::selectClipBank(int bank)
{
    ClipBankOffset = ClipBankStart(bank);
    for (int b = 1; b <= ClipBankCount; ++b)
        ManualBeat[18 + b]->setPicture(b == bank ? PictureBankSelected + b : PictureBankIdle + b);
    GetClipNames();
}

void frmPlayerMain::nudge(int player)
{
    if (SongPlaying == 0)
        return;
    SeekRestart = -1;
    // The knob shows the played percent as a whole number; the nudge moves the song to it.
    const qint64 percent = app::RoundHalfEven(btnSliderPos[player]->x() / PixelsPerPercent);
    EQClipEngine->SetPositionUnit(4);
    EQClipEngine->Seek(player, static_cast<qint32>(percent));
    EQClipEngine->SetPositionUnit(0);
}

void frmPlayerMain::showBeatWindow()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    Thetxt[7]->setText(locale.toString(ManualBeatWindow / 1000.0, 'f', QLocale::FloatingPointShortest));
}

bool frmPlayerMain::PlayMiscClip(const QString& path)
{
    ClipPlaying = -1;
    // The engine takes an empty path as "unload", which would also silence a clip that plays now.
    const int loaded = path.isEmpty() ? -1 : EQClipEngine->LoadSound(ClipPlayer, path);
    if (loaded != 0) {
        Message(QStringLiteral("Clip"),
                QStringLiteral("No clip assigned, right click to assign button to current clip"), 0);
        ClipPlaying = 0;
        return false;
    }
    EQClipEngine->Play(ClipPlayer);
    return true;
}

void frmPlayerMain::GetClipNames()
{
    for (int k = 1; k <= ClipButtonCount; ++k)
        ManualBeat[10 + k]->setToolTip(ClipButtonTip(ClipFiles[clipSlot(k)]));
}

void frmPlayerMain::LoadClipButtons()
{
    ReadClipButtons(ClipButtonsPath());
}

bool frmPlayerMain::SaveClipButtons()
{
    return WriteClipButtons(ClipButtonsPath());
}

void frmPlayerMain::FillClipList()
{
    {
        const QSignalBlocker quiet(cboClipList);
        cboClipList->clear();
        const QStringList clips = QDir(app::AppFolder()).entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name);
        for (const QString& clip : clips)
            cboClipList->addItem(ClipDisplayName(clip), clip);
        cboClipList->setCurrentIndex(-1);
    }
    if (ClipListIndex >= 0 && ClipListIndex < cboClipList->count()) {
        cboClipList->setCurrentIndex(ClipListIndex);
        cboClipList_Click();
    }
}

void frmPlayerMain::cboClipList_Click()
{
    const int index = cboClipList->currentIndex();
    if (index < 0)
        return;
    // The entry's own file name keeps the extension's case, which matters on this file system.
    CurrentClipPath = app::AppFolder() + QLatin1Char('/') + cboClipList->itemData(index).toString();
    lblClip->setText(cboClipList->itemText(index));
    ClipListIndex = index;
}

void frmPlayerMain::cboClipList_KeyUp(int KeyCode, int)
{
    if (KeyCode == KeyF8)
        btnClipPlay_Click();
}

void frmPlayerMain::btnSelectClip_Click()
{
    const QString folder = LastClipFolder.isEmpty() ? app::AppFolder() : LastClipFolder;
    const QString file = OpenClipFile(this, folder, QStringLiteral("MP3 Files (*.mp3)"));
    if (file.isEmpty())
        return;
    CurrentClipPath = file;
    lblClip->setText(ClipDisplayName(QFileInfo(file).fileName()));
    const qsizetype cut = file.lastIndexOf(QLatin1Char('/'));
    if (cut >= 0)
        LastClipFolder = file.left(cut + 1);
}

} // namespace player
