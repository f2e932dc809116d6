// The song panels: the redraw for the scroll position (covers, texts, captions, highlight), the selection
// by panel, the two list styles, and the now-playing panel and line.
#include "SongViewTestSupport.h"

#include "app/Twips.h"
#include "player/panels/SongPanel.h"
#include "player/playlist/PlayListModel.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "tags/PlayerTags.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>

#include <functional>

using namespace player;

namespace {

// The helpers judge a panel by the state of its widgets and not by SelectedListIndex, so a test
// can set the index and then see whether the redraw followed it.
class SongPanels : public SongViewTest {
protected:
    QColor valueColour(int panel) const
    {
        return window->SongPanels[panel]->Title->palette().color(QPalette::WindowText);
    }
    // All the signs of a highlight must agree: the panel, its background and its marker are not
    // hidden, and the title has the selected colour. isHidden() tells whether the widget itself
    // was hidden, so the check also works while the window is not on screen, where isVisible()
    // would be false.
    bool highlighted(int panel) const
    {
        const SongPanel* p = window->SongPanels[panel];
        return !p->isHidden() && !p->imgBack->isHidden() && !p->Selected->isHidden() &&
               valueColour(panel) == SongPanel::SelectedColour;
    }
    int highlightCount() const
    {
        // Counting over all seven panels catches a highlight left behind on a panel that was
        // selected earlier, which a check of the new panel alone would miss.
        int count = 0;
        for (int i = 0; i < 7; ++i)
            count += highlighted(i) ? 1 : 0;
        return count;
    }
};

} // namespace

// Two songs, one with a full tag and one with only a title, show both forms of a filled panel; the
// other five panels show the empty form. The same list is then redrawn as a plain scroll and again
// while a song plays.
TEST_F(SongPanels, RedrawShowsTheRowsCoversAndCaptionsOfTheWindow)
{
    const QString red = WriteTaggedMp3(QStringLiteral("sp-red.mp3"), {.title = QStringLiteral("Red"),
                                                                      .album = QStringLiteral("Colours"),
                                                                      .artist = QStringLiteral("Painter"),
                                                                      .cover = Qt::red});
    const QString plain = WriteTaggedMp3(QStringLiteral("sp-plain.mp3"), {.title = QStringLiteral("Plain")});
    load({red, plain});
    arrange();
    SongPanel* first = window->SongPanels[0];
    SongPanel* second = window->SongPanels[1];
    EXPECT_EQ(first->Title->text(), QStringLiteral("Red"));
    EXPECT_EQ(first->Album->text(), QStringLiteral("Colours"));
    EXPECT_EQ(first->ListBPM->text(), QStringLiteral("000"));
    EXPECT_FALSE(first->lblTitle->isHidden());
    const QImage cover = first->cover();
    ASSERT_FALSE(cover.isNull());
    // The centre pixel is compared with a tolerance, so a red of 215 or more passes and small
    // colour changes in the stored picture do not matter.
    EXPECT_NEAR(QColor(cover.pixel(cover.width() / 2, cover.height() / 2)).red(), 255, 40) << "the tag's picture";
    EXPECT_TRUE(first->btnCoverSearch->isHidden());
    // The file has a title but no artist, and the missing field is filled with this fixed text.
    EXPECT_EQ(second->Artist->text(), QStringLiteral("No ID Tag"));
    EXPECT_EQ(second->cover(), window->imgNoImage);
    EXPECT_FALSE(second->btnCoverSearch->isHidden()) << "no cover and nothing playing";
    EXPECT_TRUE(highlighted(0)) << "the selected entry 0 is in the window";
    EXPECT_EQ(highlightCount(), 1);

    // A list shorter than the shown panels leaves the rest empty, without search button or background.
    for (int i = 2; i < 7; ++i) {
        SongPanel* p = window->SongPanels[i];
        EXPECT_TRUE(p->Title->text().isEmpty()) << i;
        EXPECT_TRUE(p->lblTitle->isHidden()) << i;
        EXPECT_EQ(p->cover(), window->imgNoImage) << i;
        EXPECT_TRUE(p->btnCoverSearch->isHidden()) << i;
        EXPECT_TRUE(p->imgBack->isHidden()) << i;
    }

    // A plain scroll redraw reads no file: the cover gives way to the no-cover picture until the settle timer.
    window->ListChanged = 0;
    window->UpdateList();
    EXPECT_EQ(first->cover(), window->imgNoImage);
    // The timer's handler is called directly, so the test does not wait for the delay. It has to
    // bring back the cover that the scroll redraw left out.
    window->tmrUpFlag_Timer();
    EXPECT_NE(first->cover(), window->imgNoImage);

    // While a song plays, covers missing from their songs get no search button.
    SongPlaying = 1;
    window->ListChanged = -1;
    window->UpdateList();
    EXPECT_TRUE(second->btnCoverSearch->isHidden());
    // SongPlaying does not belong to the window, so it is put back by hand before the next test.
    SongPlaying = 0;
}

