#pragma once
// The favourites window: lists the favourite songs, removes one or all, and puts the selected favourite
// or all of them into the player's play list at the place AddSongsMode names (at the end, after the
// selected song, after the playing song). Shown modally over the player window. GUI thread.

#include <QDialog>

class QGroupBox;
class QLabel;
class QListWidget;

namespace player {

class SkinImage;
class frmPlayerMain;

class frmLast40 : public QDialog {
    Q_OBJECT
public:
    explicit frmLast40(frmPlayerMain& player);

    // Refills lst100 from the store: one line a favourite, in favourite order.
    void FillList();

    void btnAddToEnd_Click();
    void btnInsert_Click();
    void btnAddToPlaying_Click();
    void cmdAdd_Click();
    void cmdAddAll_Click();
    void cmdClear_Click();
    void cmdClearSelected_Click();
    void cmdDone_Click();

    QListWidget* lst100 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    SkinImage* cmdAdd = nullptr;
    SkinImage* cmdAddAll = nullptr;
    SkinImage* cmdClear = nullptr;
    SkinImage* cmdClearSelected = nullptr;
    SkinImage* btnAddToEnd = nullptr;
    SkinImage* btnInsert = nullptr;
    SkinImage* btnAddToPlaying = nullptr;
    QLabel* lblAddToEnd = nullptr;
    QLabel* lblInsert = nullptr;
    QLabel* Label2 = nullptr;
    SkinImage* imgOn = nullptr;
    SkinImage* imgOff = nullptr;
    SkinImage* cmdDone = nullptr;

private:
    // Lights the option of insert position `mode` and darkens the other two.
    void showMode(int mode);
    // Puts favourites `first` to `last` (from 1) into the play list and says so when they are in.
    void addToPlayList(int first, int last);

    frmPlayerMain& m_player;
};

} // namespace player
