#pragma once
// The " Update All" dialog of the batch tag editor: which fields an update of all files writes. A box
// left unticked sets its leave-out flag (TagToolsState.h); Cancel sets UpdateAllCancelled. Modal; GUI
// thread.

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace tagtools {

class frmUpdateAll : public QDialog {
    Q_OBJECT
public:
    explicit frmUpdateAll(QWidget* parent = nullptr);

    QCheckBox* chkTitle = nullptr; // hidden: the run never writes the title
    QCheckBox* chkYear = nullptr;
    QCheckBox* chkAlbum = nullptr;
    QCheckBox* chkArtist = nullptr;
    QCheckBox* chkComment = nullptr;
    QCheckBox* chkGenre = nullptr;
    QCheckBox* chkOrigArtist = nullptr;
    QCheckBox* chkEncodedBy = nullptr;
    QCheckBox* chkCopyright = nullptr;
    QCheckBox* chkComposer = nullptr;
    QCheckBox* chkCoverImage = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdCancel = nullptr;

    void reject() override;

private:
    QList<QPair<QCheckBox*, int*>> m_boxes;
};

} // namespace tagtools
