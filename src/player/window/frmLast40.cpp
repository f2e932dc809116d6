/*
 * Shows the favourites held in the shared store and passes them on to the play list. Row i of
 * lst100 stands for favourite i + 1, a link that FillList sets up and that the add and remove
 * handlers count on. The three option images write filepick::AddSongsMode, which decides where
 * InsertSongs puts the songs, so a choice made here outlives the window. Removing and clearing
 * change the store first and then the list.
 */
#include "player/window/frmLast40.h"

#include "app/CentredWindow.h"
#include "app/RuntimeText.h"
#include "app/Twips.h"
#include "filepick/PickerState.h"
#include "player/playlist/DefaultList.h"
#include "player/playlist/Favourites.h"
#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace player {

namespace {

// The window's own light look, unlike the player's dark skin.
const QColor LightGrey(224, 224, 224);
const QColor Navy(0, 0, 128);
const QColor ListBack(255, 255, 232);
const QColor ListText(0, 0, 192);

// Starts from the widget's present palette, so roles that are not named keep their colours.
// Without a colour group, setColor sets the active, inactive and disabled groups alike.
void setColours(QWidget* widget, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> colours)
{
    QPalette palette = widget->palette();
    for (const auto& [role, colour] : colours)
        palette.setColor(role, colour);
    widget->setPalette(palette);
}

QGroupBox* frame(QWidget* parent, const char* name, const char* caption, double left, double top, double width,
                 double height)
{
    auto* box = new QGroupBox(QLatin1String(caption), parent);
    box->setObjectName(QLatin1String(name));
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    // Styles draw a frame's caption in either text colour.
    setColours(box, {{QPalette::WindowText, Navy}, {QPalette::Text, Navy}});
    app::SetTwips(box, left, top, width, height);
    return box;
}

// Makes a caption button 420 twips high that shows picture 130 while the mouse is down and 129
// otherwise. Only the look is wired here; the caller connects Click. The button is also the
// context object of both connections, so they end with it.
SkinImage* command(QWidget* parent, const char* name, const char* caption, double left, double top, double width)
{
    SkinImage* button = MakeImage(parent, QLatin1String(name), 129, left, top, width, 420);
    button->setCaption(QLatin1String(caption));
    QObject::connect(button, &SkinImage::MouseDown, button, [button](int, int, int, int) { button->setPicture(130); });
    QObject::connect(button, &SkinImage::MouseUp, button, [button](int, int, int, int) { button->setPicture(129); });
    return button;
}

} // namespace