// The pictures are given as colour and type, where 3 is the front cover and 4 the back cover. Each
// type has its own colour, so the colour of the panel tells which picture was chosen.
TEST_F(SongPanels, APanelShowsTheFrontCoverElseTheFirstPictureAndNeverAnotherSongs)
{
    const auto song = [](const char* name, std::vector<std::pair<QColor, int>> pictures) {
        return WriteTaggedMp3(QString::fromLatin1(name), {.title = QString::fromLatin1(name), .pictures = pictures});
    };
    const QString frontLast = song("front-last.mp3", {{Qt::blue, 4}, {Qt::red, 3}});
    const QString frontFirst = song("front-first.mp3", {{Qt::red, 3}, {Qt::blue, 4}});
    const QString noFront = song("no-front.mp3", {{Qt::green, 0}, {Qt::blue, 4}});
    // An invalid QColor stands for a picture that is present in the tag but cannot be read.
    const QString unreadable = song("unreadable.mp3", {{QColor(), 3}});
    load({frontLast, frontFirst, noFront, frontFirst});
    arrange();
    // A missing cover gives an invalid colour whose parts are 0, so the checks for a strong red or
    // green fail on it.
    const auto colourOf = [this](int panel) {
        const QImage cover = window->SongPanels[panel]->cover();
        return cover.isNull() ? QColor() : QColor(cover.pixel(cover.width() / 2, cover.height() / 2));
    };
    EXPECT_GT(colourOf(0).red(), 200) << "the front cover, though a back cover comes first";
    EXPECT_GT(colourOf(1).red(), 200) << "the front cover, though a back cover comes last";
    EXPECT_GT(colourOf(2).green(), 100) << "no front cover: the first picture";
    // Little blue rules out the back cover, which this song also holds.
    EXPECT_LT(colourOf(2).blue(), 100);
    EXPECT_GT(colourOf(3).red(), 200);

    // the fourth song becomes one whose picture cannot be read: its panel shows none, not the last song's
    engine->PlayListRemove(0, 3);
    // The new song takes index 3, the same place as the removed one, whose red cover is still on
    // the panel. The redraw must replace that cover even though the new song offers none.
    engine->PlayListAdd(0, unreadable, 3);
    window->ListChanged = -1;
    window->UpdateList();
    EXPECT_EQ(window->SongPanels[3]->cover(), window->imgNoImage);
}

