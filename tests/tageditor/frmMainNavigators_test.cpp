// The repeatable-frame navigators through their images and boxes: the steps of the artist URL navigator
// from each state, and the picture navigator's link frame.
#include "tageditor/frmMain.h"

#include "app/Settings.h"
#include "tageditor/TagEditorState.h"
#include "tags/MultiFrameData.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

using tageditor::frmMain;

namespace {

// Each test gets a fresh, shown editor window. Load fills the artist URL navigator, Do works it
// with mouse clicks and key presses, and State reads it back as one string, so a whole scenario
// fits in one table row.
class NavigatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Test mode comes first, so that standard paths Qt works out from here on lie in its test
        // locations.
        QStandardPaths::setTestModeEnabled(true);
        app::Settings().remove(QStringLiteral("MP3 Advanced Tag Editor"));
        // These two are globals outside the window and would keep an earlier test's values, so
        // they are set before the window is built.
        tageditor::TagEditorMode = 0;
        tageditor::TagVersion = 3;
        window = std::make_unique<frmMain>();
        window->show();
        // Lets the show event and queued work run, so that the clicks below reach a window that is
        // already laid out.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        window->EnableTagFields(true); // as with a file listed
    }

    // Puts one frame per URL into the navigator, in list order. An empty list must give the 0/0
    // state, because the table test calls this again and again on the same window.
    void Load(const QStringList& urls)
    {
        auto frames = std::make_shared<MultiFrameData>();
        for (const QString& url : urls)
            frames->Add(url.toLatin1());
        window->LoadFrameItems(window->ArtistURLNavigator(), frames);
    }

    // "n/m previous next delete [item|item] box"
    QString State()
    {
        // The cast to a line edit holds for the artist URL navigator. Items count from 1, so the
        // loop includes Count(). Two URLs with the first on show give "1/2 previ next del [a|b]
        // a".
        const tageditor::Navigator nav = window->ArtistURLNavigator();
        QStringList items;
        for (int k = 1; k <= nav.list.Count(); ++k)
            items << QString::fromLatin1(*nav.list.Item(k));
        return QStringLiteral("%1 %2 %3 %4 [%5] %6")
            .arg(nav.counter->text(), nav.previous->property("Image").toString(),
                 nav.next->property("Image").toString(), nav.del->property("Image").toString(),
                 items.join(QLatin1Char('|')), static_cast<QLineEdit*>(nav.display)->text());
    }

    // p, n, d: a left click on the previous, next or delete image; "t..." types the rest into the box;
    // e empties the box.
    void Do(const QString& steps)
    {
        const tageditor::Navigator nav = window->ArtistURLNavigator();
        auto* box = static_cast<QLineEdit*>(nav.display);
        // Steps are parted by blanks, so typed text cannot hold one. An empty string runs no step
        // and leaves the state as loaded.
        for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("p"))
                QTest::mouseClick(nav.previous, Qt::LeftButton);
            else if (step == QLatin1String("n"))
                QTest::mouseClick(nav.next, Qt::LeftButton);
            else if (step == QLatin1String("d"))
                QTest::mouseClick(nav.del, Qt::LeftButton);
            else if (step == QLatin1String("e"))
                box->clear();
            else if (step.startsWith(QLatin1Char('t')))
                QTest::keyClicks(box, step.mid(1));
        }
    }

    std::unique_ptr<frmMain> window;
};

} // namespace

