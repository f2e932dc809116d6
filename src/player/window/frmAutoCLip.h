#pragma once
// The auto-clip window: edits the player's list of clips played at each crossfade (lstAutoClip) and the
// auto-clip switch. Done commits what the window shows; Cancel changes nothing. Shown modally. GUI thread.

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace player {

class frmPlayerMain;

class frmAutoCLip : public QDialog {
    Q_OBJECT
public:
    explicit frmAutoCLip(frmPlayerMain* main);

    void cmdAddClip_Click();
    void cmdRemoveClip_Click();
    void cmdClearAll_Click();
    void cmdDone_Click();
    void cmdCancel_Click();

    QCheckBox* chkAutoClip = nullptr;
    QListWidget* lstClips = nullptr;    // file names, shown
    QListWidget* lstFullPath = nullptr; // full paths, hidden; entry i belongs to entry i of lstClips
    QPushButton* cmdAddClip = nullptr;
    QPushButton* cmdRemoveClip = nullptr;
    QPushButton* cmdClearAll = nullptr;
    QPushButton* cmdDone = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void Form_Load();

    frmPlayerMain* m_main;
};

} // namespace player
