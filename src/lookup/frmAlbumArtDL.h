#pragma once
// "Downloading Album Art": fetches the chosen candidate's cover (LargeCoverParams) from the cover host and
// hands the picture bytes to the tag editor, or nothing when none came. Cancel hands back nothing at all.
// A download that runs out of time hands back nothing and stays open saying so, until Close.
// GUI thread only.

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace lookup {

class ReplyReceiver;

class frmAlbumArtDL : public QDialog {
    Q_OBJECT
public:
    // `LoadArt` gets the body of a status 200 reply, or an empty picture on any failure (the editor then
    // empties its picture list); it is not called on Cancel. Centred over `editor`.
    frmAlbumArtDL(QWidget* editor, std::function<void(const QByteArray& picture)> LoadArt);
    ~frmAlbumArtDL() override;

    QLabel* Label1 = nullptr;
    QProgressBar* PB = nullptr;
    QPushButton* Command1 = nullptr;

    void FinishWithoutArt();

protected:
    void reject() override; // Esc presses Command1

private:
    void Form_Load();
    void SK_Connect();
    void SK_DataArrival();
    void SK_CloseSck();
    void SK_Failed(const QString& description);
    void Command1_Click();

    std::function<void(const QByteArray&)> m_loadArt;
    std::unique_ptr<ReplyReceiver> SK;
};

} // namespace lookup
