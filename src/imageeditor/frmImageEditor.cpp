/*
 * Builds the album cover editor's window and wires its menus and tools to one PictureViewer, which
 * holds the picture and does the image work. The constructor calls build for the widgets and then
 * Form_Load, which fills them from remembered values and so needs them to exist. Most tools go
 * through connectTool, while Crop, Resize, Undo and Text have slots of their own. Run and the
 * values of ImageEditorState outlive the window, because ShowImageEditor makes a new one for each
 * showing.
 */
#include "imageeditor/frmImageEditor.h"

#include "app/SharedState.h"
#include "app/Twips.h"
#include "commondialog/CommonDialog.h"
#include "imageeditor/ImageEditorState.h"
#include "imageeditor/ToolImage.h"
#include "pictureviewer/PictureViewer.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

namespace imageeditor {

// Static, so it outlasts a window: Form_Load of the next one reads TextPending from here.
frmImageEditor::Members frmImageEditor::Run;

namespace {

// left and top are design units that app::Px turns into pixels, so callers pass them unconverted.
// No layout manages these labels; one whose text changes later needs a width from its caller.
QLabel* PanelLabel(QWidget* parent, const QString& text, int left, int top, const char* name = nullptr)
{
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QStringLiteral("color: #FFFFC0; background: transparent; font-size: 8pt;"));
    label->move(app::Px(left), app::Px(top));
    return label;
}

// The tool panel's background, drawn for this program: a deep red going to black.
QPixmap PanelBackground()
{
    // Small on purpose: Image2 scales its contents, so this picture is stretched over the whole
    // tool panel at any window height.
    QPixmap picture(64, 512);
    QPainter painter(&picture);
    QLinearGradient ground(0, 0, 64, 512);
    ground.setColorAt(0, QColor(0x6B, 0x01, 0x0C).lighter(130));
    ground.setColorAt(1, QColor(20, 0, 4));
    painter.fillRect(picture.rect(), ground);
    return picture;
}

} // namespace

frmImageEditor::frmImageEditor(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmImageEditor"));
    setWindowTitle(QStringLiteral("Album Cover Image Editor"));
    setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // ShowImageEditor keeps the window on the stack, so Qt must not delete it on close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    build();
    Form_Load();
}

frmImageEditor::~frmImageEditor() = default;

