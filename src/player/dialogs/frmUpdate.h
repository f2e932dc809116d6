#pragma once
// The update notice: tells the user that a newer version (LatestVersion) is published and where to get it.
// Closes on its OK picture only. GUI thread.

#include "player/skin/PlayerDialog.h"

class QLabel;

namespace player {

class SkinImage;

class frmUpdate : public PlayerDialog {
    Q_OBJECT
public:
    explicit frmUpdate(QWidget* parent = nullptr);

    QLabel* lblUpdateVersion = nullptr;
    SkinImage* cmdOK = nullptr;
};

} // namespace player
