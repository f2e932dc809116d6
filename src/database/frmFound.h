#pragma once
// The song search window "Search Database": a search panel that asks for the text and the field, and a
// results panel that shows one match with Find Next, Add to Play List and Close. Made anew for every
// showing. GUI thread only.

#include <QDialog>

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class SkinButton;

namespace database {

class frmDatabase;

class frmFound : public QDialog {
    Q_OBJECT
public:
    frmFound(frmDatabase& database, bool showResults);

    QFrame* frmSearch = nullptr;
    QFrame* frmResults = nullptr; // the design's results frame
    std::array<QRadioButton*, 4> optSearch{};
    QLineEdit* txtSearchText = nullptr;
    SkinButton* cmdSearch = nullptr;
    SkinButton* cmdNoSearch = nullptr;
    std::array<QLabel*, 3> lblResult{}; // Album, Artist, Title
    SkinButton* cmdNext = nullptr;
    SkinButton* cmdPlayList = nullptr;
    SkinButton* cmdCancel = nullptr;
    std::array<SkinButton*, 3> insertButtons{};

    void cmdSearch_Click();
    void cmdPlayList_Click();
    void ShowInsertChoice(int mode);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildSearchPanel();
    void buildResultsPanel();

    frmDatabase& m_database;
};

} // namespace database