// The title and the other fields fall back differently: an empty title takes the file name, an
// empty album the "No ID Tag" text. The second half empties the list and checks what must survive
// that.
TEST_F(SongPanels, EmptyTitlesTakeTheFileNameAndAnEmptyListKeepsEmptyPanelsAndTheScrollRange)
{
    const QString song = WriteTone(QStringLiteral("sp name.with.dots.flac.wav"));
    window->SideFileLoaded = -1;
    window->SideTitles << QStringLiteral("Side");
    window->SideAlbums << QString();
    window->SideArtists << QString();
    window->SideTempos << QStringLiteral("0");
    load({song, song});
    arrange();
    // The title is cleared in the list model after loading. Only the last extension is removed
    // from the file name, so "sp name.with.dots.flac.wav" gives "sp name.with.dots.flac".
    window->ListModel->setCell(0, PlayListModel::ColTitle, QString());
    window->UpdateList();
    EXPECT_EQ(window->SongPanels[0]->Title->text(), QStringLiteral("sp name.with.dots.flac"));
    EXPECT_EQ(window->SongPanels[0]->Album->text(), QStringLiteral("No ID Tag"));
    EXPECT_FALSE(window->SongPanels[0]->lblAlbum->isHidden());

    // A range set by hand, so that a reset during the fill of the empty list would show.
    window->VScroll1->setMaximum(4);
    // An index of -1 removes all entries of the list.
    engine->PlayListRemove(0, -1);
    fill();
    EXPECT_EQ(window->VScroll1->maximum(), 4) << "an empty list leaves the range as it was";
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(window->SongPanels[i]->Title->text().isEmpty());
        EXPECT_TRUE(window->SongPanels[i]->lblArtist->isHidden());
        EXPECT_EQ(window->SongPanels[i]->cover(), window->imgNoImage);
    }
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(window->SongPanels[i]->isHidden()) << i << ": the panels stay, empty";
    // The highlight follows the selected index and not the presence of a song, so index 0 still
    // lights up panel 0 although that panel is empty.
    ASSERT_EQ(window->SelectedListIndex, 0);
    EXPECT_TRUE(highlighted(0)) << "the selection still falls in the window";
    EXPECT_EQ(highlightCount(), 1);
}

