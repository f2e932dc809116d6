/*
 * Shows the progress of one metadata query in a dialog and stores the reply body for the code that
 * opened it. Form_Load connects the receiver's signals and starts the connection; each signal then
 * updates the label, and the last one ends in acceptance or an error text. Results leave through
 * the shared LookupReply and LookupDone. Errors keep the dialog open until the user closes it.
 */
#include "lookup/frmConnecting.h"

#include "app/Twips.h"
#include "lookup/LookupDialog.h"
#include "lookup/LookupState.h"
#include "lookup/ReplyReceiver.h"

#include <QLabel>
#include <QPushButton>

namespace lookup {

frmConnecting::frmConnecting(QWidget* editor, const modWMRetrieval::MetadataQuery& query)
    : QDialog(editor), m_query(query)
{
    setObjectName(QStringLiteral("frmConnecting"));
    SetUpLookupDialog(*this, 4680, 960);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setGeometry(app::TwipsRect(120, 300, 3135, 375));
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(app::TwipsRect(3375, 240, 1185, 495));
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &frmConnecting::Command1_Click);
    Form_Load();
}

// Placed where ReplyReceiver is a complete type, as unique_ptr needs to delete it.
frmConnecting::~frmConnecting() = default;

void frmConnecting::Form_Load()
{
    setWindowTitle(QStringLiteral("Connecting.....") + QStringLiteral("..."));
    // With no lookup running the dialog only shows a message, and SK stays null; Command1_Click
    // has to allow for that.
    if (!LookupRunning) {
        Command1->setText(QStringLiteral("&Close"));
        Label1->setText(QStringLiteral("Data not found."));
        return;
    }
    SK = std::make_unique<ReplyReceiver>(HttpReply::kReplyCap);
    connect(SK.get(), &ReplyReceiver::Connected, this, &frmConnecting::SK_Connect);
    connect(SK.get(), &ReplyReceiver::Arrived, this, &frmConnecting::SK_DataArrival);
    connect(SK.get(), &ReplyReceiver::Finished, this, &frmConnecting::SK_CloseSck);
    connect(SK.get(), &ReplyReceiver::Failed, this, &frmConnecting::SK_Error);
    Command1->setText(QStringLiteral("&Cancel"));
    // Emptied before connecting, so a failed query cannot leave an earlier reply behind.
    LookupReply.clear();
    Label1->setText(QStringLiteral("Resolving host..."));
    // An error returned at once is shown the same way as one signalled later.
    if (const SocketError e = modWMRetrieval::ConnectToMetadataService(SK->SK))
        SK_Error(e.description);
}

void frmConnecting::SK_Connect()
{
    Label1->setText(QStringLiteral("Sending data..."));
    modWMRetrieval::SendMetadataQuery(SK->SK, m_query);
}

void frmConnecting::SK_DataArrival()
{
    // Sets the text once, not again for every arriving block.
    if (Label1->text() != QLatin1String("Receiving data..."))
        Label1->setText(QStringLiteral("Receiving data..."));
}

void frmConnecting::SK_CloseSck()
{
    const HttpReply& reply = SK->Reply();
    QString reason;
    const int status = reply.Status(reason);
    if (status == 200) {
        const std::optional<QByteArray> content = reply.Content();
        if (!content) {
            SK_Error(QStringLiteral("Reply too large."));
            return;
        }
        // The only place that marks the lookup done, and only after the reply is stored.
        LookupReply = *content;
        LookupDone = true;
        accept();
        return;
    }
    // Any other status is shown with its reason, such as "HTTP 404: Not Found".
    Failed(QStringLiteral("HTTP ") + QString::number(status) + QStringLiteral(": ") + reason);
}

void frmConnecting::SK_Error(const QString& description)
{
    Failed(QStringLiteral("ERROR: ") + description);
}

void frmConnecting::Failed(const QString& text)
{
    Label1->setText(text);
    // an error longer than the line wraps, and the window grows to show all of it
    const int needed = Label1->heightForWidth(Label1->width());
    // The window grows by the missing height: a label 25 high that needs 60 adds 35. This must
    // come before the label is resized, as the sum uses its old height.
    if (needed > Label1->height()) {
        setFixedHeight(height() + needed - Label1->height());
        Label1->resize(Label1->width(), needed);
    }
    Command1->setText(QStringLiteral("&Close"));
}

void frmConnecting::Command1_Click()
{
    if (LookupRunning && SK)
        SK->Cancel();
    // Calls the base version, because this class's own reject() leads back here.
    QDialog::reject();
}

void frmConnecting::reject()
{
    Command1_Click();
}

} // namespace lookup
