// The cover image editor as a user drives it: paste at load, Open, the mouse selection and Crop, Resize,
// Undo, Save's file names and quality, and the pending text placement.
#include "app/SharedState.h"
#include "commondialog/CommonDialog.h"
#include "common/Fixtures.h"
#include "imageeditor/ImageEditorState.h"
#include "imageeditor/frmImageEditor.h"
#include "imageeditor/ToolImage.h"
#include "imageeditor/frmImageText.h"
#include "pictureviewer/PictureEffects.h"
#include "pictureviewer/PictureViewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTransform>
#include <QFontInfo>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace imageeditor;

namespace {

// Each pixel differs, so crops, undos and saves show in the pixels.
QImage Gradient(int width, int height)
{
    // The masks wrap at 256, so columns 0 and 256 of a 400-pixel-wide picture are alike. The fixed
    // RGB32 format matters because QImage equality compares formats too.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x & 255, y & 255, (x + y) & 255));
    return image;
}

// Answers every modal window that opens while it lives, with `answer`, and records their titles and texts.
class ModalAnswerer : public QObject {
public:
    // A modal window blocks the code that opened it, so the answer has to come from a timer that
    // fires inside the window's own event loop. Create the answerer before the action that opens
    // the window.
    explicit ModalAnswerer(std::function<void(QWidget*)> answer) : m_answer(std::move(answer))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // The property marks a window as dealt with, so later polls pass over it while it is
            // still closing.
            if (!modal || !modal->isVisible() || modal->property("answered").toBool())
                return;
            // Marked before the answer runs, since an answer may start another event loop in which
            // this timer fires again.
            modal->setProperty("answered", true);
            // Message boxes are recorded as "title|text" and other windows by object name, so the
            // bar tells the two kinds apart.
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                seen << box->windowTitle() + QLatin1Char('|') + box->text();
            else
                seen << modal->objectName();
            m_answer(modal);
        });
        m_poll.start(5);
    }
    QStringList seen;

private:
    std::function<void(QWidget*)> m_answer;
    QTimer m_poll;
};

// Windows other than message boxes are left alone. The box must offer the button asked for,
// because button() returns null for one it lacks.
void PressButton(QWidget* modal, QMessageBox::StandardButton which)
{
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        box->button(which)->click();
}

// Drives a real editor window through its public controls and handlers. Each test starts with a
// shown, empty window; load() brings in a picture, and at(), mouse() and drag() turn picture
// points into mouse events on the viewer.
class ImageEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These settings and Run are shared by all windows and outlive them, so they are reset
        // before open(); otherwise an earlier test's text, size or pending placement would reach
        // this window.
        app::EditorPasteImage = 0;
        EditorResizeWidth = EditorResizeHeight = 0;
        EditorText.clear();
        EditorFontName.clear();
        EditorFontSize = 0;
        EditorTextBold = 0;
        EditorTextColour = QColor();
        EditorShadowColour = QColor();
        EditorTextStyle = 0;
        frmImageEditor::Run = {};
        open();
    }
    void open()
    {
        // On a second call the new window is built while the old one still exists; the old one is
        // destroyed only when the pointer is reassigned.
        window = std::make_unique<frmImageEditor>(nullptr);
        window->show();
        window->resize(900, 620);
        // Lets the show and resize take effect, since at() works from the viewer's actual width
        // and height.
        QApplication::processEvents();
    }
    // Opens `picture` through the Open menu, as saved to a PNG file.
    void load(const QImage& picture)
    {
        // The same file is overwritten at each call. A failed ASSERT leaves only this helper, not
        // the test that called it.
        const QString path = fixtures::TempPath(QStringLiteral("ie-open.png"));
        ASSERT_TRUE(picture.save(path));
        // Answer stays set after this function returns, so the path is captured by value.
        window->CommonDialog1->Answer = [path](commondialog::CommonDialog& dialog, bool) { dialog.FileName = path; };
        window->mnuOpen_Click();
    }
    const QImage& picture() const { return window->PV->Picture(); }
    // The viewer point of a picture point while the picture is centred.
    QPoint at(int x, int y) const
    {
        // The margin is half the spare space on each side: a 400-pixel-wide picture in an
        // 800-pixel-wide viewer starts at 200, so picture x 10 is viewer x 210.
        return {(window->PV->width() - picture().width()) / 2 + x, (window->PV->height() - picture().height()) / 2 + y};
    }
    void mouse(QEvent::Type type, QPoint point, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        // A move names no button as its cause but still reports the left one as held in `buttons`;
        // without that it would be plain hovering rather than a drag.
        QMouseEvent event(type, point, window->PV->mapToGlobal(point),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        // sendEvent delivers at once, so the handler has finished when this returns.
        QApplication::sendEvent(window->PV, &event);
    }
    void drag(QPoint from, QPoint to)
    {
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, to);
        // At the release the button is already up, hence no button in the held set.
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    // Clicks Crop, answering any message with OK; returns what was shown.
    QStringList crop()
    {
        // An empty list as the result means that Crop showed no message.
        ModalAnswerer answer([](QWidget* modal) { PressButton(modal, QMessageBox::Ok); });
        window->cmdCrop_Click();
        return answer.seen;
    }

    std::unique_ptr<frmImageEditor> window;
};

} // namespace

