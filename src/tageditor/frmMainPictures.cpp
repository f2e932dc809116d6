// The "Pictures" page: the picture box with its navigator, the image and picture type boxes, loading a
// picture from a file, copying and pasting through the clipboard, the picture box's pop-up menu, and
// rebuilding the picture frames before a save.
#include "tageditor/frmMain.h"

#include "app/Twips.h"
#include "tageditor/NavigatorImages.h"
#include "tageditor/TagEditorState.h"
#include "tageditor/basCommonDialog.h"

#include "tags/APicDecoder.h"
#include "tags/GDIPlusCandy.h"
#include "tags/MultiFrameData.h"
#include "tags/modImageType.h"

#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace tageditor {

using app::SetTwips;

namespace {

// The position in this list is the number stored as the picture type, so entries must not be
// reordered; IconType and OtherIconType are positions in it as well.
const char* const PictureTypes[] = {"Other",
                                    "32 x 32 File Icon",
                                    "Other File Icon",
                                    "Front Cover",
                                    "Back Cover",
                                    "Leaflet Page",
                                    "Media",
                                    "Lead Artist",
                                    "Artist",
                                    "Conductor",
                                    "Band",
                                    "Composer",
                                    "Lyricist",
                                    "Recording Location",
                                    "During Recording",
                                    "During Performance",
                                    "Video Screen Capture",
                                    "A Bright Colored Fish",
                                    "Illustration",
                                    "Band Logotype",
                                    "Publisher Logotype"};

// The type handlers move a picture from this type to OtherIconType when its image type is not PNG;
// cmbPictureType_Click does so also when it is not 32 by 32.
constexpr int IconType = 1;      // "32 x 32 File Icon"
constexpr int OtherIconType = 2; // "Other File Icon"
// A picture file larger than this counts as one that does not decode.
constexpr qint64 LargestPictureFile = 32 * 1024 * 1024;

const QString BrowseTip = QStringLiteral("Click here to browse... (this will change the current image)");

// The image type box's position of PNG: 3 of four entries, 1 of two.
int PngPosition(const QComboBox* box)
{
    // Integer division makes the distinction: 4 / 4 * 2 + 1 is 3, while 2 / 4 is 0 and leaves 1.
    return box->count() / 4 * 2 + 1;
}

// The type name of a position of the image type box.
QString TypeNameAt(const QComboBox* box, int position)
{
    // The index follows the numbering 0 BMP, 1 GIF, 2 JPEG, 3 PNG. In the short list position 0
    // therefore becomes 2 and position 1 becomes 3.
    const int index = box->count() == 4 ? position : position + 2; // two entries: "JPEG", "PNG"
    return modImageType::ImageTypeName(index, TagVersion);
}

// The format the bytes hold ("jpeg", "png"...), whichever header variant they carry.
QByteArray RealFormat(const QByteArray& data)
{
    // The format is recognized from the content without decoding the whole picture; the result is
    // empty when no reader knows it.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer);
}

QLabel* Caption(QWidget* parent, const char* text, int left, int top, int width)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    SetTwips(label, left, top, width, 255);
    return label;
}

QLabel* Image(QWidget* parent, const char* name, const char* key, int left, int top)
{
    auto* image = new QLabel(parent);
    image->setObjectName(QLatin1String(name));
    image->setAlignment(Qt::AlignCenter);
    SetTwips(image, left, top, 210, 285);
    SetNavigatorImage(image, key);
    return image;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int left, int top, int width)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QLatin1String(name));
    SetTwips(button, left, top, width, 390);
    return button;
}

} // namespace

