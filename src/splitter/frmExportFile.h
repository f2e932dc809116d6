#pragma once
// "File Info": title, album, track, artist and genre of the complete file. OK copies the five fields into
// the CompleteFile* values, Cancel empties them; each showing starts empty. GUI thread only.

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace splitter {

class SplitterImage;

// Fills a genre box with the splitter's 126 genre names, in number order; typed text stays allowed.
void InitGenre(QComboBox& box);

class frmExportFile : public QDialog {
    Q_OBJECT
public:
    explicit frmExportFile(QWidget* parent = nullptr);

    void Image3_Click(); // OK
    void Image2_Click(); // Cancel

    QLineEdit* txtSTitle = nullptr;
    QLineEdit* txtSAlbum = nullptr;
    QLineEdit* txtSTrack = nullptr;
    QLineEdit* txtSArtist = nullptr;
    QComboBox* cboGenre = nullptr; // element 1 of the design's control array
    SplitterImage* Image3 = nullptr;
    SplitterImage* Image2 = nullptr;

protected:
    void reject() override; // Esc is Cancel
};

} // namespace splitter