TEST_F(ImageEditor, PastesTheClipboardAtLoadOnlyWhenAsked)
{
    const QImage capture = Gradient(64, 48);
    QGuiApplication::clipboard()->setImage(capture);
    EXPECT_TRUE(picture().isNull());
    EXPECT_TRUE(window->Panel->isHidden());

    // Set before open(), because the flag is looked at while the window loads.
    app::EditorPasteImage = -1;
    open();
    // Converted first, as the pasted picture may be held in another format and would then compare
    // unequal.
    EXPECT_EQ(picture().convertToFormat(QImage::Format_RGB32), capture);
    EXPECT_FALSE(window->Panel->isHidden());
    EXPECT_EQ(window->PV->JpgQuality, 100);
    // OK only puts the panel away; the pasted picture is not touched by the checks that follow.
    QTest::mouseClick(window->cmdPanelOK, Qt::LeftButton);
    EXPECT_TRUE(window->Panel->isHidden());
    // Paste leaves the size label alone.
    EXPECT_EQ(window->lblSize->text(), QString());

    // An empty clipboard: nothing to paste, the panel still shows.
    QGuiApplication::clipboard()->clear();
    // The flag is still -1 here, so this opening asks for a paste again and finds nothing.
    open();
    EXPECT_TRUE(picture().isNull());
    EXPECT_FALSE(window->Panel->isHidden());
}

TEST_F(ImageEditor, CropsTheDraggedAreaInEitherDirection)
{
    // No drag yet: the message.
    EXPECT_EQ(crop(), QStringList{QStringLiteral("Crop|Select an area")});

    load(Gradient(400, 300));
    EXPECT_EQ(window->lblSize->text(), QStringLiteral("H 300 W 400"));
    // The end point is not part of the area: 110 - 10 gives a width of 100 and 70 - 20 a height of
    // 50.
    drag(at(10, 20), at(110, 70));
    EXPECT_TRUE(window->lblBox->text().isEmpty());
    EXPECT_TRUE(crop().isEmpty());
    EXPECT_EQ(window->lblSize->text(), QStringLiteral("H 50 W 100"));
    EXPECT_EQ(picture(), Gradient(400, 300).copy(10, 20, 100, 50));
    EXPECT_TRUE(window->Shape1->isHidden());

    // Dragged from the bottom right up to the top left: the same area.
    load(Gradient(400, 300));
    drag(at(110, 70), at(10, 20));
    // The rectangle has a positive size although the drag ran towards smaller coordinates.
    EXPECT_EQ(window->Shape1->size(), QSize(100, 50));
    EXPECT_TRUE(crop().isEmpty());
    EXPECT_EQ(picture(), Gradient(400, 300).copy(10, 20, 100, 50));

    // A corner outside the picture: nothing happens and the rectangle stays.
    load(Gradient(400, 300));
    // The end x of 420 lies past the picture's width of 400, while the y of 250 is still inside
    // 300.
    drag(at(300, 200), at(420, 250));
    EXPECT_TRUE(crop().isEmpty());
    EXPECT_EQ(picture().size(), QSize(400, 300));
    EXPECT_FALSE(window->Shape1->isHidden());
}