// The type boxes are filled and disabled before their signals are connected, so building the page
// does not run the click handlers. They become usable once a picture is loaded or pasted.
void frmMain::buildPicturesPage(QWidget* page)
{
    picArt = new QFrame(page);
    picArt->setObjectName(QStringLiteral("picArt"));
    picArt->setFrameShape(QFrame::Panel);
    picArt->setFrameShadow(QFrame::Sunken);
    picArt->setAutoFillBackground(true);
    SetTwips(picArt, 0, 0, 2655, 2655); // square; the page is 2655 high
    lblBrowse = new QLabel(QStringLiteral("Click here to browse for a picture"), picArt);
    lblBrowse->setObjectName(QStringLiteral("lblBrowse"));
    lblBrowse->setAlignment(Qt::AlignCenter);
    lblBrowse->setWordWrap(true);
    // The frame's shape and size have to be set before this line, because contentsRect() depends
    // on both.
    lblBrowse->setGeometry(picArt->contentsRect());
    imgArt = new QLabel(picArt);
    imgArt->setObjectName(QStringLiteral("imgArt"));
    // Scaling happens when the label is painted; the pixmap itself keeps its full size, which is
    // what cmdCopy_Click puts on the clipboard.
    imgArt->setScaledContents(true);
    // A hidden imgArt means that there is no picture to show; cmdCopy_Click and PrepareArtMenu
    // both read it that way.
    imgArt->setVisible(false);
    SetArtBackColor(false);

    countArt = Caption(page, "0/0", 2820, 60, 900);
    countArt->setObjectName(QStringLiteral("countArt"));
    prevArt = Image(page, "prevArt", "previ", 2820, 360);
    nextArt = Image(page, "nextArt", "addi", 3030, 360);
    delArt = Image(page, "delArt", "deli", 3240, 360);

    Caption(page, "Image type:", 4080, 15, 1200);
    cmbImageType = new QComboBox(page);
    cmbImageType->setObjectName(QStringLiteral("cmbImageType"));
    // With these two entries a position is 2 less than the format number. PngPosition and
    // TypeNameAt also cope with a list of four.
    cmbImageType->addItems({QStringLiteral("JPEG"), QStringLiteral("PNG")});
    SetTwips(cmbImageType, 5340, 0, 1500, 315);
    Caption(page, "Picture type:", 4080, 495, 1200);
    cmbPictureType = new QComboBox(page);
    cmbPictureType->setObjectName(QStringLiteral("cmbPictureType"));
    for (const char* type : PictureTypes)
        cmbPictureType->addItem(QString::fromLatin1(type));
    SetTwips(cmbPictureType, 5340, 480, 2700, 315);
    cmbImageType->setEnabled(false);
    cmbPictureType->setEnabled(false);
    cmdLoadImage = Button(page, "cmdLoadImage", "Load image from disk", 4080, 1080, 2400);
    cmdCopy = Button(page, "cmdCopy", "Copy", 4080, 1560, 1155);
    cmdPaste = Button(page, "cmdPaste", "Paste", 5325, 1560, 1155);

    mnuArt = new QMenu(this);
    mnuArt->setObjectName(QStringLiteral("mnuArt"));
    mnuArtItem[0] = mnuArt->addAction(QStringLiteral("Copy Picture"));
    mnuArtItem[1] = mnuArt->addAction(QStringLiteral("&Paste"));
    connect(mnuArtItem[0], &QAction::triggered, this, &frmMain::cmdCopy_Click);
    connect(mnuArtItem[1], &QAction::triggered, this, &frmMain::DoPaste);

    // currentIndexChanged is also sent when code sets the index, so code that only wants to
    // display a type has to hold a QSignalBlocker.
    connect(cmbImageType, &QComboBox::currentIndexChanged, this, &frmMain::cmbImageType_Click);
    connect(cmbPictureType, &QComboBox::currentIndexChanged, this, &frmMain::cmbPictureType_Click);
    connect(cmdLoadImage, &QPushButton::clicked, this, &frmMain::LoadPictureFromFile);
    connect(cmdCopy, &QPushButton::clicked, this, &frmMain::cmdCopy_Click);
    connect(cmdPaste, &QPushButton::clicked, this, &frmMain::DoPaste);
    // A release goes to the widget under the pointer, which may be either label or the frame
    // around them, so all three are watched.
    for (QWidget* area : {static_cast<QWidget*>(picArt), static_cast<QWidget*>(imgArt), static_cast<QWidget*>(lblBrowse)})
        area->installEventFilter(this);
}

// Acts on the release, and only if the pointer is still inside, so a press can be called off by
// dragging away. The left button opens the file dialog; the right one opens the menu if
// PrepareArtMenu finds something to offer.
void frmMain::artMouseUp(QWidget* control, QMouseEvent* event)
{
    QPointF at = event->position();
    if (control == lblBrowse)
        at += lblBrowse->pos(); // the label's point in the picture box
    const QWidget* inside = control == lblBrowse ? static_cast<QWidget*>(picArt) : control;
    if (!IsPointInside(inside, static_cast<int>(at.x()), static_cast<int>(at.y())))
        return;
    if (event->button() == Qt::LeftButton)
        LoadPictureFromFile();
    else if (event->button() == Qt::RightButton && PrepareArtMenu())
        mnuArt->popup(QCursor::pos());
}

