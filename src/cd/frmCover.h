#pragma once
// The printable CD cover: the album picture (or the album title and artist over a plain background) in
// the left square, the track titles in the right one, printed once per opening. GUI thread.

#include <QDialog>

class QLabel;
class QPrinter;
class QPushButton;

namespace cdwin {

class frmRipCD;

class frmCover : public QDialog {
    Q_OBJECT
public:
    frmCover(const frmRipCD& cdWindow, QWidget* parent = nullptr);
    ~frmCover() override;

    // Prints the window's client area in landscape, once.
    void cmdPrint_Click();
    // The printer "Print" uses; a test may point it at a PDF file.
    QPrinter& Printer();

    QLabel* imgCover = nullptr;
    QLabel* lblAlbumTitle = nullptr;
    QLabel* lblArtist = nullptr;
    QLabel* lblTitles = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    QPrinter* m_printer = nullptr;
};

} // namespace cdwin