TEST_F(ImageEditor, ResizesToTheBoxesWithOrWithoutTheAspectRatio)
{
    // With the aspect box ticked, the width box sets the longer side and the height box has no
    // effect on the result: 400x300 with 150 gives 150 by 150 * 300 / 400 = 112.5, cut to 112.
    // Without it both boxes count as typed, and an empty, non-numeric or negative entry becomes
    // 100. The stored values are the boxes' numbers after that replacement, not the size of the
    // result.
    const struct {
        QSize picture;
        QString w, h;
        bool aspect;
        QSize expected;
        int storedW, storedH;
    } cases[] = {
        {{400, 300}, QStringLiteral("150"), QStringLiteral("100"), true, {150, 112}, 150, 100},
        {{300, 400}, QStringLiteral("150"), QStringLiteral("100"), true, {112, 150}, 150, 100},
        {{300, 300}, QStringLiteral("150"), QStringLiteral("100"), true, {150, 150}, 150, 100},
        {{400, 300}, QStringLiteral("200"), QStringLiteral("50"), false, {200, 50}, 200, 50},
        {{400, 300}, QString(), QStringLiteral("abc"), false, {100, 100}, 100, 100},
        {{400, 300}, QStringLiteral("-50"), QStringLiteral("80"), false, {100, 80}, 100, 80},
        // Far beyond what the viewer makes: the picture stays as it was.
        {{400, 300}, QStringLiteral("30000"), QStringLiteral("30000"), true, {400, 300}, 30000, 30000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.w + QLatin1Char('x') + c.h).toStdString());
        // A fresh picture for each case, so that no case scales the result of the one before.
        load(Gradient(c.picture.width(), c.picture.height()));
        window->txtWidth->setText(c.w);
        window->txtHeight->setText(c.h);
        window->chkAspect->setChecked(c.aspect);
        window->cmdResize_Click();
        EXPECT_EQ(picture().size(), c.expected);
        // Stored even where the resize is refused: the last case keeps 30000 while the picture
        // stays 400x300.
        EXPECT_EQ(EditorResizeWidth, c.storedW);
        EXPECT_EQ(EditorResizeHeight, c.storedH);
        EXPECT_EQ(window->lblSize->text(), QStringLiteral("H %1 W %2").arg(c.expected.height()).arg(c.expected.width()));
        // Run.PicWidth follows the picture's real width, also after a refused resize.
        EXPECT_EQ(frmImageEditor::Run.PicWidth, c.expected.width());
    }
    // An empty picture with the aspect box ticked: no resize, the label still refreshes.
    window->PV->setPicture(QImage());
    window->chkAspect->setChecked(true);
    window->cmdResize_Click();
    EXPECT_EQ(window->lblSize->text(), QStringLiteral("H 0 W 0"));

    // The next opening offers the last values and clears the aspect box.
    open();
    // 30000 comes from the last row of the table, so a row added after it changes what is expected
    // here.
    EXPECT_EQ(window->txtWidth->text(), QStringLiteral("30000"));
    EXPECT_FALSE(window->chkAspect->isChecked());
}