void frmImageEditor::build()
{
    setAutoFillBackground(true);
    QPalette ground = palette();
    // The value at the end of the line has its bytes in the order blue, green, red: 6B 01 0C is
    // blue 6B, green 01, red 0C, which QColor takes the other way round. The result is a dark
    // blue.
    ground.setColor(QPalette::Window, QColor(0x0C, 0x01, 0x6B)); // &H006B010C&
    setPalette(ground);
    // The window is still hidden, so Qt holds the resize event back until it is shown. That
    // matters because resizeEvent uses the menu bar, viewer and panels that are created further
    // down.
    resize(app::Px(10800), app::Px(8490));

    menuBar = new QMenuBar(this);
    menuBar->setStyleSheet(QStringLiteral("QMenuBar { background: #E0E0E0; color: black; }"));
    QMenu* file = menuBar->addMenu(QStringLiteral("File"));
    mnuOpen = file->addAction(QStringLiteral("Open"));
    mnuSave = file->addAction(QStringLiteral("Save"));
    mnuQuit = file->addAction(QStringLiteral("Quit"));
    QMenu* clip = menuBar->addMenu(QStringLiteral("Clip Board"));
    mnuPaste = clip->addAction(QStringLiteral("Paste from Clip Board"));
    mnuCopy = clip->addAction(QStringLiteral("Copy to Clip Board"));
    mnuOpen->setObjectName(QStringLiteral("mnuOpen"));
    mnuSave->setObjectName(QStringLiteral("mnuSave"));
    mnuQuit->setObjectName(QStringLiteral("mnuQuit"));
    mnuPaste->setObjectName(QStringLiteral("mnuPaste"));
    mnuCopy->setObjectName(QStringLiteral("mnuCopy"));
    connect(mnuOpen, &QAction::triggered, this, &frmImageEditor::mnuOpen_Click);
    connect(mnuSave, &QAction::triggered, this, &frmImageEditor::mnuSave_Click);
    // Quit takes the dialog's normal reject path, which ends the exec() in ShowImageEditor.
    connect(mnuQuit, &QAction::triggered, this, &frmImageEditor::reject);
    connect(mnuPaste, &QAction::triggered, this, &frmImageEditor::mnuPaste_Click);
    connect(mnuCopy, &QAction::triggered, this, &frmImageEditor::mnuCopy_Click);

    PV = new pictureviewer::PictureViewer(this, QStringLiteral("PV"));
    // The viewer takes the keyboard focus on a click but is passed over by the Tab key.
    PV->setFocusPolicy(Qt::ClickFocus);
    connect(PV, &pictureviewer::PictureViewer::MouseDown, this, &frmImageEditor::PV_MouseDown);
    connect(PV, &pictureviewer::PictureViewer::MouseMove, this, &frmImageEditor::PV_MouseMove);
    connect(PV, &pictureviewer::PictureViewer::MouseUp, this, &frmImageEditor::PV_MouseUp);
    connect(PV, &pictureviewer::PictureViewer::Validate, this, [this] { Shape1->hide(); });

    Shape1 = new QFrame(PV);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("QFrame { border: 1px dotted #E0E0E0; background: transparent; }"));
    // The selection frame lies on top of the viewer; with this attribute Qt delivers presses and
    // moves over it to the viewer as if it were not there.
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shape1->setGeometry(0, 0, 1, 1);
    Shape1->hide();

    Panel = new QFrame(PV);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameShape(QFrame::Panel);
    Panel->setFrameShadow(QFrame::Raised);
    // The viewer's dark background would show through: the panel is the window's light grey.
    QPalette panelColours = Panel->palette();
    panelColours.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    Panel->setPalette(panelColours);
    Panel->setAutoFillBackground(true);
    // The left edge of 0 is provisional: resizeEvent centres the panel over the viewer and keeps
    // the top set here.
    Panel->setGeometry(0, app::Px(1200), app::Px(5820), app::Px(2655));
    const char* instructions[] = {"Use the mouse to select the Album Cover", "Press Crop then Resize",
                                  "Save the image and use the ID3 Tag editor to add it to an MP3 file.",
                                  "Or copy the image and paste it to the album cover on the player."};
    for (int i = 0; i < 4; ++i) {
        Label21[i] = new QLabel(QLatin1String(instructions[i]), Panel);
        Label21[i]->setObjectName(QStringLiteral("Label21(%1)").arg(i));
        Label21[i]->setAlignment(Qt::AlignCenter);
        // Fonts wider than the designed one would cut the longer lines: they wrap within their row.
        Label21[i]->setWordWrap(true);
        Label21[i]->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold;"));
        // The rows start at 180, 660, 1140 and 1620, each 480 high, so the last ends at 2100,
        // exactly where the OK button begins. The button ends at 2475, inside the panel's 2655. A
        // fifth row or a taller one would run into the button.
        Label21[i]->setGeometry(app::Px(60), app::Px(180 + i * 480), Panel->width() - app::Px(120), app::Px(480));
    }
    cmdPanelOK = new QPushButton(QStringLiteral("OK"), Panel);
    cmdPanelOK->setObjectName(QStringLiteral("cmdPanelOK"));
    cmdPanelOK->setGeometry((Panel->width() - app::Px(1095)) / 2, app::Px(2100), app::Px(1095), app::Px(375));
    connect(cmdPanelOK, &QPushButton::clicked, Panel, &QWidget::hide);
    Panel->hide();

    PanelButtons = new QFrame(this);
    PanelButtons->setObjectName(QStringLiteral("PanelButtons"));
    PanelButtons->setFrameShape(QFrame::Panel);
    PanelButtons->setFrameShadow(QFrame::Raised);
    // Created before the tools: Qt stacks later siblings above earlier ones, so the background
    // stays behind the tools and their captions.
    Image2 = new QLabel(PanelButtons);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setScaledContents(true);
    Image2->setPixmap(PanelBackground());
    buildTools();

    CommonDialog1 = new commondialog::CommonDialog(this);
    // Save asks its own question, about the name it really writes.
    CommonDialog1->OverwritePrompt = false;
}

