/*
 * Builds a modal search window with two panels of the same size, of which the constructor shows
 * one. The search panel leaves the text and field number in shared database state, and the results
 * panel leaves there whether to go on; the database window reads these once exec returns. Adding a
 * song and choosing the insert position are passed to that window, which must outlive this one
 * because it is held by reference.
 */
#include "database/frmFound.h"

#include "app/CentredWindow.h"
#include "app/Twips.h"
#include "database/DatabaseState.h"
#include "database/PictureButton.h"
#include "database/frmDatabase.h"
#include "filepick/PickerState.h"
#include "filepick/SkinButton.h"
#include "player/window/frmPlayerMain.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace database {

// Both panels are built whichever is shown, so the control pointers are set in either mode. The
// caller fills the result labels after construction.
frmFound::frmFound(frmDatabase& database, bool showResults)
    : QDialog(&database, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_database(database)
{
    setObjectName(QStringLiteral("frmFound"));
    setWindowTitle(QStringLiteral("Search Database"));
    setFixedSize(app::Px(6510), app::Px(2430));
    app::CentreWhenShown(this, app::CentreOn::Screen);
    buildSearchPanel();
    buildResultsPanel();
    frmSearch->setVisible(!showResults);
    frmResults->setVisible(showResults);
    // Field 2 is Title, the button checked in buildSearchPanel. Checking it from code emits no
    // clicked signal, so the number has to be set here too. A results window leaves the field
    // alone, as the search is still using it.
    if (!showResults)
        DatabaseSearchField = 2;
    // Must follow buildResultsPanel, which creates the lamps this call sets.
    ShowInsertChoice(filepick::AddSongsMode);
}

void frmFound::buildSearchPanel()
{
    frmSearch = new QFrame(this);
    frmSearch->setObjectName(QStringLiteral("frmSearch"));
    frmSearch->setGeometry(rect());
    const QString captions[] = {QStringLiteral("File"), QStringLiteral("Title"), QStringLiteral("Artist"),
                                QStringLiteral("Album")};
    for (int i = 0; i < 4; ++i) {
        optSearch[i] = new QRadioButton(captions[i], frmSearch);
        optSearch[i]->setObjectName(QStringLiteral("optSearch%1").arg(i));
        // Columns start 1500 twips apart and are 1400 wide: the last starts at 360 + 3 * 1500 =
        // 4860 and ends at 6260, inside the 6510 of the window.
        app::SetTwips(optSearch[i], 360 + i * 1500, 180, 1400, 285);
        // the design's height is for a smaller font: the caption is never cut
        optSearch[i]->resize(optSearch[i]->width(), std::max(optSearch[i]->height(), optSearch[i]->sizeHint().height()));
        connect(optSearch[i], &QRadioButton::clicked, this, [this, i] {
            // Fields count from 1 and buttons from 0: Artist is button 2 and gives field 3.
            DatabaseSearchField = i + 1;
            txtSearchText->setFocus();
        });
    }
    optSearch[1]->setChecked(true);
    auto* info = new QLabel(QStringLiteral("Enter search text -"), frmSearch);
    info->setObjectName(QStringLiteral("lblInfo"));
    app::SetTwips(info, 360, 600, 5800, 255);
    txtSearchText = new QLineEdit(frmSearch);
    txtSearchText->setObjectName(QStringLiteral("txtSearchText"));
    app::SetTwips(txtSearchText, 360, 900, 5800, 345);
    cmdSearch = PictureButton(frmSearch, "cmdSearch", QStringLiteral("Search"), 1965, 1650);
    cmdNoSearch = PictureButton(frmSearch, "cmdNoSearch", QStringLiteral("Cancel"), 3435, 1650);
    connect(cmdSearch, &QAbstractButton::clicked, this, &frmFound::cmdSearch_Click);
    // The empty text is what tells btnSearch_Click to stop. The dialog's result code isn't read
    // there, so Cancel can accept just as Search does.
    connect(cmdNoSearch, &QAbstractButton::clicked, this, [this] {
        DatabaseSearchText.clear();
        accept();
    });
}

void frmFound::buildResultsPanel()
{
    frmResults = new QFrame(this);
    frmResults->setObjectName(QStringLiteral("frmFoundPanel"));
    frmResults->setGeometry(rect());
    const QString titles[] = {QStringLiteral("Album"), QStringLiteral("Artist"), QStringLiteral("Title")};
    // The row order Album, Artist, Title must match the order in which btnSearch_Click fills
    // lblResult.
    for (int row = 0; row < 3; ++row) {
        auto* title = new QLabel(titles[row], frmResults);
        app::SetTwips(title, 240, 120 + row * 330, 900, 285);
        lblResult[row] = new QLabel(frmResults);
        lblResult[row]->setObjectName(QStringLiteral("lblResult%1").arg(row));
        lblResult[row]->setFrameShape(QFrame::Panel);
        lblResult[row]->setFrameShadow(QFrame::Sunken);
        app::SetTwips(lblResult[row], 1200, 120 + row * 330, 5070, 285);
    }
    cmdNext = PictureButton(frmResults, "cmdNext", QStringLiteral("Find Next"), 600, 1230, 1530);
    cmdPlayList = PictureButton(frmResults, "cmdPlayList", QStringLiteral("Add to Play List"), 2490, 1230, 1530);
    cmdCancel = PictureButton(frmResults, "cmdCancel", QStringLiteral("Close"), 4380, 1230, 1530);
    connect(cmdNext, &QAbstractButton::clicked, this, [this] {
        DatabaseSearchContinue = 1;
        accept();
    });
    connect(cmdCancel, &QAbstractButton::clicked, this, [this] {
        DatabaseSearchContinue = 0;
        accept();
    });
    connect(cmdPlayList, &QAbstractButton::clicked, this, &frmFound::cmdPlayList_Click);
    const char* names[] = {"btnAddToEnd", "btnInsert", "btnAddToPlaying"};
    const QString captions[] = {QStringLiteral("Add to end of play list"), QStringLiteral("Insert after selected"),
                                QStringLiteral("Insert after song playing")};
    for (int i = 0; i < 3; ++i) {
        // The lamps start at 120, 2250 and 4380 twips. The last label then runs from 4770 to 6470,
        // just inside the window's width.
        const double left = 120 + i * 2130;
        auto* lamp = new SkinButton(QString(), QSize(app::Px(345), app::Px(240)), SkinButton::Kind::Lamp, frmResults);
        lamp->setObjectName(QLatin1String(names[i]));
        lamp->move(app::Px(left), app::Px(1860));
        // The index is the insert mode itself, so the order of names and captions must keep to the
        // AddSongsMode values.
        connect(lamp, &QAbstractButton::clicked, this, [this, i] { ShowInsertChoice(i); });
        insertButtons[i] = lamp;
        auto* label = new QLabel(captions[i], frmResults);
        label->setObjectName(QStringLiteral("lblInsertChoice%1").arg(i));
        // two lines where one is too narrow for the caption
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        app::SetTwips(label, left + 390, 1860, 1700, 480);
    }
}

void frmFound::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (frmSearch->isVisible())
        txtSearchText->setFocus();
}

// The database window stores a mode from 0 to 2 and sets its own lamps; this window then sets its
// lamps the same way. Any other mode isn't stored and turns the lamps off in both.
void frmFound::ShowInsertChoice(int mode)
{
    // Both windows always show the same choice.
    m_database.ShowInsertChoice(mode);
    for (int i = 0; i < 3; ++i)
        insertButtons[i]->setChecked(i == mode);
}

void frmFound::cmdSearch_Click()
{
    // Empty text keeps the window open for another try. The text isn't trimmed, so blanks alone
    // count as text to search for.
    if (txtSearchText->text().isEmpty()) {
        m_database.Player().Message(QStringLiteral("Search"), QStringLiteral("No text to search for"), 0);
        txtSearchText->setFocus();
        return;
    }
    DatabaseSearchText = txtSearchText->text();
    accept();
}

void frmFound::cmdPlayList_Click()
{
    // Sends the database window's current record, which the search loop has set to the match on
    // show. Passing this window gives it the hourglass and disables it during the wait. It stays
    // open afterwards, so Find Next can still be used.
    if (!m_database.AddCurrentSong(this))
        return;
    m_database.Player().Message(QStringLiteral("Database"), QStringLiteral("Song added"), 0);
}

} // namespace database