frmLast40::frmLast40(frmPlayerMain& player)
    : QDialog(&player, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_player(player)
{
    setObjectName(QStringLiteral("frmLast40"));
    setWindowTitle(QStringLiteral("Favourites"));
    setModal(true);
    setFixedSize(app::Px(7170), app::Px(8445 - 405)); // the design's outer size less its caption bar
    app::CentreWhenShown(this);
    setAutoFillBackground(true);
    setColours(this, {{QPalette::Window, LightGrey}, {QPalette::WindowText, Qt::black}});

    lst100 = new QListWidget(this);
    lst100->setObjectName(QStringLiteral("lst100"));
    app::SetTwips(lst100, 120, 120, 6900, 4680);
    // The design's font where it is installed, else the nearest sans serif.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(9.75);
    lst100->setFont(font);
    setColours(lst100, {{QPalette::Base, ListBack}, {QPalette::Text, ListText}});

    Frame1 = frame(this, "Frame1", "Play List", 120, 4920, 4080, 2940);
    cmdAdd = command(Frame1, "cmdAdd", "Add Selected", 240, 330, 1710);
    cmdAddAll = command(Frame1, "cmdAddAll", "Add All", 2130, 330, 1710);
    Frame2 = frame(this, "Frame2", "Favourites", 4320, 4920, 2700, 1560);
    cmdClearSelected = command(Frame2, "cmdClearSelected", "Remove Selected", 180, 330, 2340);
    cmdClear = command(Frame2, "cmdClear", "Clear All", 180, 870, 2340);

    // The option images and their captions, inside the play-list frame under its buttons.
    imgOn = MakeImage(this, QStringLiteral("imgOn"), 17, 0, 0, 570, 270);
    imgOff = MakeImage(this, QStringLiteral("imgOff"), 18, 0, 0, 570, 270);
    // Both images stay hidden: they only hold the lit and unlit pictures, which showMode reads
    // back with Picture(), so they must exist before it is called.
    imgOn->hide();
    imgOff->hide();
    const struct {
        SkinImage** image;
        QLabel** label;
        const char* imageName;
        const char* labelName;
        const char* caption;
        void (frmLast40::*click)();
    } options[] = {
        {&btnAddToEnd, &lblAddToEnd, "btnAddToEnd", "lblAddToEnd", "Add to end of play list",
         &frmLast40::btnAddToEnd_Click},
        {&btnInsert, &lblInsert, "btnInsert", "lblInsert", "Insert after selected song", &frmLast40::btnInsert_Click},
        {&btnAddToPlaying, &Label2, "btnAddToPlaying", "Label2", "Insert after song playing",
         &frmLast40::btnAddToPlaying_Click},
    };
    // The command buttons above end at 330 + 420 = 750 twips. The options start at 900, 1320 and
    // 1740, and the last ends at 2010, inside the frame's height of 2940.
    double top = 900;
    for (const auto& o : options) {
        *o.image = MakeImage(Frame1, QLatin1String(o.imageName), 18, 240, top, 570, 270);
        *o.label = MakeTextLabel(Frame1, QLatin1String(o.labelName), QLatin1String(o.caption), Qt::black, 13, false,
                                 930, top, 3000, 270);
        connect(*o.image, &SkinImage::Click, this, o.click);
        top += 420;
    }

    cmdDone = command(this, "cmdDone", "Done", 4320, 7440, 2700);

    connect(cmdAdd, &SkinImage::Click, this, &frmLast40::cmdAdd_Click);
    connect(cmdAddAll, &SkinImage::Click, this, &frmLast40::cmdAddAll_Click);
    connect(cmdClear, &SkinImage::Click, this, &frmLast40::cmdClear_Click);
    connect(cmdClearSelected, &SkinImage::Click, this, &frmLast40::cmdClearSelected_Click);
    connect(cmdDone, &SkinImage::Click, this, &frmLast40::cmdDone_Click);

    // Load: the list, then the option of the current insert position.
    FillList();
    showMode(filepick::AddSongsMode);
}

void frmLast40::FillList()
{
    // Clearing comes before the test for an empty store, so that removing the last favourite
    // leaves an empty list and not its old line.
    lst100->clear();
    if (FavouriteCount == 0)
        return;
    setWindowTitle(QStringLiteral("Favourites"));
    Frame2->setTitle(QStringLiteral("Favourites"));
    for (int k = 1; k <= FavouriteCount; ++k)
        lst100->addItem(FavouriteListLine(k));
}

void frmLast40::showMode(int mode)
{
    // Another window may leave a mode outside 0 to 2; the songs then go to the end, and the window says so.
    const int shown = mode >= 0 && mode <= 2 ? mode : 0;
    // The order of this array is the numbering of AddSongsMode: 0 end, 1 after the selected song,
    // 2 after the playing one. A mode of 5 lights element 0 but leaves AddSongsMode at 5.
    SkinImage* options[] = {btnAddToEnd, btnInsert, btnAddToPlaying};
    for (int i = 0; i < 3; ++i)
        options[i]->setPicture(i == shown ? imgOn->Picture() : imgOff->Picture());
}

void frmLast40::btnAddToEnd_Click()
{
    filepick::AddSongsMode = 0;
    showMode(0);
}

void frmLast40::btnInsert_Click()
{
    filepick::AddSongsMode = 1;
    showMode(1);
}

void frmLast40::btnAddToPlaying_Click()
{
    filepick::AddSongsMode = 2;
    showMode(2);
}

// Copies the favourites into entries and hands them to the player in a single InsertSongs call, so
// they go in as one block in favourite order. A stored tempo of "96.7" is read as 96.7, cut to 96
// and written as "096"; trunc drops the fraction and does not round.
void frmLast40::addToPlayList(int first, int last)
{
    std::vector<PlayListEntry> songs;
    for (int k = first; k <= last; ++k) {
        // The list keeps its tempos in the "000" form of its tempo column.
        songs.push_back({FavouritePaths.value(k), FavouriteTitles.value(k), FavouriteAlbums.value(k),
                         FavouriteArtists.value(k),
                         app::FormatDigits(std::trunc(app::Val(FavouriteTempos.value(k))), 3)});
    }
    m_player.InsertSongs(songs,
                         [this] { m_player.Message(QStringLiteral("Favourites"), QStringLiteral("Songs Added"), 0); });
}

void frmLast40::cmdAdd_Click()
{
    const int line = lst100->currentRow();
    // A row can be current without being selected, for instance when the list gets the keyboard
    // focus, so both are asked for. The row test comes before item(), which gives null for row -1.
    if (lst100->count() == 0 || line < 0 || !lst100->item(line)->isSelected())
        return;
    addToPlayList(line + 1, line + 1);
}

void frmLast40::cmdAddAll_Click()
{
    if (lst100->count() == 0)
        return;
    addToPlayList(1, FavouriteCount);
}

void frmLast40::cmdClear_Click()
{
    // Message must have stored the user's reply in MessageAnswer by the time it returns, as the
    // next line reads it. A reply of 1 keeps the favourites; another value goes on to clear them.
    m_player.Message(QStringLiteral("Favourites"), QStringLiteral("Clear Favourites?"), 1);
    if (MessageAnswer == 1)
        return;
    ClearFavourites();
    lst100->clear();
}

void frmLast40::cmdClearSelected_Click()
{
    const int line = lst100->currentRow();
    if (line < 0 || !lst100->item(line)->isSelected())
        return;
    // Row 2 is favourite 3. Refilling the whole list afterwards renews each line from the store,
    // so rows and favourite numbers match again.
    RemoveFavourite(line + 1);
    FillList();
}

void frmLast40::cmdDone_Click()
{
    accept();
}

} // namespace player
