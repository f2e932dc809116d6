/*
 * Lays out a two-square cover sheet in the constructor and prints that same window. The CD window
 * is read only during construction, so later changes to it do not reach an open cover. The left
 * square gets the CD window's picture or a painted background with the album's texts, the right
 * one the track list. Printing scales the widgets themselves onto the page, so the layout made
 * here is also the print layout.
 */
#include "cd/frmCover.h"

#include "cd/AlbumTitles.h"
#include "cd/frmRipCD.h"

#include "app/CentredWindow.h"
#include "app/SharedState.h"
#include "app/Twips.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace cdwin {

using app::SetTwips;

namespace {

// The built-in background of a cover without a picture.
QPixmap PlainCover(QSize size)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient wash(0, 0, size.width(), size.height());
    wash.setColorAt(0, QColor(0xf4, 0xf6, 0xfa));
    wash.setColorAt(1, QColor(0xb8, 0xc8, 0xe0));
    painter.fillRect(picture.rect(), wash);
    painter.setPen(QPen(QColor(0x90, 0xa0, 0xc0), 2));
    const QPointF centre = QRectF(picture.rect()).center();
    // Rings widen by 7 percent of the width and stay below 45 percent, so none reaches the edge of
    // the square.
    for (double r = size.width() * 0.1; r < size.width() * 0.45; r += size.width() * 0.07)
        painter.drawEllipse(centre, r, r);
    return picture;
}

} // namespace

frmCover::frmCover(const frmRipCD& cdWindow, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCover"));
    setWindowTitle(QStringLiteral("Cover"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(app::TwipsRect(0, 0, 13605, 7290).size());
    app::CentreWhenShown(this, app::CentreOn::Screen);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    imgCover = new QLabel(this);
    imgCover->setObjectName(QStringLiteral("imgCover"));
    SetTwips(imgCover, 0, 0, 6795, 6795);
    // A picture of another shape is stretched to the square rather than cropped.
    imgCover->setScaledContents(true);
    imgCover->setFrameShape(QFrame::Box);
    const QFont titleFont(QStringLiteral("Arial"), 14, QFont::Bold);
    lblAlbumTitle = new QLabel(this);
    lblAlbumTitle->setObjectName(QStringLiteral("lblAlbumTitle"));
    lblArtist = new QLabel(this);
    lblArtist->setObjectName(QStringLiteral("lblArtist"));
    for (QLabel* label : {lblAlbumTitle, lblArtist}) {
        label->setFont(titleFont);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128); background: transparent;"));
        // Hidden until the branch without a picture needs them; over a real cover they would hide
        // part of it.
        label->hide();
    }
    SetTwips(lblAlbumTitle, 300, 1800, 6195, 900);
    SetTwips(lblArtist, 300, 3000, 6195, 900);

    lblTitles = new QLabel(this);
    lblTitles->setObjectName(QStringLiteral("lblTitles"));
    SetTwips(lblTitles, 6795, 0, 6795, 6795);
    lblTitles->setFrameShape(QFrame::Box);
    lblTitles->setAlignment(Qt::AlignCenter);
    lblTitles->setFont(QFont(QStringLiteral("Arial"), 10));

    cmdPrint = new QPushButton(QStringLiteral("Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    SetTwips(cmdPrint, 5400, 6855, 1200, 375);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    SetTwips(cmdClose, 7005, 6855, 1200, 375);
    connect(cmdPrint, &QPushButton::clicked, this, &frmCover::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    // Both conditions must hold: a picture whose full-size button is disabled is passed over for
    // the plain background.
    if (cdWindow.cmdFullSize->isEnabled() && !cdWindow.Cover().isNull()) {
        imgCover->setPixmap(QPixmap::fromImage(cdWindow.Cover()));
    } else {
        imgCover->setPixmap(PlainCover(imgCover->size()));
        lblAlbumTitle->setText(app::AlbumTitle);
        lblArtist->setText(app::AlbumArtist);
        lblAlbumTitle->show();
        lblArtist->show();
        lblAlbumTitle->raise();
        lblArtist->raise();
    }
    QStringList cells;
    for (int i = 1; i <= cdWindow.TrackRows(); ++i)
        cells << cdWindow.Cell(i, frmRipCD::ColTrack);
    lblTitles->setText(
        CoverTitlesText(app::AlbumTitle, app::AlbumArtist, cells, app::AlbumTrackArtists, app::TrackArtistsSplit == 1));
}

frmCover::~frmCover()
{
    // QPrinter is no QObject, so no parent frees it; the pointer is still null when Printer() was
    // not called, and deleting null does nothing.
    delete m_printer;
}

QPrinter& frmCover::Printer()
{
    // Made at first use and then kept, so an output file set by a caller beforehand is still there
    // when Print runs.
    if (!m_printer)
        m_printer = new QPrinter(QPrinter::HighResolution);
    return *m_printer;
}

void frmCover::cmdPrint_Click()
{
    // Hidden children are not rendered, so the buttons stay off the paper.
    cmdPrint->hide();
    cmdClose->hide();
    QPrinter& printer = Printer();
    printer.setPageOrientation(QPageLayout::Landscape);
    // Without a system printer the user picks where the cover goes (a PDF file, for one).
    bool chosen = !printer.printerName().isEmpty() || !printer.outputFileName().isEmpty();
    if (!chosen) {
        QPrintDialog dialog(&printer, this);
        chosen = dialog.exec() == QDialog::Accepted;
    }
    QPainter painter;
    // A cancelled dialog does not get as far as begin, and a begin that fails draws nothing.
    if (chosen && painter.begin(&printer)) {
        const QRect page = painter.viewport();
        // The smaller ratio keeps the whole window on the page undistorted: a 3000 by 2000 page
        // and a 900 by 500 window give 3.33 and 4, so 3.33 is used.
        const double scale = std::min(double(page.width()) / width(), double(page.height()) / height());
        painter.scale(scale, scale);
        render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
    }
    // Reached with or without a printed page, so one opening of the window gives one attempt.
    cmdPrint->setEnabled(false);
    cmdPrint->show();
    cmdClose->show();
}

} // namespace cdwin