TEST_F(ImageEditor, UndoStepsBackThroughEveryTool)
{
    const QImage original = Gradient(40, 30);
    load(original);
    // The first entry is the picture as the viewer holds it, so the comparisons with later undo
    // results need no format conversion.
    QList<QImage> steps{picture()};
    // Twelve tools are clicked in turn, each working on the result of the one before, which makes
    // thirteen pictures in `steps` with the starting one.
    for (ToolImage* tool : {window->cmdAutoEnhance, window->cmdAutoContrast, window->cmdIllusion, window->cmdBevel,
                            window->cmdSharpen, window->cmdLighten, window->cmdDarken, window->Image1,
                            window->cmdRotate90, window->cmdRotate180, window->cmdRotate270, window->cmdMirror}) {
        QTest::mouseClick(tool, Qt::LeftButton);
        steps << picture();
        if (tool == window->cmdRotate90) {
            // A turn that swaps the sides shows the new size; the size recorded for text placement stays.
            EXPECT_EQ(picture().size(), QSize(30, 40));
            EXPECT_EQ(window->lblSize->text(), QStringLiteral("H 40 W 30"));
            EXPECT_EQ(frmImageEditor::Run.PicWidth, 40);
        }
    }
    // The turns by 90, 180 and 270 degrees add up to 540, so the sides are swapped twice and the
    // picture is 40x30 again. The aspect box is clear, so 20x10 is taken as typed.
    window->txtWidth->setText(QStringLiteral("20"));
    window->txtHeight->setText(QStringLiteral("10"));
    QTest::mouseClick(window->cmdResize, Qt::LeftButton);
    EXPECT_EQ(picture().size(), QSize(20, 10));
    // Undo records the size again.
    for (qsizetype i = steps.size() - 1; i >= 0; --i) {
        // The resized picture was not added to `steps`, so the first Undo takes back the resize
        // and must give the last entry; the thirteenth gives the picture as opened.
        QTest::mouseClick(window->cmdUndo, Qt::LeftButton);
        EXPECT_EQ(picture(), steps[i]) << i;
    }
    EXPECT_EQ(picture().convertToFormat(QImage::Format_RGB32), original);
    EXPECT_EQ(window->lblSize->text(), QStringLiteral("H 30 W 40"));
}

TEST_F(ImageEditor, SavesAJpegUnderTheNameTheRulesGive)
{
    load(Gradient(64, 48));
    const QString folder = fixtures::TempPath(QStringLiteral("ie-save"));
    // Files left by an earlier run would upset the file counts below.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // A .png ending is replaced and a .jpg or .jpeg in any case is kept. An ending that is not a
    // picture type, as in my.cover, counts as part of the name and gets .jpg added.
    const struct {
        QString chosen, written;
    } cases[] = {
        {QStringLiteral("cover.png"), QStringLiteral("cover.jpg")},
        {QStringLiteral("plain"), QStringLiteral("plain.jpg")},
        {QStringLiteral("my.cover"), QStringLiteral("my.cover.jpg")},
        {QStringLiteral("x.JPG"), QStringLiteral("x.JPG")},
        {QStringLiteral("y.Jpeg"), QStringLiteral("y.Jpeg")},
    };
    for (const auto& c : cases) {
        window->CommonDialog1->Answer = [&](commondialog::CommonDialog& dialog, bool save) {
            EXPECT_TRUE(save);
            dialog.FileName = folder + QLatin1Char('/') + c.chosen;
        };
        window->mnuSave_Click();
        const QString written = folder + QLatin1Char('/') + c.written;
        EXPECT_TRUE(QFile::exists(written)) << c.chosen.toStdString();
        // &c - cases is the index of the current case, so the folder must hold exactly one more
        // file than that index: no stray file under the chosen name.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), &c - cases + 1) << "one file each";
        QImage back;
        // Naming the format makes the load fail if the content is anything but JPEG, whatever the
        // file is called.
        EXPECT_TRUE(back.load(written, "JPEG"));
        EXPECT_EQ(back.size(), QSize(64, 48));
    }
    QByteArray quality;
    // ImageMagick's identify works out the quality from the file itself, independently of the
    // editor's own setting.
    fixtures::Run(QStringLiteral("identify"),
                  {QStringLiteral("-format"), QStringLiteral("%Q"), folder + QStringLiteral("/cover.jpg")}, &quality);
    EXPECT_EQ(quality.trimmed(), QByteArray("100"));

    // An existing file is replaced only after Yes.
    window->CommonDialog1->Answer = [&](commondialog::CommonDialog& dialog, bool) {
        dialog.FileName = folder + QStringLiteral("/cover.jpg");
    };
    const QByteArray before = fixtures::ReadFile(folder + QStringLiteral("/cover.jpg"));
    // Turning the picture makes a new save differ from the file on disk; without it, the check
    // after Yes could not tell a rewrite from no write.
    window->PV->Rotate180();
    {
        // Each answerer lives in its own block, so that the one saying No is gone before the one
        // saying Yes starts polling.
        ModalAnswerer no([](QWidget* modal) { PressButton(modal, QMessageBox::No); });
        window->mnuSave_Click();
        EXPECT_EQ(no.seen, QStringList{QStringLiteral("Save|File already exists, overwrite?")});
    }
    EXPECT_EQ(fixtures::ReadFile(folder + QStringLiteral("/cover.jpg")), before);
    {
        ModalAnswerer yes([](QWidget* modal) { PressButton(modal, QMessageBox::Yes); });
        window->mnuSave_Click();
    }
    EXPECT_NE(fixtures::ReadFile(folder + QStringLiteral("/cover.jpg")), before);
    // A cancelled dialog writes nothing.
    window->CommonDialog1->Answer = [](commondialog::CommonDialog& dialog, bool) { dialog.FileName.clear(); };
    window->mnuSave_Click();
    // Still the five files of the table: the overwrite added none, and neither did the cancelled
    // dialog.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 5);
}

