#pragma once
// The player setup dialog "Player Setup": fade timing, start offsets, slider sound, early stop, tempo
// order, alert bar, lyrics, update check and default folder of the player, and clearing the cue offsets.
// It shows the shared settings when it opens; Done, the only way out, writes them back. A few controls act
// at once. GUI thread.

#include "player/skin/PlayerDialog.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace player {

class SkinImage;
class frmPlayerMain;

class frmPlayerSetup : public PlayerDialog {
    Q_OBJECT
public:
    explicit frmPlayerSetup(frmPlayerMain* player, QWidget* parent = nullptr);

    void UpdateFaders();

    void btnDone_Click();
    void btnFadeDefault_Click();
    void btnChange_Click();
    void cmdClearOffsets_Click();
    void btnSup_Click();
    void btnSdown_Click();
    void chkUpdates_Click();

    QComboBox* cboMatchOnOffset = nullptr;
    QComboBox* cboBeatMatchOffset = nullptr;
    QComboBox* cboFadeButtonOffset = nullptr;
    QLineEdit* txtFadeIn = nullptr;
    QLineEdit* txtFadeTimer = nullptr;
    QLineEdit* txtFadeOut = nullptr;
    QLineEdit* txtFadeInDelay = nullptr;
    QLineEdit* txtFadeOutDelay = nullptr;
    QCheckBox* chkAlert = nullptr;
    QCheckBox* chkLyrics = nullptr;
    QCheckBox* chkUpdates = nullptr;
    QCheckBox* chkSongPositionSliderSound = nullptr;
    QLabel* lblSliderSoundNum = nullptr;
    SkinImage* btnSdown = nullptr;
    SkinImage* btnSup = nullptr;
    QCheckBox* chkEarlyStop = nullptr;
    QLineEdit* txtEarlyCount = nullptr;
    std::array<QRadioButton*, 2> optBPMOrder{};
    QLabel* lblPath = nullptr;
    SkinImage* btnChange = nullptr;
    SkinImage* cmdClearOffsets = nullptr;
    SkinImage* btnFadeDefault = nullptr;
    SkinImage* btnDone = nullptr;

private:
    void buildFadeColumn();
    void buildOptionColumn();
    void Form_Load();
    void showPath();

    frmPlayerMain* m_player;
};

} // namespace player
