#pragma once
// "Favourites" of the web window: titled addresses kept in Favs.txt in the program folder (per favourite
// the address line, then the title line). Add, remove and clear change the lists; the file is written
// when the window closes, and deleted at once when remove or clear empties the lists. The chosen address
// is left in FavouriteURL. Modal; GUI thread.

#include <QDialog>

#include <functional>

class QLineEdit;
class QListWidget;
class QToolButton;

namespace tagtools {

class frmFavourites : public QDialog {
    Q_OBJECT
public:
    // `artistTitle` is the title proposed when the web window was opened for an artist search.
    frmFavourites(QWidget* parent, const QString& artistTitle);

    static QString FavouritesFile();

    QListWidget* lstTitle = nullptr;
    QListWidget* lstFavs = nullptr; // hidden: the addresses, in step with lstTitle
    QLineEdit* txtFav = nullptr;
    QLineEdit* txtTitle = nullptr;
    QToolButton* cmdAdd = nullptr;
    QToolButton* cmdRemove = nullptr;
    QToolButton* Image3 = nullptr; // open the selected favourite
    QToolButton* cmdClear = nullptr;
    QToolButton* bntQuit = nullptr;

    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdClear_Click();
    void Image3_Click();
    void bntQuit_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void load();
    void save();
    // The standard box with OK (and Cancel when asked); true for OK.
    bool Message(const QString& text, const QString& title, bool withCancel = false);
};

} // namespace tagtools
