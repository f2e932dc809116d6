/*
 * Edits the list of favourites in memory and writes it back when the window ends. Row i of the
 * visible titles and row i of the hidden addresses form one favourite, so each change is made to
 * both lists. The constructor clears the last choice and loads the file; Open saves and leaves the
 * chosen address in FavouriteURL, while Close saves and leaves it empty.
 */
#include "tagtools/frmFavourites.h"

#include "app/AppFolder.h"
#include "app/SettingsFile.h"
#include "tagtools/WebState.h"

#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QStyle>
#include <QToolButton>

namespace tagtools {

namespace {

// A button without a picture shows its text. None of them takes the focus, so a click leaves it in
// the list or the edit box.
QToolButton* pictureButton(QWidget* parent, const char* name, const QIcon& picture, const char* text, const char* tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(picture);
    button->setText(QLatin1String(text));
    button->setToolTip(QLatin1String(tip));
    button->setToolButtonStyle(picture.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    button->setMinimumSize(64, 28);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

frmFavourites::frmFavourites(QWidget* parent, const QString& artistTitle) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFavourites"));
    setWindowTitle(QStringLiteral("Favourites"));
    // A fixed border and no close box: it closes through Open and Close only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    build();

    // A choice from an earlier opening must not look like a new one if this window ends without
    // Open.
    FavouriteURL.clear();
    load();
    txtFav->setText(CurrentPageURL);
    if (!artistTitle.isEmpty())
        txtTitle->setText(artistTitle);
}

QString frmFavourites::FavouritesFile()
{
    return app::ProgramFile(QStringLiteral("Favs.txt"));
}

void frmFavourites::build()
{
    lstTitle = new QListWidget(this);
    lstTitle->setObjectName(QStringLiteral("lstTitle"));
    lstFavs = new QListWidget(this);
    lstFavs->setObjectName(QStringLiteral("lstFavs"));
    // Never placed in the layout; it serves as storage for the addresses.
    lstFavs->hide();
    txtFav = new QLineEdit(this);
    txtFav->setObjectName(QStringLiteral("txtFav"));
    txtTitle = new QLineEdit(this);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    cmdAdd = pictureButton(this, "cmdAdd", style()->standardIcon(QStyle::SP_FileDialogNewFolder), "", " Add ");
    cmdRemove = pictureButton(this, "cmdRemove", style()->standardIcon(QStyle::SP_TrashIcon), "", " Remove ");
    Image3 = pictureButton(this, "Image3", QIcon(), "Open", "");
    cmdClear = pictureButton(this, "cmdClear", QIcon(), "Clear All", "");
    bntQuit = pictureButton(this, "bntQuit", QIcon(), "Close", "");

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Current Page"), this), 0, 0);
    layout->addWidget(txtFav, 1, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Title"), this), 2, 0);
    layout->addWidget(txtTitle, 3, 0);
    auto* edit = new QHBoxLayout;
    edit->addWidget(cmdAdd);
    edit->addWidget(cmdRemove);
    layout->addLayout(edit, 3, 1);
    layout->addWidget(lstTitle, 4, 0, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Image3);
    bottom->addWidget(cmdClear);
    bottom->addStretch(1);
    bottom->addWidget(bntQuit);
    layout->addLayout(bottom, 5, 0, 1, 2);
    setFixedSize(420, 380);

    connect(cmdAdd, &QToolButton::clicked, this, &frmFavourites::cmdAdd_Click);
    connect(cmdRemove, &QToolButton::clicked, this, &frmFavourites::cmdRemove_Click);
    connect(cmdClear, &QToolButton::clicked, this, &frmFavourites::cmdClear_Click);
    connect(Image3, &QToolButton::clicked, this, &frmFavourites::Image3_Click);
    connect(bntQuit, &QToolButton::clicked, this, &frmFavourites::bntQuit_Click);
}

// Reads address and title in turn. An odd last line counts as an address: three lines give two
// addresses and one title, and the rows up to there still match.
void frmFavourites::load()
{
    app::SettingsReader file(FavouritesFile());
    while (!file.atEnd()) {
        lstFavs->addItem(file.nextLine());
        if (!file.atEnd())
            lstTitle->addItem(file.nextLine());
    }
}

// Counts by the addresses, the longer list when the file ended without a title, so that last
// address is not lost.
void frmFavourites::save()
{
    app::SettingsWriter file(FavouritesFile());
    for (int i = 0; i < lstFavs->count(); ++i) {
        file.writeText(lstFavs->item(i)->text());
        // An address read without its title line keeps that form.
        if (i < lstTitle->count())
            file.writeText(lstTitle->item(i)->text());
    }
    file.commit();
}

// Blocks until answered. An empty title shows the application's name; closing a box with Cancel by
// Escape counts as Cancel and returns false.
bool frmFavourites::Message(const QString& text, const QString& title, bool withCancel)
{
    QMessageBox box(withCancel ? QMessageBox::Warning : QMessageBox::NoIcon,
                    title.isEmpty() ? QGuiApplication::applicationDisplayName() : title, text,
                    withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, this);
    return box.exec() == QMessageBox::Ok;
}

void frmFavourites::cmdAdd_Click()
{
    // The title is what the user picks a favourite by, so it may not be empty. The address is
    // taken as it stands, and a repeated one gets a row of its own.
    if (txtTitle->text().isEmpty()) {
        Message(QStringLiteral("Enter a title for this page"), QStringLiteral("Title"));
        return;
    }
    lstFavs->addItem(txtFav->text());
    lstTitle->addItem(txtTitle->text());
}

void frmFavourites::cmdRemove_Click()
{
    const int row = lstTitle->currentRow();
    // A list can have a current row that is not selected, for example after Ctrl+click on it. Both
    // tests together make sure the user sees the row that is about to go.
    if (row < 0 || !lstTitle->currentItem()->isSelected()) {
        Message(QStringLiteral("Select an item from the list"), QString());
        return;
    }
    // takeItem hands the item over to the caller, so it has to be deleted here. The same row
    // number serves both lists.
    delete lstTitle->takeItem(row);
    delete lstFavs->takeItem(row);
    // Close does not save an empty list, so without this the removed favourites would be back at
    // the next opening.
    if (lstTitle->count() == 0)
        QFile::remove(FavouritesFile());
}

void frmFavourites::cmdClear_Click()
{
    // Cancel leaves both the lists and the file as they were.
    if (!Message(QStringLiteral("Clear Favourites?"), QGuiApplication::applicationDisplayName(), true))
        return;
    lstTitle->clear();
    lstFavs->clear();
    QFile::remove(FavouritesFile());
}

void frmFavourites::Image3_Click()
{
    const int row = lstTitle->currentRow();
    if (row < 0 || !lstTitle->currentItem()->isSelected()) {
        Message(QStringLiteral("Select a title"), QStringLiteral("Load"));
        return;
    }
    // Set before accept ends the modal loop, since the browser's caller reads it once exec has
    // returned. Each title has an address at its row, so item(row) exists.
    FavouriteURL = lstFavs->item(row)->text();
    // Opening a favourite also keeps the additions and removals made before it.
    save();
    accept();
}

void frmFavourites::bntQuit_Click()
{
    // Skipped when no titles are left, so the file that Remove or Clear deleted is not created
    // again.
    if (lstTitle->count() > 0)
        save();
    FavouriteURL.clear();
    reject();
}

void frmFavourites::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close it: only Open and Close do.
    if (event->key() == Qt::Key_Escape)
        return;
    // Enter in an edit box presses nothing: QDialog looks for a default push button, and the
    // buttons here are tool buttons.
    QDialog::keyPressEvent(event);
}

} // namespace tagtools