TEST_F(SongPanels, AShortListLeavesThePanelsBelowEmptyWithoutGapsAndTheWheelScrollsLongLists)
{
    const QString song = WriteTone(QStringLiteral("sp-three.wav"));
    for (int i = 0; i < 3; ++i)
        engine->PlayListAdd(0, song, i);
    fill();
    // The height leaves room for five panels of 1620 and a rest of 400 that is too low for a
    // sixth. VisiblePanels holds the index of the last shown panel, so five panels give 4, and
    // panels 5 and 6 are hidden.
    arrange(3520 + 5 * 1620 + 400);
    ASSERT_EQ(window->VisiblePanels, 4);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(window->SongPanels[i]->isHidden(), i > 4) << i;
    // The panels past the last song: empty, the no-cover picture, no search button, no background.
    for (int i = 3; i <= 4; ++i) {
        const SongPanel* p = window->SongPanels[i];
        EXPECT_TRUE(p->Title->text().isEmpty()) << i;
        EXPECT_TRUE(p->lblTitle->isHidden()) << i;
        EXPECT_EQ(p->cover(), window->imgNoImage) << i;
        EXPECT_TRUE(p->btnCoverSearch->isHidden()) << i;
        EXPECT_TRUE(p->imgBack->isHidden()) << i;
    }
    EXPECT_FALSE(window->SongPanels[2]->btnCoverSearch->isHidden()) << "the last song's panel keeps its own";
    // Each panel reaches down to the next one.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window->SongPanels[i]->geometry().bottom() + 1, window->SongPanels[i + 1]->y()) << i;

    for (int i = 3; i < 20; ++i)
        engine->PlayListAdd(0, song, i);
    fill();
    ASSERT_EQ(window->VScroll1->value(), 0);
    // The range ends where the last song sits in the last shown panel: 20 songs less 5 panels give
    // 15.
    ASSERT_EQ(window->VScroll1->maximum(), 15);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(window->SongPanels[i]->isHidden()) << i;
    // One notch down over a card moves the first shown row as the scroll bar's own wheel does (a wheel over
    // a card's labels comes up to the card).
    SongPanel* card = window->SongPanels[1];
    // An angle delta of -120 is one notch towards the user. How far a notch scrolls depends on the
    // system's wheel setting, so the checks ask only for the direction.
    QWheelEvent down(QPointF(5, 5), card->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(card, &down);
    EXPECT_GT(window->VScroll1->value(), 0);
    const int afterOne = window->VScroll1->value();
    QWheelEvent up(QPointF(5, 5), card->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    // The way back is sent to a different panel, as scrolling must not depend on which card lies
    // under the pointer.
    QCoreApplication::sendEvent(window->SongPanels[3], &up);
    EXPECT_LT(window->VScroll1->value(), afterOne);
}

// The panel of a selection is its index less the scroll value. Here that result first lies past
// the last panel, then inside the window, and at last there is no panel to hold it.
TEST_F(SongPanels, ASelectionOutOfViewOrNoRoomForAPanelHighlightsNothing)
{
    const QString song = WriteTone(QStringLiteral("sp-view.wav"));
    for (int i = 0; i < 20; ++i)
        engine->PlayListAdd(0, song, i);
    fill();
    arrange();
    // All seven panels fit, so 20 songs less 7 give 13.
    ASSERT_EQ(window->VScroll1->maximum(), 13);

    // With the scroll bar at 0 the panels show entries 0 to 6, so entry 12 is out of view.
    window->SelectedListIndex = 12;
    window->FirstListLoad = 1;
    window->UpdateList();
    EXPECT_EQ(highlightCount(), 0);
    EXPECT_EQ(window->FirstListLoad, 1) << "the start timer is armed only with the selection in view";
    EXPECT_FALSE(window->tmrPlay[0]->isActive());
    // Moving the bar redraws the panels by itself. Entry 12 is now in panel 12 - 10 = 2, and that
    // redraw also clears FirstListLoad and arms the timer.
    window->VScroll1->setValue(10);
    EXPECT_TRUE(highlighted(2));
    EXPECT_EQ(window->FirstListLoad, 0);
    EXPECT_TRUE(window->tmrPlay[0]->isActive());
    // Stopped so that it cannot fire and start a deck during the rest of the test.
    window->tmrPlay[0]->stop();

    // A list area lower than one panel shows none and highlights nothing.
    arrange(3520 + 1619);
    EXPECT_EQ(window->VisiblePanels, -1);
    // The first row in view is selected, so only the lack of a panel can keep the highlight away.
    window->SelectedListIndex = window->VScroll1->value();
    window->UpdateList();
    EXPECT_EQ(highlightCount(), 0);
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(window->SongPanels[i]->isHidden());
}

TEST_F(SongPanels, AResizeInTheDataStyleShowsTheListAsSongPanelsAndKeepsTheStyle)
{
    const QString song = WriteTaggedMp3(QStringLiteral("sp-resize.mp3"), {.title = QStringLiteral("Only")});
    load({song});
    window->resize(app::Px(14850 - 15), app::Px(10135 - 555)); // a list area of four panels
    // The window must really be shown, because the checks below use isVisible(), which is false
    // for children of a window that is not.
    window->show();
    window->SelectSong(0);
    ASSERT_EQ(window->VisiblePanels, 3);
    const auto showsPanels = [this] {
        if (!window->ListView1->isHidden())
            return false;
        for (int i = 0; i < 7; ++i) {
            // Both directions are checked: panels up to VisiblePanels must be visible and those
            // after it must not. VisiblePanels is read anew, since it changes with the size.
            if (window->SongPanels[i]->isVisible() != (i <= window->VisiblePanels))
                return false;
        }
        return true;
    };
    // Growing or shrinking by 1620 changes the room by the height of one panel.
    const auto grow = [this] { window->resize(window->width() + 20, window->height() + app::Px(1620)); };
    const auto shrink = [this] { window->resize(window->width() - 20, window->height() - app::Px(1620)); };
    const auto maximise = [this] { window->showMaximized(); };
    const auto restore = [this] { window->showNormal(); };
    // The order matters: shrink takes back what grow added, and restore needs the maximised window
    // of the step before it.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"grow", grow}, {"shrink", shrink}, {"maximise", maximise}, {"restore", restore}};
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // The previous step left the panels on screen although ListStyle is still 1, so the data
        // style is chosen again to bring the list view back.
        window->mnuData_Click();
        ASSERT_TRUE(window->ListView1->isVisible());
        ASSERT_FALSE(window->SongPanels[0]->isVisible());
        const QSize before = window->size();
        change();
        // The window system may apply a new size later, above all when maximising, so the test
        // waits for the change before it looks at the panels.
        ASSERT_TRUE(app::WaitUntil([&] { return window->size() != before; }, 5000));
        EXPECT_TRUE(showsPanels()) << "the list area shows the song panels, not nothing";
        EXPECT_EQ(window->ListStyle, 1) << "the style chosen in the menu stays";
        EXPECT_EQ(window->SongPanels[0]->Title->text(), QStringLiteral("Only"));
        EXPECT_TRUE(window->SongPanels[0]->lblTitle->isVisible()) << "the captions stand beside the values";
        EXPECT_TRUE(highlighted(0));
        for (int i = 1; i <= window->VisiblePanels; ++i) {
            EXPECT_TRUE(window->SongPanels[i]->Title->text().isEmpty()) << i;
            EXPECT_EQ(window->SongPanels[i]->cover(), window->imgNoImage) << i;
        }
    }
    EXPECT_EQ(window->Thetxt[2]->text(), QStringLiteral("1 Songs"));

    // With a song playing and the now-playing view chosen, a resize brings that view back instead.
    SongPlaying = 1;
    NowPlayingView = 1;
    grow();
    ASSERT_TRUE(app::WaitUntil([this] { return window->PanelPlaying->isVisible(); }, 5000));
    window->close();
    SongPlaying = 0;
    NowPlayingView = 0;
}

// A click on a label and a click on the background both select the song, but they treat the CD
// list differently. The two lyrics cases, the empty panel and the data style build on the same
// three songs.
TEST_F(SongPanels, PanelClicksSelectReadTheLyricsAndFollowInTheList)
{
    const QString words = WriteTaggedMp3(QStringLiteral("sp-words.mp3"),
                                         {.title = QStringLiteral("Words"), .lyrics = QStringLiteral("La la la")});
    const QString quiet = WriteTaggedMp3(QStringLiteral("sp-quiet.mp3"), {.title = QStringLiteral("Quiet")});
    load({quiet, words, quiet});
    arrange();
    window->lstCD->addItem(QStringLiteral("Track 01"));

    window->lstCD->setCurrentRow(0);
    // -1 is a marker here: a click on a label must turn it to 0, while a click on the background
    // must leave it.
    window->CDTrackSelected = -1;
    QTest::mouseClick(window->SongPanels[1]->Artist, Qt::LeftButton);
    EXPECT_EQ(window->lstCD->currentRow(), -1);
    EXPECT_EQ(window->CDTrackSelected, 0);
    EXPECT_EQ(SelectedPanel, 1);
    EXPECT_EQ(window->SelectedListIndex, 1);
    EXPECT_EQ(window->SelectedSongPath, words);
    EXPECT_TRUE(highlighted(1));
    EXPECT_EQ(highlightCount(), 1);
    // Rows of the list view count from 1, so entry 1 is row 2, and 0 means that no row is
    // selected.
    EXPECT_EQ(window->ListSelectedRow(), 2) << "the graphical style selects the matching row";
    EXPECT_EQ(window->Thetxt[2]->text(), QStringLiteral("3 Songs"));
    EXPECT_FALSE(window->PanelLyrics->isHidden());
    EXPECT_EQ(window->txtLyrics->toPlainText(), QStringLiteral("La la la"));
    EXPECT_EQ(window->Tags->ReadingSelected, 0);

    // The background of a panel selects without touching the CD list; a song without lyrics hides them.
    window->lstCD->setCurrentRow(0);
    window->CDTrackSelected = -1;
    // Panel 2 is not the selected one and its background is hidden, so it is shown first to be
    // there for the click.
    window->SongPanels[2]->imgBack->show();
    QTest::mouseClick(window->SongPanels[2]->imgBack, Qt::LeftButton);
    EXPECT_EQ(SelectedPanel, 2);
    EXPECT_EQ(window->CDTrackSelected, -1);
    EXPECT_EQ(window->lstCD->currentRow(), 0);
    EXPECT_TRUE(window->PanelLyrics->isHidden());

    // An empty panel below the last song is selected, but a double click on it names no song on a deck.
    window->Thetxt[3]->clear();
    window->Thetxt[6]->clear();
    QTest::mouseClick(window->SongPanels[4]->Title, Qt::LeftButton);
    QTest::mouseDClick(window->SongPanels[4]->Title, Qt::LeftButton);
    EXPECT_TRUE(highlighted(4));
    EXPECT_TRUE(window->Thetxt[3]->text().isEmpty()) << window->Thetxt[3]->text().toStdString();
    EXPECT_EQ(window->ListSelectedRow(), 0) << "no row stays selected for Remove or a move to act on";
    QTest::mouseClick(window->SongPanels[1]->Title, Qt::LeftButton);
    QTest::mouseDClick(window->SongPanels[1]->Title, Qt::LeftButton);
    EXPECT_EQ(window->Thetxt[3]->text(), QStringLiteral("Words")) << "a panel that holds a song names it";

    // In the data style a panel selection leaves the list view's row alone.
    window->mnuData_Click();
    window->ListView1->selectRow(3);
    window->SelectSong(0);
    EXPECT_EQ(window->ListSelectedRow(), 3);
}

TEST_F(SongPanels, ListStylesSwapTheViewsAndOnlyRecordWhileNowPlayingShows)
{
    const QString song = WriteTone(QStringLiteral("sp-style.wav"));
    for (int i = 0; i < 12; ++i)
        engine->PlayListAdd(0, song, i);
    fill();
    arrange();
    // Row 10 is entry 9, as rows count from 1.
    window->ListView1->selectRow(10);

    window->mnuData_Click();
    EXPECT_EQ(window->ListStyle, 1);
    EXPECT_FALSE(window->ListView1->isHidden());
    for (int i = 0; i <= 6; ++i)
        EXPECT_TRUE(window->SongPanels[i]->isHidden());

    window->mnuGraphical_Click();
    EXPECT_EQ(window->ListStyle, 2);
    EXPECT_TRUE(window->ListView1->isHidden());
    EXPECT_FALSE(window->SongPanels[6]->isHidden());
    // Entry 9 in panel 6, the last of the seven, needs a scroll value of 9 - 6 = 3.
    EXPECT_EQ(window->VScroll1->value(), 3) << "the selected row comes into the last panel";
    EXPECT_EQ(SelectedPanel, 6);

    // While this panel shows, the menu only stores the new style. The list view stays hidden until
    // PanelPlayingView(0) puts the stored style into effect.
    window->PanelPlaying->show();
    window->mnuData_Click();
    EXPECT_EQ(window->ListStyle, 1);
    EXPECT_TRUE(window->ListView1->isHidden());
    // Leaving the now-playing view applies the style chosen meanwhile.
    window->PanelPlayingView(0);
    EXPECT_TRUE(window->PanelPlaying->isHidden());
    EXPECT_FALSE(window->ListView1->isHidden());
}

TEST_F(SongPanels, NowPlayingViewTakesThePanelsPlaceAndGivesItBack)
{
    const QString song = WriteTaggedMp3(
        QStringLiteral("sp-now.mp3"),
        {.title = QStringLiteral("Now"), .album = QStringLiteral("Album"), .artist = QStringLiteral("Artist")});
    load({song, song, song});
    arrange();
    SongPlaying = 1;
    // The button switches NowPlayingView over, so this click turns the view on and the next one
    // turns it off. Turning it on hides the widgets inside the panels and leaves the panels
    // themselves in place.
    window->btnNowPlaying_Click();
    EXPECT_EQ(NowPlayingView, 1);
    EXPECT_EQ(window->btnNowPlaying->Picture(), 17);
    EXPECT_FALSE(window->PanelPlaying->isHidden());
    EXPECT_TRUE(window->SongPanels[0]->Title->isHidden());
    EXPECT_FALSE(window->SongPanels[0]->isHidden()) << "the panels themselves stay";

    // The next-song step's crossfade keeps one request to show the panel from doing so.
    window->btnNowPlaying_Click();
    EXPECT_TRUE(window->PanelPlaying->isHidden());
    EXPECT_FALSE(window->SongPanels[0]->Title->isHidden());
    // -1 holds back a single request: PanelPlayingView(1) shows nothing this time and sets the
    // flag back to 0.
    window->NowPlayingChanged = -1;
    window->PanelPlayingView(1);
    EXPECT_TRUE(window->PanelPlaying->isHidden());
    EXPECT_EQ(window->NowPlayingChanged, 0);

    // Turning the view on while nothing plays only records the wish, and names no song in the line.
    window->PanelPlayingView(0);
    SongPlaying = 0;
    NowPlayingView = 0;
    window->lblCurrent->clear();
    // Wish and display part ways here: NowPlayingView becomes 1, but the panel needs a playing
    // song to appear.
    window->btnNowPlaying_Click();
    EXPECT_EQ(NowPlayingView, 1);
    EXPECT_TRUE(window->PanelPlaying->isHidden());
    EXPECT_TRUE(window->lblCurrent->text().isEmpty()) << window->lblCurrent->text().toStdString();
    NowPlayingView = 0;
}

// UpdateNowPlaying() builds the line from the deck in use, the selected row and NowPlayingView.
// The steps change one of these at a time and share the same window, so their order matters.
TEST_F(SongPanels, NowPlayingLineForCdTracksTheNextSongAndShortFields)
{
    const QString first = WriteTaggedMp3(
        QStringLiteral("sp-line1.mp3"),
        {.title = QStringLiteral("First"), .album = QStringLiteral("A"), .artist = QStringLiteral("The Band")});
    const QString second = WriteTaggedMp3(
        QStringLiteral("sp-line2.mp3"),
        {.title = QStringLiteral("Second"), .album = QStringLiteral("Second Album"), .artist = QStringLiteral("Z")});
    load({first, second});
    window->CurrentDeck = 0;
    DeckAListIndex = 0;
    // The deck's path, list index and name field must all describe the same song, as they would
    // after loading it on the deck.
    window->DeckSongPath = first;
    window->Thetxt[3]->setText(QStringLiteral("First"));

    window->UpdateNowPlaying();
    EXPECT_EQ(window->lblCurrent->text(), QStringLiteral("Now playing >>  First / The Band"))
        << "a one-character album is not appended";
    EXPECT_EQ(NowPlayingTitle, QStringLiteral("First"));
    EXPECT_EQ(window->lblCurTitle->text(), QStringLiteral("First"));
    EXPECT_EQ(window->lblCurAlbum->text(), QStringLiteral("A"));
    EXPECT_EQ(window->lblCurArtist->text(), QStringLiteral("The Band"));

    NowPlayingView = 1;
    window->ListView1->selectRow(1);
    window->UpdateNowPlaying();
    // With the view on, the line names the song after the selected row, here row 2. Its artist "Z"
    // has only one character and is left out, just like the album "A" above.
    EXPECT_EQ(window->lblCurrent->text(), QStringLiteral("Next Song >>  Second / Second Album"));
    EXPECT_EQ(window->lblCurTitle->text(), QStringLiteral("First")) << "the panel keeps the playing song";
    window->ListView1->selectRow(2);
    window->UpdateNowPlaying();
    EXPECT_EQ(window->lblCurrent->text(), QStringLiteral("Now playing >>  First / The Band"))
        << "with the last row selected there is no next song";

    // Without a title for the line (the list emptied under the deck) the line stays as it was.
    engine->PlayListRemove(0, -1);
    fill();
    window->UpdateNowPlaying();
    EXPECT_EQ(window->lblCurrent->text(), QStringLiteral("Now playing >>  First / The Band"));

    QLabel cdTitle(QStringLiteral("Live Disc"));
    // The window gets a pointer to a label on this function's stack, so the pointer must be
    // cleared before the function ends.
    window->lblCDTitle = &cdTitle;
    window->CurrentDeck = 1;
    // For a CD track the part after the slash becomes the title, "Track 03", and the disc's label
    // supplies the album.
    window->Thetxt[6]->setText(QStringLiteral("CD /Track 03"));
    // A year left from an earlier song must be cleared, as it does not belong to the CD track.
    window->lblCurYear->setText(QStringLiteral("Year  1999"));
    window->UpdateNowPlaying();
    EXPECT_EQ(window->lblCurrent->text(), QStringLiteral("CD - Live Disc - Track 03"));
    EXPECT_EQ(window->lblCurAlbum->text(), QStringLiteral("Live Disc"));
    EXPECT_EQ(window->lblCurTitle->text(), QStringLiteral("Track 03"));
    EXPECT_TRUE(window->lblCurYear->text().isEmpty());
    window->lblCDTitle = nullptr;
    NowPlayingView = 0;
}