void frmImageEditor::buildTools()
{
    struct Tool {
        // The address of the window's own pointer member, through which the loop stores the new
        // tool.
        ToolImage** image;
        const char* name;
        const char* caption;
    };
    const Tool tools[] = {
        {&cmdAutoEnhance, "cmdAutoEnhance", "Auto Colour Enhance"},
        {&cmdAutoContrast, "cmdAutoContrast", "Auto Contrast"},
        {&cmdIllusion, "cmdIllusion", "Illusion"},
        {&cmdBevel, "cmdBevel", "Bevel Edges"},
        {&cmdResize, "cmdResize", "Resize  (pixels)"},
        {&cmdSharpen, "cmdSharpen", "Sharpen"},
        {&cmdLighten, "cmdLighten", "Brighten"},
        {&cmdDarken, "cmdDarken", "Darken"},
        {&Image1, "Image1", "Contrast"},
        {&cmdCrop, "cmdCrop", "Crop"},
        {&cmdRotate90, "cmdRotate90", "Rotate 90"},
        {&cmdRotate180, "cmdRotate180", "Rotate 180"},
        {&cmdRotate270, "cmdRotate270", "Rotate 270"},
        {&cmdMirror, "cmdMirror", "Mirror"},
        {&cmdText, "cmdText", "Text"},
        {&cmdUndo, "cmdUndo", "Undo"},
    };
    // top is the running position of the next row in design units. The first five tools sit at
    // 180, 540, 900, 1260 and 1620. Resize, the fifth, adds two extra rows, the boxes at 1980 and
    // the check box at 2340, so Sharpen follows at 2760. A tool added to the table moves all rows
    // after it down by 360.
    int top = 180;
    for (const Tool& tool : tools) {
        *tool.image = new ToolImage(PanelButtons, QLatin1String(tool.name));
        (*tool.image)->move(app::Px(180), app::Px(top));
        PanelLabel(PanelButtons, QLatin1String(tool.caption), 540, top + 15);
        top += 360;
        // Compares the member's address, not the widget, so the extra rows stay with Resize
        // wherever it stands in the table.
        if (tool.image == &cmdResize) {
            // The Resize tool's boxes sit under it.
            PanelLabel(PanelButtons, QStringLiteral("W"), 540, top);
            txtWidth = new QLineEdit(PanelButtons);
            txtWidth->setObjectName(QStringLiteral("txtWidth"));
            txtWidth->setGeometry(app::Px(780), app::Px(top - 30), app::Px(600), app::Px(300));
            PanelLabel(PanelButtons, QStringLiteral("H"), 1440, top);
            txtHeight = new QLineEdit(PanelButtons);
            txtHeight->setObjectName(QStringLiteral("txtHeight"));
            // The boxes start 30 above their W and H captions, which brings the text inside them
            // level with the captions.
            txtHeight->setGeometry(app::Px(1680), app::Px(top - 30), app::Px(600), app::Px(300));
            for (QLineEdit* box : {txtWidth, txtHeight})
                box->setStyleSheet(QStringLiteral("background: #C0C0C0;"));
            top += 360;
            chkAspect = new QCheckBox(PanelButtons);
            chkAspect->setObjectName(QStringLiteral("chkAspect"));
            chkAspect->move(app::Px(540), app::Px(top));
            PanelLabel(PanelButtons, QStringLiteral("Aspect Ratio"), 840, top + 15);
            top += 420;
        }
    }
    // After the sixteen tools top is 6720, which puts this label at 6780, the size heading at 7140
    // and the size text at 7440.
    lblBox = PanelLabel(PanelButtons, QString(), 180, top + 60, "lblBox");
    // The text is empty now and set later. Without a fixed width the label would keep the size of
    // its first text and cut off what follows.
    lblBox->setFixedWidth(app::Px(2100));
    PanelLabel(PanelButtons, QStringLiteral("Image pixel size:-"), 180, top + 420);
    lblSize = PanelLabel(PanelButtons, QString(), 180, top + 720, "lblSize");
    lblSize->setFixedWidth(app::Px(2100));

    // Connections come after the loop because the tool pointers get their values there.
    connect(cmdCrop, &ToolImage::clicked, this, &frmImageEditor::cmdCrop_Click);
    connect(cmdResize, &ToolImage::clicked, this, &frmImageEditor::cmdResize_Click);
    connect(cmdUndo, &ToolImage::clicked, this, &frmImageEditor::cmdUndo_Click);
    connect(cmdText, &ToolImage::clicked, this, &frmImageEditor::cmdText_Click);
    using pictureviewer::PictureViewer;
    connectTool(cmdAutoEnhance, [](PictureViewer& pv) { return pv.AutoColorEnhance(); });
    connectTool(cmdAutoContrast, [](PictureViewer& pv) { return pv.AutoContrast(); });
    connectTool(cmdIllusion, [](PictureViewer& pv) { return pv.Illusion(5); });
    connectTool(cmdBevel, [](PictureViewer& pv) { return pv.InnerBevel(4, 15); });
    connectTool(cmdSharpen, [](PictureViewer& pv) { return pv.Sharp(12); });
    connectTool(cmdLighten, [](PictureViewer& pv) { return pv.Brightness(110, 0); });
    connectTool(cmdDarken, [](PictureViewer& pv) { return pv.Brightness(90, 0); });
    connectTool(Image1, [](PictureViewer& pv) { return pv.Contrast(115, 0); });
    connectTool(cmdRotate90, [](PictureViewer& pv) { return pv.Rotate90(); });
    connectTool(cmdRotate180, [](PictureViewer& pv) { return pv.Rotate180(); });
    connectTool(cmdRotate270, [](PictureViewer& pv) { return pv.Rotate270(); });
    connectTool(cmdMirror, [](PictureViewer& pv) { return pv.Flip(false); });
}

