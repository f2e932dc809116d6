#pragma once
// "ID3 TAG Info": asks for the tag fields of a file about to be encoded. Each showing fills the boxes
// from the edit-tag values (app/SharedState.h); OK writes them into the tag component and back into the
// values, Cancel writes nothing. GUI thread only.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace converter {

class frmAACID : public QDialog {
    Q_OBJECT
public:
    explicit frmAACID(QWidget* parent = nullptr);

    void Form_Load();
    // Names the file the values are asked for.
    void ShowFile(const QString& fileName);
    void cmdOK_Click();
    void cmdCancel_Click();

    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtAlbum = nullptr;
    QLineEdit* txtArtist = nullptr;
    QLineEdit* txtComment = nullptr;
    QLineEdit* txtYear = nullptr;
    QLineEdit* txtTrack = nullptr;
    QComboBox* cboGenre = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblFile = nullptr;
};

// Shows the dialog modally over `over` and returns when it has closed.
void ShowTagEntry(QWidget* over);
// The converter's question for one file: the dialog names the file and starts from the tag component's
// values (the file's own), so that nothing typed for an earlier file reaches this one.
void ShowTagEntryFor(QWidget* over, const QString& fileName);

} // namespace converter