// Stores the new type name for the current picture but leaves its bytes alone. AlbumArtIndex
// counts from 1, so 0 means that there is no picture to change.
void frmMain::cmbImageType_Click()
{
    if (!cmbImageType->isEnabled() || AlbumArtIndex <= 0)
        return;
    const QString name = TypeNameAt(cmbImageType, cmbImageType->currentIndex());
    modCollection::ReplaceItem(AlbumArtMIMETypes, AlbumArtIndex, name); // re-encoded when the tag is saved
    if (cmbPictureType->currentIndex() == IconType && cmbImageType->currentIndex() != PngPosition(cmbImageType)) {
        // With the signal held back cmbPictureType_Click does not run, so the new picture type has
        // to be stored here as well.
        const QSignalBlocker block(cmbPictureType);
        cmbPictureType->setCurrentIndex(OtherIconType);
        modCollection::ReplaceItem(AlbumArtPictureTypes, AlbumArtIndex, OtherIconType);
    }
}

// Stores the chosen picture type, after replacing the 32 x 32 icon type where the picture does not
// qualify for it.
void frmMain::cmbPictureType_Click()
{
    if (!cmbPictureType->isEnabled() || AlbumArtIndex <= 0)
        return;
    if (cmbPictureType->currentIndex() == IconType) {
        const QByteArray* data = AlbumArtList.Item(AlbumArtIndex);
        const QImage picture = data ? GDIPlusCandy().DataToImage(*data) : QImage();
        // Missing or undecodable data leaves a null image, whose size is 0 x 0, so it fails this
        // test too.
        if (cmbImageType->currentIndex() != PngPosition(cmbImageType) || picture.size() != QSize(32, 32)) {
            const QSignalBlocker block(cmbPictureType);
            cmbPictureType->setCurrentIndex(OtherIconType);
        }
    }
    // The index is read again here because the block above may just have changed it.
    modCollection::ReplaceItem(AlbumArtPictureTypes, AlbumArtIndex, cmbPictureType->currentIndex());
}

// Each entry ends with its own bar, as in "Windows Bitmap|*.bmp;*.dib|", so entries can be joined
// by plain addition.
QString frmMain::FilterEntry(const QString& description, const QString& pattern)
{
    return description + QLatin1Char('|') + pattern + QLatin1Char('|');
}