// Connects a tool whose whole work is one viewer call. operation is a plain function pointer, so
// the lambdas passed in cannot capture anything; they get the viewer as an argument when the click
// comes. The order in the slot counts: a text still waiting to be placed is given up first, then
// the operation runs, and the size is read last.
void frmImageEditor::connectTool(ToolImage* tool, bool (*operation)(pictureviewer::PictureViewer&))
{
    connect(tool, &ToolImage::clicked, this, [this, operation] {
        dropPendingText();
        operation(*PV);
        refreshSize(); // a quarter turn swaps the sides
    });
}

void frmImageEditor::Form_Load()
{
    // Zero means no Resize so far in this run. The 150 is written to the shared value and not just
    // to the box, so the box and the variable start out equal.
    if (EditorResizeHeight == 0)
        EditorResizeHeight = 150;
    if (EditorResizeWidth == 0)
        EditorResizeWidth = 150;
    txtWidth->setText(QString::number(EditorResizeWidth));
    txtHeight->setText(QString::number(EditorResizeHeight));
    chkAspect->setChecked(false);
    PV->JpgQuality = 100;
    // With the flag set the editor opens on the clipboard's picture and shows the instructions;
    // otherwise the panel stays hidden, as build left it.
    if (app::EditorPasteImage) {
        PV->PasteFromClipboard();
        Panel->show();
    }
    // A text placement left pending at the last close goes on here, drawn as it was chosen; this viewer
    // holds no preview of it yet.
    if (Run.TextPending == 1)
        takeTextLook();
    // Adds the maximised bit and keeps the others. The size given in build remains the one the
    // window returns to when it is restored.
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Places the parts by hand, as the window has no layout: the menu bar across the top, a tool
// column of fixed width at the right and the viewer in what remains.
void frmImageEditor::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The size hint is used because the bar's real height is set only on the next line.
    const int top = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), top);
    const int panelWidth = app::Px(2355);
    PanelButtons->setGeometry(width() - panelWidth, top, panelWidth, height() - top);
    Image2->setGeometry(0, 0, panelWidth, PanelButtons->height());
    // The viewer starts 45 units left of the window and is widened by the same 45, so its right
    // edge still meets the tool column: -45 + (width - 2355 + 45) = width - 2355. The lower limit
    // of 1 keeps the width positive when the window is narrower than the column.
    PV->setGeometry(app::Px(-45), top, std::max(1, width() - panelWidth + app::Px(45)), height() - top);
    // Only the horizontal position follows the window; the top stays as build set it.
    Panel->move(PV->width() / 2 - Panel->width() / 2, Panel->y());
}

void frmImageEditor::refreshSize()
{
    lblSize->setText(QStringLiteral("H %1 W %2").arg(PV->GetCurrentImageHeight()).arg(PV->GetCurrentImageWidth()));
}

