/*
 * Builds a fixed-size dialog that edits a text and its look, both kept outside the window in
 * settings shared with the editor. The widgets are made and their signals connected first; then
 * the load step fills the lists and selects the remembered values, so the same handlers that serve
 * the user also format the text box while loading. Look handlers store a setting and pass a format
 * holding just that property to the preview. The caller reads the settings after the dialog
 * closes, whichever way it was closed.
 */
#include "imageeditor/frmImageText.h"

#include "app/CentredWindow.h"
#include "app/Twips.h"
#include "commondialog/CommonDialog.h"
#include "imageeditor/ImageEditorState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

namespace imageeditor {

namespace {

constexpr int PreviewLength = 1000;

// Only the position is set, so Qt sizes the label to its text when it is first shown.
QLabel* Caption(QWidget* parent, const char* text, int left, int top)
{
    auto* label = new QLabel(QLatin1String(text), parent);
    label->setStyleSheet(QStringLiteral("color: #000080;"));
    label->move(app::Px(left), app::Px(top));
    return label;
}

} // namespace

frmImageText::frmImageText(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmImageText"));
    setWindowTitle(QStringLiteral("Add Text"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    // The load selects values in the widgets made here and relies on their signals being connected
    // already.
    build();
    Form_Load();
}

void frmImageText::build()
{
    setFixedSize(app::Px(11280), app::Px(3090));
    app::CentreWhenShown(this);
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(ground);

    Caption(this, "Font", 195, 90);
    cboFontName = new QComboBox(this);
    cboFontName->setObjectName(QStringLiteral("cboFontName"));
    app::SetTwips(cboFontName, 180, 360, 2220, 315);
    Caption(this, "Size", 2580, 105);
    CboFontSize = new QComboBox(this);
    CboFontSize->setObjectName(QStringLiteral("CboFontSize"));
    app::SetTwips(CboFontSize, 2580, 345, 705, 315);
    chkBold = new QCheckBox(QStringLiteral("Bold"), this);
    chkBold->setObjectName(QStringLiteral("chkBold"));
    app::SetTwips(chkBold, 3480, 405, 705, 225);
    Command2 = new QPushButton(QStringLiteral("Text Colour"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    app::SetTwips(Command2, 4230, 330, 1005, 345);
    Caption(this, "Style", 5550, 75);
    cboTextStyle = new QComboBox(this);
    cboTextStyle->setObjectName(QStringLiteral("cboTextStyle"));
    app::SetTwips(cboTextStyle, 5550, 330, 1890, 315);
    cmdShadowColour = new QPushButton(QStringLiteral("Shadow Colour"), this);
    cmdShadowColour->setObjectName(QStringLiteral("cmdShadowColour"));
    app::SetTwips(cmdShadowColour, 7575, 315, 1455, 345);
    lblColour = new QLabel(this);
    lblColour->setObjectName(QStringLiteral("lblColour"));
    // A child label paints no background of its own by default; without this the colour set in
    // showShadowColour would not be seen.
    lblColour->setAutoFillBackground(true);
    app::SetTwips(lblColour, 9120, 375, 240, 240);
    RT = new QTextEdit(this);
    RT->setObjectName(QStringLiteral("RT"));
    // Pasted text arrives without its own formatting, so the box keeps the look chosen in this
    // dialog.
    RT->setAcceptRichText(false);
    app::SetTwips(RT, 120, 780, 11055, 1590);
    cmdDone = new QPushButton(QStringLiteral("Done"), this);
    cmdDone->setObjectName(QStringLiteral("cmdDone"));
    app::SetTwips(cmdDone, 4995, 2505, 1260, 450);
    CommonDialog1 = new commondialog::CommonDialog(this);

    connect(cboFontName, &QComboBox::currentTextChanged, this, [this](const QString& font) {
        // An empty name means that no row is selected; it must not replace the remembered font.
        if (font.isEmpty())
            return;
        EditorFontName = font;
        QTextCharFormat format;
        format.setFontFamilies({font});
        formatPreview(format);
    });
    connect(CboFontSize, &QComboBox::currentTextChanged, this, [this](const QString& size) {
        if (size.isEmpty())
            return;
        EditorFontSize = size.toInt();
        QTextCharFormat format;
        format.setFontPointSize(EditorFontSize);
        formatPreview(format);
    });
    // Also when the load ticks it, so the preview shows the remembered bold.
    connect(chkBold, &QCheckBox::toggled, this, [this](bool ticked) {
        EditorTextBold = ticked ? 1 : 0;
        QTextCharFormat format;
        format.setFontWeight(ticked ? QFont::Bold : QFont::Normal);
        formatPreview(format);
    });
    // The row number itself is the stored style: 0 standard, 1 shadow, 2 water mark. The editor's
    // drawPendingText switches on the same numbers, so the rows cannot be reordered on their own.
    connect(cboTextStyle, &QComboBox::currentIndexChanged, this, [](int index) {
        if (index >= 0)
            EditorTextStyle = index;
    });
    connect(Command2, &QPushButton::clicked, this, &frmImageText::Command2_Click);
    connect(cmdShadowColour, &QPushButton::clicked, this, &frmImageText::cmdShadowColour_Click);
    connect(cmdDone, &QPushButton::clicked, this, &frmImageText::cmdDone_Click);
}

void frmImageText::Form_Load()
{
    // The text goes in before any formatting, because formatPreview works on the characters
    // already in the box.
    RT->setPlainText(EditorText);
    // Filling the lists chooses nothing: only the selections below store a value.
    for (QComboBox* list : {cboFontName, CboFontSize, cboTextStyle})
        list->blockSignals(true);
    cboFontName->addItems(QFontDatabase::families());
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        CboFontSize->addItem(QString::number(size));
    cboTextStyle->clear();
    cboTextStyle->addItems({QStringLiteral("Standard Text"), QStringLiteral("Shadow Text"),
                            QStringLiteral("Water Mark Text")});
    for (QComboBox* list : {cboFontName, CboFontSize, cboTextStyle}) {
        // Adding items to an empty combo box selects its first row. Going back to -1 while signals
        // are blocked makes a later selection count as a change even for row 0, so its handler
        // runs.
        list->setCurrentIndex(-1);
        list->blockSignals(false);
    }
    // Where the font is missing, the list offers the one the system puts in its place.
    const QString wanted = EditorFontName.isEmpty() ? QStringLiteral("Arial") : EditorFontName;
    QString shown = wanted;
    if (cboFontName->findText(wanted) < 0)
        shown = QFontInfo(QFont(wanted)).family();
    RT->setFont(QFont(shown));
    const int shownIndex = cboFontName->findText(shown);
    // Selecting the row also stores its name, so a substitute replaces the remembered font. If the
    // substitute is not listed either, EditorFontName stays as it was.
    if (shownIndex >= 0)
        cboFontName->setCurrentIndex(shownIndex);
    // A stored 0 becomes 28, which is in the list and is therefore saved by the selection below. A
    // size such as 13 has no row: the list stays blank, the setting stays 13, and only the direct
    // formatting here shows it.
    const int size = EditorFontSize == 0 ? 28 : EditorFontSize;
    QTextCharFormat sized;
    sized.setFontPointSize(size);
    formatPreview(sized);
    showShadowColour();
    // An out-of-range style is pulled to the nearest row, 5 to 2 for instance, and the handler
    // stores the corrected number.
    cboTextStyle->setCurrentIndex(std::clamp(EditorTextStyle, 0, 2));
    const int sizeIndex = CboFontSize->findText(QString::number(size));
    if (sizeIndex >= 0)
        CboFontSize->setCurrentIndex(sizeIndex);
    // Unticking a box that is already unticked emits nothing, so without bold the handler does not
    // run and the text keeps its weight.
    chkBold->setChecked(EditorTextBold == 1);
    QTextCharFormat coloured;
    // No list selection applies the colour, so it is done here. Black stands in for an unset
    // colour without being stored.
    coloured.setForeground(EditorTextColour.isValid() ? EditorTextColour : QColor(Qt::black));
    formatPreview(coloured);
}

// Merging changes only the properties present in the format, so a new size leaves font, weight and
// colour alone.
void frmImageText::formatPreview(const QTextCharFormat& format)
{
    QTextCursor cursor(RT->document());
    cursor.setPosition(0);
    // The character count includes the closing paragraph mark, hence the minus one: "abc" counts 4
    // and the selection ends at 3, while an empty box counts 1 and nothing is selected.
    cursor.setPosition(std::min(PreviewLength, RT->document()->characterCount() - 1), QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
    // Text typed later takes the same look.
    QTextCharFormat typing = RT->currentCharFormat();
    typing.merge(format);
    // If the user has text selected in RT, Qt applies this format to that selection too, even
    // beyond the preview length.
    RT->setCurrentCharFormat(typing);
}

void frmImageText::showShadowColour()
{
    QPalette swatch = lblColour->palette();
    swatch.setColor(QPalette::Window, EditorShadowColour.isValid() ? EditorShadowColour : QColor(Qt::black));
    lblColour->setPalette(swatch);
}

void frmImageText::Command2_Click()
{
    CommonDialog1->ShowColor();
    EditorTextColour = CommonDialog1->Color;
    QTextCharFormat coloured;
    coloured.setForeground(EditorTextColour);
    formatPreview(coloured);
}

void frmImageText::cmdShadowColour_Click()
{
    CommonDialog1->ShowColor();
    EditorShadowColour = CommonDialog1->Color;
    showShadowColour();
}

// Only plain text is kept, since the look lives in the separate settings. Closing the window
// another way leaves the earlier EditorText in place.
void frmImageText::cmdDone_Click()
{
    EditorText = RT->toPlainText();
    accept();
}

} // namespace imageeditor