// Takes a picture from disk to the current position: the extension suggests a type, the content
// then confirms or replaces it, and SetCurrentPicture shows and stores the result. A cancelled
// dialog, a failed read or an undecodable file returns before anything is stored.
void frmMain::LoadPictureFromFile()
{
    if (ListView1->topLevelItemCount() == 0)
        return;
    const QString filter =
        FilterEntry(QStringLiteral("All Supported Formats"),
                    QStringLiteral("*.bmp;*.dib;*.gif;*.jpeg;*.jpg;*.jpe;*.jfif;*.jfi;*.jif;*.png")) +
        FilterEntry(QStringLiteral("Windows Bitmap"), QStringLiteral("*.bmp;*.dib")) +
        FilterEntry(QStringLiteral("Graphics Interchange Format"), QStringLiteral("*.gif")) +
        FilterEntry(QStringLiteral("JPEG File Interchange Format"),
                    QStringLiteral("*.jpeg;*.jpg;*.jpe;*.jfif;*.jfi;*.jif")) +
        FilterEntry(QStringLiteral("Portable Network Graphics"), QStringLiteral("*.png"));
    const QString path = basCommonDialog::ShowOpen(this, filter, QStringLiteral("Select Image"));
    if (path.isEmpty())
        return;

    // The extension gives a first type; a picture that a 2.2 tag cannot name is made a PNG.
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // "Cover.JPG" gives "jpg". A path without a dot gives an empty extension, which leaves format
    // at -1 and the type to be found from the content.
    const QString extension = dot < 0 ? QString() : path.mid(dot + 1).toLower();
    int format = -1; // 0 BMP, 1 GIF, 2 JPEG, 3 PNG
    if (extension == QLatin1String("bmp") || extension == QLatin1String("dib"))
        format = 0;
    else if (extension == QLatin1String("gif"))
        format = 1;
    else if (QStringList{QStringLiteral("jpeg"), QStringLiteral("jpg"), QStringLiteral("jpe"), QStringLiteral("jfif"),
                         QStringLiteral("jfi"), QStringLiteral("jif")}
                 .contains(extension))
        format = 2;
    else if (extension == QLatin1String("png"))
        format = 3;
    QString typeName = format < 0 ? QString() : modImageType::ImageTypeName(format, TagVersion);
    const bool toPng = TagVersion <= 2 && (format == 0 || format == 1);
    // Shows a type name in the box and applies the PNG rule for icons. An unknown or empty name
    // leaves both boxes as they are. Nothing is stored here, because SetCurrentPicture reads the
    // picture type from its box later.
    auto showType = [this](const QString& name) {
        const int position = modImageType::ImageTypeIndex(name, TagVersion);
        if (position < 0)
            return;
        const QSignalBlocker block(cmbImageType); // shows the type; it is stored with the picture
        cmbImageType->setCurrentIndex(position);
        if (cmbPictureType->currentIndex() == IconType && position != PngPosition(cmbImageType)) {
            const QSignalBlocker blockType(cmbPictureType);
            cmbPictureType->setCurrentIndex(OtherIconType);
        }
    };
    showType(typeName);

    QFile file(path);
    // The size is checked before readAll, so that an oversized file is not brought into memory.
    if (file.size() > LargestPictureFile || !file.open(QIODevice::ReadOnly))
        return;
    QByteArray data = file.readAll();
    const GDIPlusCandy codec;
    QImage picture = codec.DataToImage(data);
    if (picture.isNull())
        return;
    cmbImageType->setEnabled(true);
    cmbPictureType->setEnabled(true);
    if (toPng) {
        // The picture is decoded again from the new bytes, so that what is shown is what will be
        // stored. Without this conversion the file's own bytes are kept unchanged.
        data = codec.ImageToData(picture, QStringLiteral("image/png"));
        picture = codec.DataToImage(data);
    }
    // The content outranks the extension: a PNG saved as "cover.jpg" starts as JPEG and becomes
    // PNG here, and so does a BMP that was just converted. If the content is reported as
    // unsupported, the extension's type stands.
    const QString detected = modImageType::DetectImageType(data, TagVersion);
    if (detected != typeName && detected != modImageType::UnsupportedImageType()) {
        typeName = detected;
        showType(typeName);
    }
    SetCurrentPicture(typeName, picture, data);
}

void frmMain::DoPaste()
{
    const QImage pasted = QGuiApplication::clipboard()->image();
    if (pasted.isNull())
        return;
    {
        // Held back because cmbImageType_Click would otherwise write PNG as the type of the
        // picture that is still stored at this position.
        const QSignalBlocker block(cmbImageType);
        cmbImageType->setCurrentIndex(PngPosition(cmbImageType));
    }
    cmbImageType->setEnabled(true);
    cmbPictureType->setEnabled(true);
    const GDIPlusCandy codec;
    // The clipboard supplies an image without file bytes, so the bytes to store are made here, as
    // PNG.
    const QByteArray data = codec.ImageToData(pasted, QStringLiteral("image/png"));
    // PNG's own name in the tag's revision: a 2.2 tag names it "PNG".
    SetCurrentPicture(modImageType::ImageTypeName(3, TagVersion), codec.DataToImage(data), data);
}

void frmMain::cmdCopy_Click()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QPixmap shown = !imgArt->isHidden() ? imgArt->pixmap() : QPixmap();
    // Without a picture the clipboard is emptied, so a later paste cannot bring in an older image.
    // cmdCopyID3_Click relies on this for files that have no picture.
    if (shown.isNull())
        clipboard->clear();
    else
        clipboard->setImage(shown.toImage());
}

// Offers Copy when a picture is shown and Paste when the clipboard holds an image. With neither,
// both items stay visible, but the result is false and artMouseUp does not open the menu.
bool frmMain::PrepareArtMenu()
{
    const bool rows = ListView1->topLevelItemCount() > 0;
    const bool shown = rows && !imgArt->isHidden();
    const bool held = rows && !QGuiApplication::clipboard()->image().isNull();
    mnuArtItem[0]->setVisible(!(held && !shown));
    mnuArtItem[1]->setVisible(!(shown && !held));
    mnuArtItem[1]->setText(shown && held ? QStringLiteral("&Paste (this will change the current image)")
                                         : QStringLiteral("&Paste"));
    return shown || held;
}