TEST_F(ImageEditor, SavingOverAFileThroughTheRealDialogAsksOnce)
{
    load(Gradient(64, 48));
    const QString target = fixtures::TempPath(QStringLiteral("ie-once.jpg"));
    fixtures::WriteFile(target, QByteArray("old"));
    // With no Answer set, the actual file dialog opens and has to be worked by the answerer.
    window->CommonDialog1->Answer = nullptr;
    ModalAnswerer answer([&](QWidget* modal) {
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            // The accept is called through QDialog because QFileDialog declares its own as
            // protected; the call is virtual, so the file dialog's version still runs.
            files->selectFile(target);
            // Queued: the dialog's own question runs a loop of its own.
            QTimer::singleShot(0, files, [files] { static_cast<QDialog*>(files)->accept(); });
        } else {
            // Would also answer a question from the file dialog itself, which would then show up
            // as a second entry in `seen`.
            PressButton(modal, QMessageBox::Yes);
        }
    });
    window->mnuSave_Click();
    // Keeps the message boxes only; the file dialog was recorded by its object name, which has no
    // bar.
    const QStringList boxes = answer.seen.filter(QStringLiteral("|"));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Save|File already exists, overwrite?")});
    EXPECT_NE(fixtures::ReadFile(target), QByteArray("old"));
}

TEST_F(ImageEditor, OpenKeepsThePictureWhenCancelledOrUnreadable)
{
    // Set before the first Open, which takes its starting folder from here.
    app::StartFolder = QStringLiteral("/music/start");
    load(Gradient(40, 30));
    // The file just opened came from the temporary folder, yet the remembered folder stays the
    // start folder.
    EXPECT_EQ(EditorOpenFolder, QStringLiteral("/music/start"));
    const QImage held = picture();
    const QString metafile = fixtures::TempPath(QStringLiteral("ie-cover.wmf"));
    fixtures::WriteFile(metafile, QByteArray("\xD7\xCD\xC6\x9A not a picture we read"));
    // An empty name is how a cancelled dialog reports itself; the second name belongs to a file
    // whose content cannot be read as a picture.
    for (const QString& chosen : {QString(), metafile}) {
        window->CommonDialog1->Answer = [&](commondialog::CommonDialog& dialog, bool save) {
            EXPECT_FALSE(save);
            EXPECT_EQ(dialog.InitDir, QStringLiteral("/music/start"));
            dialog.FileName = chosen;
        };
        window->mnuOpen_Click();
        EXPECT_EQ(picture(), held);
        EXPECT_EQ(window->lblSize->text(), QStringLiteral("H 30 W 40"));
    }
}

