#pragma once
// The cover image editor "Album Cover Image Editor": one picture in the viewer PV, opened from a file or
// pasted from the clipboard, cut to a selection dragged with the mouse, changed by the sixteen tools of
// the right-hand panel, written on (frmImageText), and saved as JPEG or copied to the clipboard and the
// player's copied-cover holder. Shown modally; a new window at each opening, while the members in
// `Run` live for the program's run. GUI thread.

#include <QDialog>

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

namespace commondialog {
class CommonDialog;
}
namespace pictureviewer {
class PictureViewer;
}

namespace imageeditor {

class ToolImage;

class frmImageEditor : public QDialog {
    Q_OBJECT
public:
    explicit frmImageEditor(QWidget* owner);
    ~frmImageEditor() override;

    // The window object's members: made once per run, kept across openings.
    struct Members {
        int Selecting = 0;
        int SelStartX = 0, SelStartY = 0, SelEndX = 0, SelEndY = 0;
        int PressMouseX = 0, PressMouseY = 0;
        int PicWidth = 0, PicHeight = 0;
        int TextPending = 0;
    };
    static Members Run;

    pictureviewer::PictureViewer* PV = nullptr;
    QFrame* Panel = nullptr;
    std::array<QLabel*, 4> Label21{};
    QPushButton* cmdPanelOK = nullptr;
    QFrame* Shape1 = nullptr;
    QFrame* PanelButtons = nullptr;
    QLabel* Image2 = nullptr;
    QLineEdit* txtWidth = nullptr;
    QLineEdit* txtHeight = nullptr;
    QCheckBox* chkAspect = nullptr;
    QLabel* lblBox = nullptr;
    QLabel* lblSize = nullptr;
    commondialog::CommonDialog* CommonDialog1 = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuQuit = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuCopy = nullptr;

    ToolImage* cmdAutoEnhance = nullptr;
    ToolImage* cmdAutoContrast = nullptr;
    ToolImage* cmdIllusion = nullptr;
    ToolImage* cmdBevel = nullptr;
    ToolImage* cmdResize = nullptr;
    ToolImage* cmdSharpen = nullptr;
    ToolImage* cmdLighten = nullptr;
    ToolImage* cmdDarken = nullptr;
    ToolImage* Image1 = nullptr; // Contrast
    ToolImage* cmdCrop = nullptr;
    ToolImage* cmdRotate90 = nullptr;
    ToolImage* cmdRotate180 = nullptr;
    ToolImage* cmdRotate270 = nullptr;
    ToolImage* cmdMirror = nullptr;
    ToolImage* cmdText = nullptr;
    ToolImage* cmdUndo = nullptr;

    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuPaste_Click();
    void mnuCopy_Click();
    void cmdCrop_Click();
    void cmdResize_Click();
    void cmdUndo_Click();
    void cmdText_Click();

    void PV_MouseDown(int button, int shift, double x, double y);
    void PV_MouseMove(int button, int shift, double x, double y);
    void PV_MouseUp(int button, int shift, double x, double y);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void buildTools();
    void Form_Load();
    void refreshSize();
    void recordSize();
    // A text placement still showing its preview ends: the preview goes, nothing is placed.
    void dropPendingText();
    // Takes the text's preview off the picture, when this viewer shows one; the placement stays.
    void hidePreview();
    // The viewer's text properties from the Add Text dialog's choices.
    void takeTextLook();
    // Runs a tool that names only a viewer member.
    void connectTool(ToolImage* tool, bool (*operation)(pictureviewer::PictureViewer&));
    // The picture point under a mouse position given in twips of the viewer.
    QPoint textPoint(double x, double y) const;
    void drawPendingText(QPoint at);

    bool m_previewShown = false; // the viewer's last step is the pending text's preview
};

// Shows the editor modally over `owner`.
void ShowImageEditor(QWidget* owner);

} // namespace imageeditor