// Shows the picture and stores it at the current position. Callers set the picture type box
// beforehand, since its index is stored along with the data.
void frmMain::SetCurrentPicture(const QString& typeName, const QImage& picture, const QByteArray& data)
{
    picArt->setToolTip(BrowseTip);
    imgArt->setToolTip(BrowseTip);
    imgArt->setVisible(true);
    imgArt->clear();
    FitArtImage(picture);
    imgArt->setPixmap(QPixmap::fromImage(picture));
    SetArtBackColor(true);
    lblBrowse->setVisible(false);
    // An empty place at the end of the list receives a new item, so 0/0 becomes 1/1; at any other
    // position above 0 the item there is replaced. AddPictureItem creates the frame, while a
    // replaced picture reaches its frame only through StorePictureFrame.
    if (AlbumArtIndex == AlbumArtCount && AlbumArtEmpty) {
        AlbumArtEmpty = false;
        AddPictureItem(typeName, cmbPictureType->currentIndex(), data);
        ++AlbumArtIndex;
        ++AlbumArtCount;
        SetNavigatorImage(nextArt, "add", QStringLiteral("Add Album Art"));
        SetNavigatorImage(delArt, "del", QStringLiteral("Delete Album Art"));
    } else if (AlbumArtIndex > 0) {
        modCollection::ReplaceItem(AlbumArtList, AlbumArtIndex, data);
        modCollection::ReplaceItem(AlbumArtMIMETypes, AlbumArtIndex, typeName);
        modCollection::ReplaceItem(AlbumArtPictureTypes, AlbumArtIndex, cmbPictureType->currentIndex());
    }
    countArt->setText(QStringLiteral("%1/%2").arg(AlbumArtIndex).arg(AlbumArtCount));
}

// Adds one entry to each of the four parallel lists and one frame, so that position n means the
// same picture in all of them. Empty data still adds blank entries and an empty frame, which keeps
// the lists in step.
void frmMain::AddPictureItem(const QString& typeName, int pictureType, const QByteArray& data)
{
    const bool any = !data.isEmpty();
    AlbumArtMIMETypes.AddLast(any ? typeName : QString());
    AlbumArtPictureTypes.AddLast(any ? pictureType : 0);
    AlbumArtList.AddLast(any ? data : QByteArray());
    AlbumArtFrames->setItem(AlbumArtFrames->Count() + 1, QByteArray()); // appended, whatever it equals
    if (any)
        APicDecoder::InsertImageData(*AlbumArtFrames, AlbumArtFrames->Count(), typeName, pictureType, data,
                                     static_cast<quint8>(TagVersion));
    // Recorded after the frame is appended, so the count is the new frame's own position;
    // StorePictureFrame uses this number instead of n to find the frame.
    AlbumArtFrameIndexes.AddLast(AlbumArtFrames->Count());
}

// Writes picture n, counted from 1, into its frame, and does nothing if one of its entries is
// missing. Command2_Click calls it for each picture before handing the frames to the tag.
void frmMain::StorePictureFrame(int n)
{
    // The shown picture is the one written: a picture loaded or pasted over the file's one is kept, and
    // one whose type the image type box changed is re-encoded in that type.
    const QByteArray* shown = AlbumArtList.Item(n);
    const QString* typeName = AlbumArtMIMETypes.Item(n);
    const int* pictureType = AlbumArtPictureTypes.Item(n);
    const int* frame = AlbumArtFrameIndexes.Item(n);
    if (!shown || !typeName || !pictureType || !frame)
        return;
    QByteArray data = *shown;
    const QString mime = modImageType::ImageTypeMime(*typeName, TagVersion);
    // Bytes already in the named format are written as they are, which spares a JPEG a second
    // lossy encoding. A PNG whose type was changed to JPEG does not match and is encoded anew.
    if (!mime.isEmpty() && !QImageWriter::imageFormatsForMimeType(mime.toLatin1()).contains(RealFormat(data))) {
        const GDIPlusCandy codec;
        const QByteArray encoded = codec.ImageToData(codec.DataToImage(data), mime);
        // If encoding yields nothing, the bytes held so far are written, so the picture is not
        // replaced by an empty one.
        if (!encoded.isEmpty())
            data = encoded;
    }
    APicDecoder::InsertImageData(*AlbumArtFrames, *frame, *typeName, *pictureType, data,
                                 static_cast<quint8>(TagVersion));
}

} // namespace tageditor
