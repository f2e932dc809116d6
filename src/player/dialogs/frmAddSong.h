#pragma once
// The song hint: a picture telling the user to put a song on the deck first, and an OK picture button
// that closes it. Shown modally by a deck's play or offset-play button when that deck has no song. GUI thread.

#include "player/skin/PlayerDialog.h"

class QLabel;

namespace player {

class SkinImage;

class frmAddSong : public PlayerDialog {
    Q_OBJECT
public:
    explicit frmAddSong(QWidget* parent = nullptr);

    QLabel* imgHint = nullptr;
    SkinImage* omgOK = nullptr;
};

} // namespace player
