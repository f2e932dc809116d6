#pragma once
// The "Add Text" dialog of the cover image editor: the text in RT and its font, size, bold, colour, style
// and shadow colour. Every choice is stored in the editor's text settings (ImageEditorState.h) the moment
// it is made; Done also stores the text. Modal. GUI thread.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTextCharFormat;
class QTextEdit;

namespace commondialog {
class CommonDialog;
}

namespace imageeditor {

class frmImageText : public QDialog {
    Q_OBJECT
public:
    explicit frmImageText(QWidget* owner);

    QComboBox* cboFontName = nullptr;
    QComboBox* CboFontSize = nullptr;
    QCheckBox* chkBold = nullptr;
    QPushButton* Command2 = nullptr; // "Text Colour"
    QComboBox* cboTextStyle = nullptr;
    QPushButton* cmdShadowColour = nullptr;
    QLabel* lblColour = nullptr;
    QTextEdit* RT = nullptr;
    QPushButton* cmdDone = nullptr;
    commondialog::CommonDialog* CommonDialog1 = nullptr;

    void Command2_Click();
    void cmdShadowColour_Click();
    void cmdDone_Click();

private:
    void build();
    void Form_Load();
    // Applies `format` to the first 1000 characters of RT, the part that previews the text.
    void formatPreview(const QTextCharFormat& format);
    void showShadowColour();
};

} // namespace imageeditor
