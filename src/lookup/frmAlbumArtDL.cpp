/*
 * Runs a small dialog around one HTTP download and passes the picture to a callback. Form_Load
 * starts the connection, and the receiver's signals then drive the rest: send the request, move
 * the bar, finish. Success and ordinary failures call the callback and close the dialog, while a
 * timeout calls it and leaves the dialog open. Cancelling closes without calling it.
 */
#include "lookup/frmAlbumArtDL.h"

#include "app/Twips.h"
#include "lookup/LookupDialog.h"
#include "lookup/LookupState.h"
#include "lookup/ReplyReceiver.h"
#include "lookup/modWMRetrieval.h"

#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace lookup {

frmAlbumArtDL::frmAlbumArtDL(QWidget* editor, std::function<void(const QByteArray& picture)> LoadArt)
    : QDialog(editor), m_loadArt(std::move(LoadArt))
{
    setObjectName(QStringLiteral("frmAlbumArtDL"));
    setWindowTitle(QStringLiteral("Downloading Album Art"));
    SetUpLookupDialog(*this, 4680, 1080);
    Label1 = new QLabel(QStringLiteral("Downloading album art; please wait..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(app::TwipsRect(120, 120, 4440, 255));
    PB = new QProgressBar(this);
    PB->setObjectName(QStringLiteral("PB"));
    // SK_DataArrival scales its share to this same 60000; change both together.
    PB->setRange(0, 60000);
    PB->setTextVisible(false);
    PB->setGeometry(app::TwipsRect(120, 480, 3135, 375));
    Command1 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(app::TwipsRect(3375, 450, 1185, 435));
    // Keeps Enter from pressing the button as the dialog's automatic default.
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &frmAlbumArtDL::Command1_Click);
    Form_Load();
}

// Defined here because the header only declares ReplyReceiver, and unique_ptr needs the full type
// to delete it.
frmAlbumArtDL::~frmAlbumArtDL() = default;

void frmAlbumArtDL::Form_Load()
{
    SK = std::make_unique<ReplyReceiver>(HttpReply::kCoverCap);
    // The signals are connected before the connection starts, so none can be missed.
    connect(SK.get(), &ReplyReceiver::Connected, this, &frmAlbumArtDL::SK_Connect);
    connect(SK.get(), &ReplyReceiver::Arrived, this, &frmAlbumArtDL::SK_DataArrival);
    connect(SK.get(), &ReplyReceiver::Finished, this, &frmAlbumArtDL::SK_CloseSck);
    connect(SK.get(), &ReplyReceiver::Failed, this, &frmAlbumArtDL::SK_Failed);
    PB->setValue(0);
    // Unset or bad cover host: ends as soon as the window runs, like any other failure.
    if (modWMRetrieval::ConnectToCoverService(SK->SK))
        QMetaObject::invokeMethod(this, &frmAlbumArtDL::FinishWithoutArt, Qt::QueuedConnection);
}

void frmAlbumArtDL::SK_Connect()
{
    modWMRetrieval::SendGetRequest(SK->SK, modWMRetrieval::CoverHostSetting(), QStringLiteral("/cover/"),
                                   LargeCoverParams);
}

void frmAlbumArtDL::SK_DataArrival()
{
    const HttpReply& reply = SK->Reply();
    // Without a known length the bar stays put, and a length of 0 would divide by zero.
    if (!reply.HaveHeaderEnd() || !reply.HaveLength() || reply.ContentLength() == 0)
        return;
    // With 25000 of 100000 bytes received, the bar stands at 15000. The limit covers a reply
    // longer than announced.
    const float share = static_cast<float>(reply.Received()) / static_cast<float>(reply.ContentLength());
    PB->setValue(static_cast<int>(std::min(share * 60000.0f, 60000.0f)));
}

void frmAlbumArtDL::SK_CloseSck()
{
    QString reason;
    if (SK->Reply().Status(reason) != 200) {
        FinishWithoutArt();
        return;
    }
    if (m_loadArt)
        m_loadArt(SK->Reply().Body());
    accept();
}

void frmAlbumArtDL::SK_Failed(const QString& description)
{
    if (!SK->TimedOut()) {
        FinishWithoutArt();
        return;
    }
    // Out of time: the user learns why no picture came before the window goes.
    if (m_loadArt)
        m_loadArt({});
    // Dropped after its one call, so no later path can hand over a second result.
    m_loadArt = nullptr;
    Label1->setText(description);
    Command1->setText(QStringLiteral("&Close"));
}

void frmAlbumArtDL::FinishWithoutArt()
{
    SK->Cancel();
    if (m_loadArt)
        m_loadArt({});
    accept();
}

void frmAlbumArtDL::Command1_Click()
{
    if (LookupRunning)
        SK->Cancel();
    // The base class is named on purpose: a plain reject() would come back here through the
    // override and never end.
    QDialog::reject();
}

void frmAlbumArtDL::reject()
{
    Command1_Click();
}

} // namespace lookup
