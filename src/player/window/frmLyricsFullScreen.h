#pragma once
// The lyrics of the selected song, large and centred, in a borderless window that fills the screen. The
// player window copies its lyrics panel into it (frmPlayerMain::UpdateBigLyrics) and shows it modally.
// Closing it with its close image unloads it; the player loads it again at its next reference. GUI thread.

#include <QColor>
#include <QDialog>

#include <array>

class QLabel;
class QTextEdit;

namespace player {

class SkinImage;
class frmPlayerMain;

class frmLyricsFullScreen : public QDialog {
    Q_OBJECT
public:
    static inline const QColor TextColour{0, 0, 128};

    explicit frmLyricsFullScreen(frmPlayerMain* owner);

    // Puts the caret at the end of the lyrics, which scrolls them to their end.
    void Scrl();

    void Form_Activate();
    void cmdTextUp_Click();
    void cmdForward_Click();
    void BigTextBold_Click(int Index);
    void cmdPlay_Click();
    void Image1_Click();

    QWidget* Shape1 = nullptr;
    QLabel* lblSongInfo = nullptr;
    QTextEdit* txtLyrics = nullptr;
    SkinImage* cmdTextUp = nullptr;
    QLabel* Label6 = nullptr;
    SkinImage* cmdForward = nullptr;
    std::array<SkinImage*, 3> BigTextBold{};
    SkinImage* cmdPlay = nullptr;
    SkinImage* Image1 = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTextSize();

    frmPlayerMain* m_owner;
};

} // namespace player
