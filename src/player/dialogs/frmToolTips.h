#pragma once
// The usage tips window "Tool Tips": nineteen tips shown one at a time with a counter and, for some, an
// illustration; Back and Next step through them without wrapping. GUI thread.

#include "player/skin/PlayerDialog.h"

#include <QStringList>

class QLabel;

namespace player {

class SkinImage;
class SkinPanel;

class frmToolTips : public PlayerDialog {
    Q_OBJECT
public:
    explicit frmToolTips(QWidget* parent = nullptr);

    // The nineteen tip texts, in order.
    static QStringList TipTexts();

    // Shows tip TipIndex.
    void Update();
    void btnBack_Click();
    void Image2_Click();
    void btnDone_Click();

    // ---- Form variables ----
    QStringList Tips;
    int TipIndex = 0;
    int LastTipIndex = 0;

    SkinPanel* PanelTips = nullptr;
    QLabel* lblTips = nullptr;
    QLabel* lblPos = nullptr;
    QLabel* imgCur = nullptr;
    SkinImage* btnBack = nullptr;
    SkinImage* Image2 = nullptr;
    SkinImage* btnDone = nullptr;
};

} // namespace player
