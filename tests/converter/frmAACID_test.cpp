// The tag entry dialog: what it offers from the edit-tag values, what OK writes into the tag component
// and the values, and that Cancel writes nothing.

#include "converter/frmAACID.h"

#include "app/SharedState.h"
#include "id3component/ID3TagComponent.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace converter;

namespace {

// A list shorter than seven gives an empty text for each missing place, so an empty list clears
// all the fields. The order of the values is title, album, artist, comment, year, track, genre.
void SetEditTags(const QStringList& values)
{
    QString* fields[] = {&app::EditTagTitle, &app::EditTagAlbum,   &app::EditTagArtist, &app::EditTagComment,
                         &app::EditTagYear,  &app::EditTagTrack, &app::EditTagGenre};
    for (int i = 0; i < 7; ++i)
        *fields[i] = values.value(i);
}

id3component::ID3TagComponent& Tag()
{
    return id3component::TagComponent();
}

} // namespace

TEST(frmAACID, EmptyValuesGiveEmptyBoxesAndOkKeepsTrackAndYear)
{
    SetEditTags({});
    // These values stand for an earlier tag. Empty boxes leave the track and the year alone, but
    // the genre is overwritten, since no selection is written as index -1 with an empty name.
    Tag().Track = 4;
    Tag().Year = 2001;
    Tag().GenreIndex = 17;
    frmAACID dialog;
    EXPECT_EQ(dialog.cboGenre->count(), 80);
    EXPECT_EQ(dialog.cboGenre->itemText(0), "Blues");
    EXPECT_EQ(dialog.cboGenre->itemText(79), "Hard Rock");
    EXPECT_EQ(dialog.cboGenre->currentIndex(), -1);
    EXPECT_TRUE(dialog.txtTitle->text().isEmpty());
    // The click works without the dialog being run, so the test needs no event loop and can read
    // the result at once.
    dialog.cmdOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Tag().Title, "");
    EXPECT_EQ(Tag().Album, "");
    EXPECT_EQ(Tag().GenreIndex, -1);
    EXPECT_EQ(Tag().Genre, "");
    EXPECT_EQ(Tag().Track, 4);
    EXPECT_EQ(Tag().Year, 2001);
}

TEST(frmAACID, GenreSelectionByTheListsSpelling)
{
    // A stored name is matched regardless of case, but otherwise it must be spelled as in the
    // list: "Jazz Funk" is entry 29, while the form with a plus sign selects nothing.
    const struct {
        const char* stored;
        int selected;
    } cases[] = {{"Jazz Funk", 29}, {"Jazz+Funk", -1}, {"Blues", 0}, {"hard rock", 79}, {"Unknown Genre", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SetEditTags({"", "", "", "", "", "", QString::fromLatin1(c.stored)});
        frmAACID dialog;
        EXPECT_EQ(dialog.cboGenre->currentIndex(), c.selected);
    }
}

TEST(frmAACID, OkWritesTheComponentAndTheValuesCancelNothing)
{
    SetEditTags({"Old Title", "Old Album", "Old Artist", "Old Comment", "1980", "3", "Jazz Funk"});
    // The component starts from its defaults, so the 0 expected for the year below is the starting
    // value and not something the dialog wrote.
    Tag() = id3component::ID3TagComponent{};
    {
        frmAACID dialog;
        EXPECT_EQ(dialog.txtAlbum->text(), "Old Album");
        dialog.txtTitle->setText("New \"Title\"");
        // The component takes the number 7, while the shared edit value keeps the text as typed,
        // with its zero. The invalid year is likewise kept as text.
        dialog.txtTrack->setText("07");
        dialog.txtYear->setText("not a year");
        dialog.cboGenre->setCurrentIndex(17); // Rock
        dialog.cmdOK->click();
    }
    EXPECT_EQ(Tag().Title, "New \"Title\"");
    EXPECT_EQ(Tag().Album, "Old Album");
    EXPECT_EQ(Tag().Track, 7);
    EXPECT_EQ(Tag().Year, 0); // not a number: left as it was
    EXPECT_EQ(Tag().GenreIndex, 17);
    EXPECT_EQ(Tag().Genre, "Rock");
    EXPECT_EQ(app::EditTagTrack, "07");
    EXPECT_EQ(app::EditTagYear, "not a year");
    EXPECT_EQ(app::EditTagGenre, "Rock");

    // A copy is taken, so that it stays as it was if the cancelled dialog were to change the
    // component.
    const id3component::ID3TagComponent before = Tag();
    {
        frmAACID dialog;
        EXPECT_EQ(dialog.txtTitle->text(), "New \"Title\""); // the second showing offers the first answer
        dialog.txtTitle->setText("Discarded");
        dialog.cboGenre->setCurrentIndex(0);
        // Title and genre were both changed in the boxes before this, so a write made while
        // editing, and not just on OK, would be found by the checks below.
        dialog.cmdCancel->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(Tag().Title, before.Title);
    EXPECT_EQ(Tag().GenreIndex, before.GenreIndex);
    EXPECT_EQ(app::EditTagTitle, "New \"Title\"");
    EXPECT_EQ(app::EditTagGenre, "Rock");
}
