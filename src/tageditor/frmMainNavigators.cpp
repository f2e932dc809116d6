// The three repeatable-frame navigators (artist URLs, commercial URLs, pictures): loading one from a
// tag's frame list, stepping, deleting, typing into a URL box, and showing a picture in its box.
#include "tageditor/frmMain.h"

#include "tageditor/NavigatorImages.h"
#include "tageditor/TagEditorState.h"

#include "tags/APicDecoder.h"
#include "tags/GDIPlusCandy.h"
#include "tags/MultiFrameData.h"
#include "tags/modImageType.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalBlocker>

namespace tageditor {

namespace {

const QString BrowseTip = QStringLiteral("Click here to browse... (this will change the current image)");

QString Tip(const char* verb, const Navigator& nav)
{
    return QLatin1String(verb) + nav.name;
}

void WriteCounter(const Navigator& nav)
{
    nav.counter->setText(QStringLiteral("%1/%2").arg(nav.position).arg(nav.count));
}

// An item number with nothing behind it gives an empty array, so callers treat a missing item and
// an empty one alike.
QByteArray ItemOf(const Navigator& nav, int k)
{
    const QByteArray* item = nav.list.Item(k);
    return item ? *item : QByteArray();
}

} // namespace

// The list, position, count and blank flag are bound to the window's own members. The navigator
// methods take a Navigator by value and still change the shared state, and one built afresh for an
// event sees what earlier steps left. Positions count from 1, and 0 means that there is no item.
Navigator frmMain::ArtistURLNavigator()
{
    return {field("txtArtistURL"),
            QStringLiteral("Artist URL"),
            countArtistURL,
            Frame3->findChild<QLabel*>(QStringLiteral("prevArtistURL")),
            Frame3->findChild<QLabel*>(QStringLiteral("nextArtistURL")),
            Frame3->findChild<QLabel*>(QStringLiteral("delArtistURL")),
            ArtistURLList,
            ArtistURLIndex,
            ArtistURLCount,
            ArtistURLEmpty};
}

Navigator frmMain::CommercialInfoNavigator()
{
    return {field("txtCommercialInfo"),
            QStringLiteral("Commercial Info URL"),
            countCommercialInfo,
            Frame3->findChild<QLabel*>(QStringLiteral("prevCommercialInfo")),
            Frame3->findChild<QLabel*>(QStringLiteral("nextCommercialInfo")),
            Frame3->findChild<QLabel*>(QStringLiteral("delCommercialInfo")),
            CommercialInfoURLList,
            CommercialInfoURLIndex,
            CommercialInfoURLCount,
            CommercialInfoURLEmpty};
}

// Having picArt as its display is what marks the picture navigator. The other methods compare
// against it, and cast any other display straight to QLineEdit, so a new kind of display box needs
// its own branch in them.
Navigator frmMain::AlbumArtNavigator()
{
    return {picArt,       QStringLiteral("Album Art"), countArt,      prevArt,      nextArt, delArt,
            AlbumArtList, AlbumArtIndex,               AlbumArtCount, AlbumArtEmpty};
}

void frmMain::connectNavigators()
{
    // A URL box reacts to every change of its text, typed or set by a navigator step.
    connect(field("txtArtistURL"), &QLineEdit::textChanged, this, [this] { EditFrameItem(ArtistURLNavigator()); });
    connect(field("txtCommercialInfo"), &QLineEdit::textChanged, this,
            [this] { EditFrameItem(CommercialInfoNavigator()); });
    // A plain QLabel has no click signal, so the window filters the events of the step images
    // itself.
    for (Navigator nav : {ArtistURLNavigator(), CommercialInfoNavigator(), AlbumArtNavigator()}) {
        for (QLabel* image : {nav.previous, nav.next, nav.del}) {
            image->installEventFilter(this);
            image->setAttribute(Qt::WA_Hover, false);
        }
    }
}

// The release of the left button inside one of the nine images runs its step.
bool frmMain::navigatorRelease(QObject* watched, QMouseEvent* event)
{
    for (Navigator nav : {ArtistURLNavigator(), CommercialInfoNavigator(), AlbumArtNavigator()}) {
        auto* image = qobject_cast<QLabel*>(watched);
        if (image != nav.previous && image != nav.next && image != nav.del)
            continue;
        // Another button, or a release after the pointer was dragged off the image, runs no step
        // but still counts as handled. False is left for objects that belong to none of the
        // navigators.
        if (event->button() != Qt::LeftButton || !IsPointInside(image, event->position().x(), event->position().y()))
            return true;
        // The image now shown is not consulted here. An inactive-looking one still reaches its
        // step, and the step's own checks decide whether anything happens.
        if (image == nav.previous)
            PreviousFrameItem(nav, false);
        else if (image == nav.next)
            NextFrameItem(nav);
        else
            DeleteFrameItem(nav);
        return true;
    }
    return false;
}

// Both edges count as inside: for a control 16 wide, x from 0 to 16 passes. A QLabel is a QFrame
// too, so it is excluded by name and measured by its full size, while other frames are measured
// without their border.
bool frmMain::IsPointInside(const QWidget* control, int x, int y)
{
    const auto* box = qobject_cast<const QFrame*>(control);
    const QSize size = box && !qobject_cast<const QLabel*>(control) ? box->contentsRect().size() : control->size();
    return x >= 0 && x <= size.width() && y >= 0 && y <= size.height();
}

// For a URL box, setText re-enters EditFrameItem through textChanged before it returns, unless the
// text is already the same. Position, count and blank must therefore describe item k before this
// is called, or the edit rule would write the text to the wrong item or append it again.
void frmMain::showItem(Navigator& nav, int k)
{
    if (nav.display != picArt) {
        // Setting the text runs the box's change rule at once, as typing would.
        static_cast<QLineEdit*>(nav.display)->setText(QString::fromLatin1(ItemOf(nav, k)));
        return;
    }
    cmbImageType->setEnabled(true);
    cmbPictureType->setEnabled(true);
    lblBrowse->setVisible(false);
    imgArt->setVisible(true);
    const QImage picture = GDIPlusCandy().DataToImage(ItemOf(nav, k));
    imgArt->clear();
    FitArtImage(picture);
    imgArt->setPixmap(QPixmap::fromImage(picture));
    SetArtBackColor(true);
    {
        // Showing a picture's types is no change of them.
        const QSignalBlocker imageType(cmbImageType);
        const QSignalBlocker pictureType(cmbPictureType);
        // The types sit in lists parallel to the pictures, under the same item number. A missing
        // entry leaves the combo box without a selection.
        const QString* type = AlbumArtMIMETypes.Item(k);
        cmbImageType->setCurrentIndex(type ? modImageType::ImageTypeIndex(*type, TagVersion) : -1);
        const int* kind = AlbumArtPictureTypes.Item(k);
        cmbPictureType->setCurrentIndex(kind ? *kind : -1);
    }
    picArt->setToolTip(BrowseTip);
    imgArt->setToolTip(BrowseTip);
}

// Clearing a URL box that holds text also runs EditFrameItem. With position still above 0 and
// equal to count, that would remove an item, so callers set the position to 0 first.
void frmMain::showBlank(Navigator& nav)
{
    if (nav.display != picArt) {
        static_cast<QLineEdit*>(nav.display)->clear();
        return;
    }
    cmbImageType->setEnabled(false);
    cmbPictureType->setEnabled(false);
    SetArtBackColor(false);
    imgArt->clear();
    FitArtImage(QImage());
    imgArt->setVisible(false);
    lblBrowse->setVisible(true);
    {
        const QSignalBlocker imageType(cmbImageType);
        const QSignalBlocker pictureType(cmbPictureType);
        // The division comes first on purpose: four entries give 4 / 4 * 2 = 2, past the BMP and
        // GIF at the front, and two entries give 2 / 4 * 2 = 0.
        cmbImageType->setCurrentIndex(cmbImageType->count() / 4 * 2); // "JPEG"
        cmbPictureType->setCurrentIndex(0);
    }
    picArt->setToolTip(QString());
    imgArt->setToolTip(QString());
}

// Rebuilds a navigator from a frame list and shows its first item; a null list counts as an empty
// one. The picture navigator keeps the caller's list object itself, not a copy, so a later
// deletion of a picture also changes the list the caller handed in.
void frmMain::LoadFrameItems(Navigator nav, const std::shared_ptr<MultiFrameData>& frames)
{
    const bool pictures = nav.display == picArt;
    const auto list = frames ? frames : std::make_shared<MultiFrameData>();
    if (pictures) {
        AlbumArtFrames = list;
        AlbumArtFrameIndexes.Clear();
        AlbumArtMIMETypes.Clear();
        AlbumArtPictureTypes.Clear();
        // Inserting or removing entries can move the combo box's current index, which must not
        // pass for a choice by the user.
        const QSignalBlocker block(cmbImageType);
        // BMP and GIF are offered from tag version 3 on. The count tells whether they are in the
        // list already, so repeated loads neither add them twice nor remove the other two entries.
        // Removing index 0 twice takes both, as the second moves up after the first.
        if (TagVersion > 2 && cmbImageType->count() == 2) {
            cmbImageType->insertItem(0, QStringLiteral("BMP"));
            cmbImageType->insertItem(1, QStringLiteral("GIF"));
        } else if (TagVersion < 3 && cmbImageType->count() == 4) {
            cmbImageType->removeItem(0);
            cmbImageType->removeItem(0);
        }
    }
    nav.list.Clear();
    for (int i = 1; i <= list->Count(); ++i) {
        const QByteArray frame = list->Item(i);
        // A frame that is empty or holds nothing but NULs does not become an item.
        if (QByteArray(frame).replace('\0', QByteArray()).isEmpty())
            continue;
        if (!pictures) {
            nav.list.AddLast(frame);
            continue;
        }
        QString type;
        int pictureType = 0;
        QImage picture;
        QByteArray data;
        // A frame that can't be decoded is left out of the navigator but stays in AlbumArtFrames,
        // so item and frame numbers can drift apart. If frame 2 of 3 fails, items 1 and 2 stand
        // for frames 1 and 3, which is what AlbumArtFrameIndexes records.
        if (APicDecoder::DecodeImage(*list, i, type, pictureType, picture, static_cast<quint8>(TagVersion), data)) {
            nav.list.AddLast(data);
            AlbumArtMIMETypes.AddLast(type);
            AlbumArtPictureTypes.AddLast(pictureType);
            AlbumArtFrameIndexes.AddLast(i);
        }
    }
    if (nav.list.Count() > 0) {
        nav.position = 1;
        nav.count = nav.list.Count();
        nav.blank = nav.count == 1 && ItemOf(nav, 1).isEmpty();
        showItem(nav, 1);
        if (nav.count < 2)
            SetNavigatorImage(nav.next, "add", Tip("Add ", nav));
        else
            SetNavigatorImage(nav.next, "next", Tip("Next ", nav));
        if (ItemOf(nav, 1).isEmpty())
            SetNavigatorImage(nav.del, "deli");
        else
            SetNavigatorImage(nav.del, "del", Tip("Delete ", nav));
    } else {
        // The state is reset before the box is cleared, so that the edit rule this triggers finds
        // position 0 and removes nothing.
        nav.position = 0;
        nav.count = 0;
        nav.blank = true;
        showBlank(nav);
        SetNavigatorImage(nav.next, "addi");
        SetNavigatorImage(nav.del, "deli");
    }
    WriteCounter(nav);
    SetNavigatorImage(nav.previous, "previ");
}

// Steps back one item, or from the blank slot to the last item. The blank slot has no number of
// its own: position stays at the last real item while blank is set. With two items and the blank
// slot shown, the first step back leaves position at 2 and only the next one goes to 1. That is
// why position 1 is accepted when blank is set.
void frmMain::PreviousFrameItem(Navigator nav, bool deleting)
{
    if (!(nav.position > 1 || (nav.position >= 1 && (nav.blank || deleting))))
        return;
    if (nav.position == nav.count) {
        SetNavigatorImage(nav.del, "del", Tip("Delete ", nav));
        if (nav.blank) {
            SetNavigatorImage(nav.next, "add", Tip("Add ", nav));
            // Must be cleared before showItem below: with the flag still set, the edit rule would
            // take the returning text for a new entry and append it again.
            nav.blank = false; // the last item comes back
        } else {
            --nav.position;
            SetNavigatorImage(nav.next, "next", Tip("Next ", nav));
        }
    } else {
        --nav.position;
    }
    if (nav.position <= 1)
        SetNavigatorImage(nav.previous, "previ");
    showItem(nav, nav.position);
    WriteCounter(nav);
}

// Moves to the next item, or from the last one to the blank slot where a new item can be entered.
// Position and count end up unchanged in the second case.
void frmMain::NextFrameItem(Navigator nav)
{
    if (nav.position < nav.count) {
        ++nav.position;
        if (nav.position == nav.count)
            SetNavigatorImage(nav.next, "add", Tip("Add ", nav));
        SetNavigatorImage(nav.previous, "prev", Tip("Previous ", nav));
        showItem(nav, nav.position);
        WriteCounter(nav);
        return;
    }
    if (nav.display == picArt) {
        // The blank slot; the new picture comes from a click on it.
        if (!!imgArt->isHidden())
            return;
        SetNavigatorImage(nav.del, "del", Tip("Delete ", nav));
        SetNavigatorImage(nav.previous, "prev", Tip("Previous ", nav));
        showBlank(nav);
        SetNavigatorImage(nav.next, "addi");
        nav.blank = true;
        return;
    }
    auto* box = static_cast<QLineEdit*>(nav.display);
    // An empty box is the blank slot already. The check also ensures that showing the empty item
    // below really changes the text, since the change signal is what takes that item back.
    if (box->text().isEmpty())
        return;
    // An empty item is shown; the change rule takes it back at once, leaving a blank box after the last
    // item, which typing then fills.
    ++nav.position;
    // With two items, position and count go to 3 here, and EditFrameItem brings both back to 2
    // during showItem. Typing one character then appends a real third item.
    nav.list.AddLast(QByteArray());
    nav.count = nav.list.Count();
    SetNavigatorImage(nav.del, "del", Tip("Delete ", nav));
    SetNavigatorImage(nav.previous, "prev", Tip("Previous ", nav));
    showItem(nav, nav.position);
    nav.blank = true;
    WriteCounter(nav);
}

// Removes the shown item and shows the one that moves into its place, or the new last one.
// Deleting item 2 of 3 shows the former third as 2/2; deleting item 3 of 3 also ends at 2/2, on
// the former second.
void frmMain::DeleteFrameItem(Navigator nav)
{
    if (nav.count <= 0)
        return;
    if (nav.blank) {
        PreviousFrameItem(nav, true); // brings the last item back; nothing is deleted
        return;
    }
    if (nav.display == picArt)
        RemovePictureItem(nav.position);
    else
        nav.list.Remove(nav.position);
    // For pictures, RemovePictureItem worked on AlbumArtList directly, which is the same list as
    // nav.list, so the count is read afresh for both kinds.
    nav.count = nav.list.Count();
    if (nav.count < nav.position)
        nav.position = nav.count;
    if (nav.position > 0) {
        showItem(nav, nav.position);
    } else {
        showBlank(nav);
        nav.blank = true;
    }
    if (nav.position == nav.count) {
        if (nav.position > 0)
            SetNavigatorImage(nav.next, "add", Tip("Add ", nav));
        else
            SetNavigatorImage(nav.next, "addi");
    }
    if (nav.position <= 1) {
        SetNavigatorImage(nav.previous, "previ");
        if (nav.count == 0)
            SetNavigatorImage(nav.del, "deli");
    }
    WriteCounter(nav);
}

// Carries the box's text into the list as Latin-1 bytes, for typing and navigator steps alike. At
// the last position the text may append, replace or remove an item; at an inner position it only
// replaces. From the blank slot after two items, the first character makes 3/3, further ones
// replace item 3, and erasing them all returns to 2/2 with the blank slot.
void frmMain::EditFrameItem(Navigator nav)
{
    const QByteArray text = static_cast<QLineEdit*>(nav.display)->text().toLatin1();
    if (nav.position == nav.count) {
        if (!text.isEmpty()) {
            if (nav.blank) {
                nav.blank = false;
                nav.list.AddLast(text);
                ++nav.position;
                ++nav.count;
                SetNavigatorImage(nav.next, "add", Tip("Add ", nav));
                SetNavigatorImage(nav.del, "del", Tip("Delete ", nav));
            } else if (nav.position > 0) {
                modCollection::ReplaceItem(nav.list, nav.position, text);
            }
        } else if (nav.position > 0) {
            // The last item emptied: it goes, and the box is the blank slot after the new last item.
            nav.blank = true;
            nav.list.Remove(nav.position);
            --nav.position;
            --nav.count;
            SetNavigatorImage(nav.next, "addi");
            if (nav.position == 0)
                SetNavigatorImage(nav.del, "deli");
        }
    } else if (nav.position > 0) {
        modCollection::ReplaceItem(nav.list, nav.position, text); // an emptied inner item stays, empty
    }
    WriteCounter(nav);
}

// Keeps the three picture lists, the frame numbers and the frames themselves in step. The frame
// number has to be read before its entry is removed.
void frmMain::RemovePictureItem(int n)
{
    AlbumArtMIMETypes.Remove(n);
    AlbumArtPictureTypes.Remove(n);
    AlbumArtList.Remove(n);
    if (const int* frame = AlbumArtFrameIndexes.Item(n))
        AlbumArtFrames->Remove(*frame);
    AlbumArtFrameIndexes.Remove(n);
    // Later frames have moved down by one. With items standing for frames 1 and 3, removing item 1
    // leaves one entry, and its 3 becomes 2.
    for (int k = n; k <= AlbumArtFrameIndexes.Count(); ++k)
        modCollection::ReplaceItem(AlbumArtFrameIndexes, k, *AlbumArtFrameIndexes.Item(k) - 1);
}

void frmMain::SetArtBackColor(bool pictureShown)
{
    const QColor colour = pictureShown ? QColor(Qt::black) : palette().color(QPalette::Dark);
    QPalette palette = picArt->palette();
    // Setting the palette is skipped when the colour is already right, as when stepping from one
    // picture to another.
    if (palette.color(QPalette::Window) == colour)
        return;
    palette.setColor(QPalette::Window, colour);
    picArt->setPalette(palette);
}

// Centres the image label in the box, the longer side filling it. In an inner area of 170 by 170,
// a picture of 300 by 600 gets 85 by 170 and is moved 42 to the right. Proportions hold because
// the box is square, as ShowCoverPanel sizes it.
void frmMain::FitArtImage(const QImage& picture)
{
    const QRect inner = picArt->contentsRect();
    const int w = picture.width();
    const int h = picture.height();
    if (picture.isNull() || w <= 0 || h <= 0) {
        imgArt->setGeometry(inner);
        return;
    }
    // Multiplying before dividing matters in whole numbers: 300 / 600 alone would be 0.
    QSize size = w < h ? QSize(inner.width() * w / h, inner.height()) : QSize(inner.width(), inner.height() * h / w);
    imgArt->setGeometry(inner.x() + (inner.width() - size.width()) / 2, inner.y() + (inner.height() - size.height()) / 2,
                        size.width(), size.height());
}

} // namespace tageditor