// Kept apart from refreshSize, which only writes the label: the tools wired by connectTool update
// the text but leave the recorded size alone.
void frmImageEditor::recordSize()
{
    Run.PicHeight = PV->GetCurrentImageHeight();
    Run.PicWidth = PV->GetCurrentImageWidth();
}

void frmImageEditor::mnuOpen_Click()
{
    // Runs before the dialog opens, so a cancelled Open gives up the pending text as well.
    dropPendingText();
    CommonDialog1->Filter = QStringLiteral(
        "All Picture Types|*.bmp;*.dib;*.gif;*.png;*.jpg;*.jpe;*.jpeg;*.tif;*.tiff;*.wmf;*.emf|"
        "Bitmaps (*.bmp;*.dib)|*.bmp;*.dib|GIF Images (*.gif)|*.gif|PNG Images (*.png)|*.png|"
        "JPEG Images (*.jpg;*jpe;*.jpeg)|*.jpg;*.jpe;*.jpeg|TIFF Images(*.tif,*.tiff)|*.tif;*.tiff|"
        "Metafiles (*.wmf;*emf)|*.wmf;*emf|");
    CommonDialog1->InitDir = EditorOpenFolder.isEmpty() ? app::StartFolder : EditorOpenFolder;
    // Open and Save share one dialog object. Clearing the name lets an empty name afterwards stand
    // for a cancelled dialog; otherwise the last file would be loaded again.
    CommonDialog1->FileName.clear();
    CommonDialog1->ShowOpen();
    if (!CommonDialog1->FileName.isEmpty())
        PV->setFileName(CommonDialog1->FileName);
    // Read back after a cancel too, so the next Open starts in whatever folder the dialog left
    // here.
    EditorOpenFolder = CommonDialog1->InitDir;
    refreshSize();
    PV->setAlign(pictureviewer::Center);
    recordSize();
}

void frmImageEditor::mnuSave_Click()
{
    CommonDialog1->Filter = QStringLiteral("JPG(*.jpg)|*.jpg|");
    // Cleared for the same reason as in mnuOpen_Click: a name left from an earlier dialog would
    // count as a choice.
    CommonDialog1->FileName.clear();
    CommonDialog1->ShowSave();
    const QString chosen = CommonDialog1->FileName;
    if (chosen.isEmpty())
        return;
    // A name that already ends in a JPEG ending is used as chosen; any other four-character ending
    // (".png") is replaced by ".jpg", and a name without one gets ".jpg".
    QString target = chosen;
    if (!chosen.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) &&
        !chosen.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive)) {
        // cover.png becomes cover.jpg, but cover.webp has its dot five places from the end and
        // becomes cover.webp.jpg. The length test comes first, so at() never gets a negative
        // index.
        const bool fourCharacterEnding = chosen.size() >= 4 && chosen.at(chosen.size() - 4) == QLatin1Char('.');
        target = (fourCharacterEnding ? chosen.left(chosen.size() - 4) : chosen) + QStringLiteral(".jpg");
    }
    // Tests the final name, so choosing cover.png asks about cover.jpg. An answer other than Yes,
    // which includes Escape, leaves the file untouched.
    if (QFile::exists(target)) {
        QMessageBox question(QMessageBox::Question, QStringLiteral("Save"),
                             QStringLiteral("File already exists, overwrite?"), QMessageBox::Yes | QMessageBox::No,
                             this);
        if (question.exec() != QMessageBox::Yes)
            return;
    }
    PV->SaveAsJpgFile(target);
}

void frmImageEditor::mnuPaste_Click()
{
    // The waiting text was meant for the picture that is about to be replaced.
    dropPendingText();
    PV->PasteFromClipboard();
}

void frmImageEditor::mnuCopy_Click()
{
    PV->CopyToClipboard();
    // The hook is tested first because it may not be installed. It receives the image read back
    // from the clipboard, so the copy above has to come first; the image is null if the clipboard
    // holds none.
    if (HandCopiedCover)
        HandCopiedCover(QGuiApplication::clipboard()->image());
}

// Blocks until the editor closes, then destroys the window with its picture. What the next opening
// picks up comes from Run and the shared editor values.
void ShowImageEditor(QWidget* owner)
{
    frmImageEditor window(owner);
    window.exec();
}

} // namespace imageeditor
