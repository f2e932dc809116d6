#pragma once
// "Connecting........": one lookup of the metadata service for the tag editor. It connects, sends the
// query, collects the reply (inflated when it says gzip) into LookupReply and sets LookupDone; on failure
// it says why and waits for Close. Opened while no lookup runs it only says "Data not found.".
// GUI thread only.

#include "lookup/modWMRetrieval.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;

namespace lookup {

class ReplyReceiver;

class frmConnecting : public QDialog {
    Q_OBJECT
public:
    // `query` is what goes out once connected; the window is centred over `editor`.
    frmConnecting(QWidget* editor, const modWMRetrieval::MetadataQuery& query);
    ~frmConnecting() override;

    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    void reject() override; // Esc presses Command1

private:
    void Form_Load();
    void SK_Connect();
    void SK_DataArrival();
    void SK_CloseSck();
    void SK_Error(const QString& description);
    void Command1_Click();
    void Failed(const QString& text);

    modWMRetrieval::MetadataQuery m_query;
    std::unique_ptr<ReplyReceiver> SK;
};

} // namespace lookup