TEST_F(NavigatorTest, UrlNavigatorStepsFromEachState)
{
    // With a, b and c, two clicks on next reach 3/3 and a third opens a blank slot, where the
    // counter stays 3/3 and the image turns to addi; typing d there makes 4/4. Delete on the blank
    // slot only steps back to c. Emptying the last item drops it (2/2), while emptying a middle
    // one keeps its place (a||c).
    const struct {
        QStringList urls;
        const char* steps;
        const char* state;
    } cases[] = {
        {{}, "", "0/0 previ addi deli [] "},
        {{}, "n p d", "0/0 previ addi deli [] "},
        {{}, "tx", "1/1 previ add del [x] x"},
        {{"a", "b", "c"}, "n n", "3/3 prev add del [a|b|c] c"},
        {{"a", "b", "c"}, "n n n", "3/3 prev addi del [a|b|c] "},
        {{"a", "b", "c"}, "n n n td", "4/4 prev add del [a|b|c|d] d"},
        {{"a", "b", "c"}, "n n n p", "3/3 prev add del [a|b|c] c"},
        {{"a", "b", "c"}, "n n n d", "3/3 prev add del [a|b|c] c"},
        {{"a", "b", "c"}, "n n e", "2/2 prev addi del [a|b] "},
        {{"a", "b", "c"}, "n e", "2/3 prev next del [a||c] "},
        {{"a", "b", "c"}, "n d", "2/2 prev add del [a|c] c"},
        {{"a"}, "d", "0/0 previ addi deli [] "},
        {{"a", "b"}, "p", "1/2 previ next del [a|b] a"},
        {{"a", "b"}, "n", "2/2 prev add del [a|b] b"},
    };
    for (const auto& c : cases) {
        Load(c.urls);
        Do(QString::fromLatin1(c.steps));
        // The URLs and steps are printed on failure, since all rows share this one line.
        EXPECT_EQ(State().toStdString(), c.state) << c.urls.join(QLatin1Char(',')).toStdString() << " / "
                                                         << c.steps;
    }
}

TEST_F(NavigatorTest, OnlyALeftReleaseInsideAnImageActs)
{
    Load({QStringLiteral("a"), QStringLiteral("b")});
    const tageditor::Navigator nav = window->ArtistURLNavigator();
    QTest::mouseClick(nav.next, Qt::RightButton);
    QTest::mousePress(nav.next, Qt::LeftButton);
    // The press falls inside the image, but the release lands 5 pixels past its right edge, so
    // together they must not count as a click.
    QTest::mouseRelease(nav.next, Qt::LeftButton, {}, QPoint(nav.next->width() + 5, 2));
    EXPECT_EQ(State().toStdString(), "1/2 previ next del [a|b] a");
    EXPECT_EQ(nav.next->toolTip(), QStringLiteral("Next Artist URL"));
    QTest::mouseClick(nav.next, Qt::LeftButton);
    // The tip follows the image: on the last item the same label offers to add instead of moving
    // on.
    EXPECT_EQ(nav.next->toolTip(), QStringLiteral("Add Artist URL"));
}

TEST_F(NavigatorTest, ALinkFrameStaysWhenThePictureBesideItGoes)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    // The length is given because the bytes hold zeros, at which a plain C string would end: 3 for
    // the arrow, 1 zero, 1 picture type, 1 zero for an empty description and 13 for the address
    // make 19. In ID3v2 the arrow in place of a MIME type says that the data is a link.
    const QByteArray link = QByteArray("-->\0\x03\0http://cover/", 19);
    auto frames = std::make_shared<MultiFrameData>();
    frames->Add(link, std::nullopt, std::nullopt, true);
    // The same layout with a real picture: 10 letters of MIME type, a zero, the type and a zero
    // make 13 bytes, followed by the JPEG.
    frames->Add(QByteArray("image/jpeg\0\x03\0", 13) + jpeg, std::nullopt, std::nullopt, true);
    window->LoadFrameItems(window->AlbumArtNavigator(), frames);
    // Two frames went in, but the link is not counted as a picture.
    EXPECT_EQ(window->countArt->text(), QStringLiteral("1/1"));
    EXPECT_TRUE(!window->imgArt->isHidden());
    QTest::mouseClick(window->delArt, Qt::LeftButton);
    EXPECT_EQ(window->countArt->text(), QStringLiteral("0/0"));
    ASSERT_EQ(tageditor::AlbumArtFrames->Count(), 1);
    // The remaining frame must be the link byte for byte, although the navigator now reads 0/0.
    EXPECT_EQ(tageditor::AlbumArtFrames->Item(1), link);
    EXPECT_FALSE(!window->imgArt->isHidden());
    EXPECT_EQ(window->delArt->property("Image").toString(), QStringLiteral("deli"));
}