namespace {

// Adds the Text tool to the editor fixture. Expected pictures are made with
// pictureviewer::WithText on a clean base, so a leftover of text drawn at an earlier position
// makes a comparison fail.
class TextPlacement : public ImageEditor {
protected:
    // Runs the Text tool, typing `text` and pressing Done.
    void addText(const QString& text)
    {
        // The click on the Text tool returns only when its dialog closes, so the typing and the
        // Done click are prepared beforehand.
        ModalAnswerer done([text](QWidget* modal) {
            if (auto* dialog = qobject_cast<frmImageText*>(modal)) {
                dialog->RT->setPlainText(text);
                dialog->cmdDone->click();
            }
        });
        window->cmdText_Click();
        ASSERT_EQ(done.seen, QStringList{QStringLiteral("frmImageText")});
    }
    // The font name is read at the time of the call, so call this after addText(), when the
    // setting has been filled. Size 28, not bold and black are the look expected when nothing else
    // was chosen.
    pictureviewer::TextLook look(pictureviewer::TextLook::Kind kind = pictureviewer::TextLook::Standard) const
    {
        return {EditorFontName, 28, false, Qt::black, kind, Qt::black};
    }
    QImage white = [] {
        QImage image(150, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }();
};

} // namespace

TEST_F(TextPlacement, FirstTextIsArial28BlackAtTheCornerThenFollowsTheMouseUntilAClick)
{
    load(white);
    addText(QStringLiteral("Hi"));
    // Where Arial is not installed, Qt substitutes another family; either name is accepted.
    const QString arial = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    EXPECT_TRUE(EditorFontName == QLatin1String("Arial") || EditorFontName == arial)
        << EditorFontName.toStdString();
    EXPECT_EQ(EditorFontSize, 28);
    EXPECT_EQ(window->PV->TextSize, 28);
    EXPECT_FALSE(window->PV->TextBold);
    EXPECT_EQ(window->PV->TextColor, QColor(Qt::black));
    EXPECT_EQ(frmImageEditor::Run.TextPending, 1);
    // Until the mouse moves, the text stands at picture point 1, 1.
    EXPECT_EQ(picture(), pictureviewer::WithText(white, 1, 1, QStringLiteral("Hi"), look()));

    // A known viewer size makes the margins below exact: 536 pixels at 15 twips each are 8040.
    window->PV->resize(536, 400); // 8040 twips
    // MX = (536 - 150) / 2 = 193: a move to 4500 twips (300 pixels) draws at x 107, and only there.
    window->PV_MouseMove(0, 0, 4500, 150 * 15);
    // The handlers take twips from the viewer's corner, so 150 * 15 is pixel 150; less the top
    // margin of 150 that leaves picture row 0.
    const int y = 150 - (400 - 100) / 2;
    EXPECT_EQ(picture(), pictureviewer::WithText(white, 107, y, QStringLiteral("Hi"), look()));
    // The click lands where the last move drew, so the picture must not change; only the pending
    // state ends.
    window->PV_MouseDown(1, 0, 4500, 150 * 15);
    EXPECT_EQ(frmImageEditor::Run.TextPending, 0);
    EXPECT_EQ(picture(), pictureviewer::WithText(white, 107, y, QStringLiteral("Hi"), look()));
    // The placed text is one step of Undo.
    window->cmdUndo_Click();
    EXPECT_EQ(picture(), white.convertToFormat(picture().format()));
}

TEST_F(TextPlacement, ShadowTextWithoutAChosenShadowColourHasABlackShadow)
{
    load(white);
    // Style and colour are set before the dialog opens, as if remembered from earlier use; the
    // shadow colour stays the invalid one from SetUp.
    EditorTextStyle = 1;
    EditorTextColour = Qt::yellow;
    addText(QStringLiteral("Hi"));
    ASSERT_FALSE(picture().isNull());
    auto expected = look(pictureviewer::TextLook::Shadow);
    expected.colour = Qt::yellow;
    EXPECT_EQ(picture(), pictureviewer::WithText(white, 1, 1, QStringLiteral("Hi"), expected));
    // Shows that the shadow is visible at all: without this, the check above would also pass if
    // WithText ignored the shadow kind.
    EXPECT_NE(picture(), pictureviewer::WithText(white, 1, 1, QStringLiteral("Hi"), {expected.font, 28, false,
                                                                                       Qt::yellow}));
}

TEST_F(TextPlacement, OpeningPastingOrAnyToolEndsAPendingPlacementWithoutTheText)
{
    const QImage base = Gradient(150, 100);
    const QImage rotated = base.transformed(QTransform().rotate(180));
    // rotatedAfter tells which picture must remain once the action is done: the turned one, or the
    // base as it was before the text.
    const struct {
        const char* what;
        std::function<void(frmImageEditor&)> act;
        bool rotatedAfter;
    } cases[] = {
        {"tool", [](frmImageEditor& w) { w.cmdRotate180->clicked(); }, true},
        {"undo tool", [](frmImageEditor& w) { w.cmdUndo_Click(); }, false},
        {"paste", [](frmImageEditor& w) {
             // The clipboard gets the turned picture, so that a paste can be told from simply
             // dropping the text.
             QGuiApplication::clipboard()->setImage(Gradient(150, 100).transformed(QTransform().rotate(180)));
             w.mnuPaste_Click();
         }, true},
        {"cancelled open", [](frmImageEditor& w) {
             w.CommonDialog1->Answer = [](commondialog::CommonDialog& dialog, bool) { dialog.FileName.clear(); };
             w.mnuOpen_Click();
         }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load(base);
        addText(QStringLiteral("Hi"));
        // The turned result must equal a turn of the clean base, so the pending text has to go
        // before the tool does its work.
        c.act(*window);
        EXPECT_EQ(frmImageEditor::Run.TextPending, 0);
        EXPECT_EQ(picture().convertToFormat(QImage::Format_RGB32), c.rotatedAfter ? rotated : base);
        // With a placement still pending, this move would draw the text again; 600 twips are 40
        // pixels.
        window->PV_MouseMove(0, 0, 600, 600);
        EXPECT_EQ(picture().convertToFormat(QImage::Format_RGB32), c.rotatedAfter ? rotated : base) << "no more text";
    }

}

TEST_F(TextPlacement, APlacementPendingAtCloseGoesOnAtTheNextOpening)
{
    load(white);
    EditorTextBold = 1;
    addText(QStringLiteral("Hi"));
    window->close();
    // The pending state is held in the static Run, not in the window, so closing leaves it in
    // place.
    EXPECT_EQ(frmImageEditor::Run.TextPending, 1);

    // the next opening pastes a capture; the text follows the mouse over it and a click fixes it there
    const QImage capture = Gradient(150, 100);
    QGuiApplication::clipboard()->setImage(capture);
    // Makes the next opening replace the picture by itself. Unlike the Paste menu, this paste must
    // not end the placement.
    app::EditorPasteImage = -1;
    open();
    app::EditorPasteImage = 0;
    EXPECT_EQ(frmImageEditor::Run.TextPending, 1);
    // The viewer is a new one, so the bold choice must have been handed to it again from the
    // stored setting.
    EXPECT_TRUE(window->PV->TextBold);
    window->PV->resize(150, 100); // no margins: mouse and picture points agree
    auto bold = look();
    bold.bold = true;
    window->PV_MouseMove(0, 0, 40 * 15, 30 * 15);
    EXPECT_EQ(picture(), pictureviewer::WithText(capture, 40, 30, QStringLiteral("Hi"), bold));
    // A second move draws on the clean capture again, so no text may remain at 40, 30.
    window->PV_MouseMove(0, 0, 60 * 15, 50 * 15);
    EXPECT_EQ(picture(), pictureviewer::WithText(capture, 60, 50, QStringLiteral("Hi"), bold));
    window->PV_MouseDown(1, 0, 60 * 15, 50 * 15);
    EXPECT_EQ(frmImageEditor::Run.TextPending, 0);
    EXPECT_EQ(picture(), pictureviewer::WithText(capture, 60, 50, QStringLiteral("Hi"), bold));
    EditorTextBold = 0;
}

TEST_F(TextPlacement, TheDialogStoresEachChoiceAtOnceAndTheTextOnlyOnDone)
{
    EditorText = QStringLiteral("Old");
    EditorFontSize = 14;
    EditorTextStyle = 2;
    {
        // The dialog is never run modally here; its controls are worked directly, so no answerer
        // is needed.
        frmImageText dialog(window.get());
        EXPECT_EQ(dialog.RT->toPlainText(), QStringLiteral("Old"));
        EXPECT_EQ(dialog.CboFontSize->currentText(), QStringLiteral("14"));
        EXPECT_EQ(dialog.cboTextStyle->currentText(), QStringLiteral("Water Mark Text"));
        EXPECT_EQ(dialog.cboTextStyle->count(), 3);
        // Filling the controls from the settings fires their change signals too; the stored values
        // must come through that unchanged.
        EXPECT_EQ(EditorFontSize, 14);
        EXPECT_EQ(EditorTextStyle, 2);

        dialog.CommonDialog1->ColorAnswer = [](commondialog::CommonDialog& colour) { colour.Color = Qt::red; };
        // Command2 sets the text colour, which must reach both the setting and the text in the
        // preview.
        dialog.Command2->click();
        EXPECT_EQ(EditorTextColour, QColor(Qt::red));
        EXPECT_EQ(dialog.RT->textCursor().charFormat().foreground().color(), QColor(Qt::red));
        // A cancelled colour dialog hands back the colour it started at: red, as used before in this opening.
        dialog.CommonDialog1->ColorAnswer = [](commondialog::CommonDialog&) {};
        dialog.cmdShadowColour->click();
        EXPECT_EQ(EditorShadowColour, QColor(Qt::red));
        dialog.chkBold->click();
        EXPECT_EQ(EditorTextBold, 1);
        dialog.CboFontSize->setCurrentText(QStringLiteral("72"));
        EXPECT_EQ(EditorFontSize, 72);

        dialog.RT->setPlainText(QStringLiteral("New"));
        // Rejecting drops the typed text but not the bold, size and colour choices, which were
        // stored as they were made.
        dialog.reject(); // the close box
    }
    EXPECT_EQ(EditorText, QStringLiteral("Old"));
    {
        frmImageText dialog(window.get());
        EXPECT_TRUE(dialog.chkBold->isChecked());
        // The remembered bold shows in the preview, as the other remembered choices do.
        QTextCursor previewed(dialog.RT->document());
        // At position 1 charFormat() gives the format of the character before the cursor, here the
        // first letter of "Old".
        previewed.setPosition(1);
        EXPECT_EQ(previewed.charFormat().fontWeight(), QFont::Bold);
        // A fresh opening's colour dialog starts at black.
        dialog.CommonDialog1->ColorAnswer = [](commondialog::CommonDialog&) {};
        dialog.cmdShadowColour->click();
        // The stored shadow colour was red until now, so black shows that the cancelled dialog's
        // starting colour is written even over an earlier choice.
        EXPECT_EQ(EditorShadowColour, QColor(Qt::black));
        dialog.RT->setPlainText(QStringLiteral("New"));
        dialog.cmdDone->click();
    }
    EXPECT_EQ(EditorText, QStringLiteral("New"));
}

TEST_F(ImageEditor, OpensPicturesOtherProgramsMade)
{
    const QString tiff = fixtures::TempPath(QStringLiteral("ie-16bit-lzw.tif"));
    const QString bmp = fixtures::TempPath(QStringLiteral("ie-palette.bmp"));
    // Both pictures come from ImageMagick: a 16-bit TIFF with LZW compression and a BMP with a
    // palette. The test stops here if the program fails.
    ASSERT_EQ(fixtures::Run(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("33x21"),
                                                         QStringLiteral("plasma:"), QStringLiteral("-depth"),
                                                         QStringLiteral("16"), QStringLiteral("-compress"),
                                                         QStringLiteral("lzw"), tiff}),
              0);
    ASSERT_EQ(fixtures::Run(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("17x9"),
                                                         QStringLiteral("gradient:red-blue"), QStringLiteral("-type"),
                                                         QStringLiteral("Palette"), QStringLiteral("BMP3:") + bmp}),
              0);
    QStringList files{tiff, bmp};
    // These files exist only on some systems and are added when found; the test does not depend on
    // them.
    for (const QString& shipped : {QStringLiteral("/usr/share/pixmaps/debian-logo.png"),
                                   QStringLiteral("/usr/share/doc/libxslt1-dev/html/processing.gif")}) {
        if (QFile::exists(shipped))
            files << shipped;
    }
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QByteArray size;
        // identify supplies the expected size independently of the editor. The line break in the
        // format gives each frame of an animation its own line.
        fixtures::Run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%wx%h\\n"), file}, &size);
        window->CommonDialog1->Answer = [&](commondialog::CommonDialog& dialog, bool) { dialog.FileName = file; };
        window->mnuOpen_Click();
        // Only the first frame's size is compared, as a GIF may have several.
        const QString shown = QString::fromLatin1(size.split('\n').value(0));
        EXPECT_EQ(QStringLiteral("%1x%2").arg(picture().width()).arg(picture().height()), shown);
        EXPECT_EQ(window->lblSize->text(), QStringLiteral("H %1 W %2").arg(picture().height()).arg(picture().width()));
    }
}
