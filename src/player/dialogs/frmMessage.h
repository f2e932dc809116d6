#pragma once
// The skinned message box: a caption, a message and picture buttons, shown modally. Every window asks
// its questions through Message(); the answer is left in MessageAnswer (0 OK / yes / add to end,
// 1 Cancel / no / add selection). GUI thread.

#include <QDialog>

class QLabel;

namespace player {

class SkinImage;

class frmMessage : public QDialog {
    Q_OBJECT
public:
    explicit frmMessage(QWidget* parent = nullptr);

    // Applies the style (0 OK alone, 1 OK and Cancel, 2 add selection / add to end, 3 OK with the deck
    // help picture, any other the design state) and sets both texts. Does not show the box.
    void ShowMessage(const QString& caption, const QString& message, int style);

    // The answer given in this box; the MessageAnswer it found when none was given.
    int answer() const { return m_answer; }

    QLabel* lblCaption = nullptr;
    QLabel* lblMessage = nullptr;
    SkinImage* imgOK = nullptr;
    SkinImage* btnCancel = nullptr;
    SkinImage* cmdAddSel = nullptr;
    SkinImage* cmdToEnd = nullptr;
    QLabel* imgDeckHelp = nullptr;
    SkinImage* imgOKDown = nullptr;
    SkinImage* imgCancelDown = nullptr;

public slots:
    // The box closes through its buttons only: no close box, and no key answers it (Esc would reject).
    void reject() override {}

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void answerAndClose(int answer);

    int m_answer = 0;
    bool m_answered = false;
};

// Shows the message box modally over `over` (the active window when null) and returns when it closes.
// A box requested while another is open waits until that one is answered; each caller finds its own
// answer in MessageAnswer when this returns.
void Message(const QString& caption, const QString& message, int style, QWidget* over = nullptr);

} // namespace player
