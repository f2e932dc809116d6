#pragma once
// "Select...": the candidate tracks of LookupReply, the first with a request id preselected. Select hands
// the chosen candidate to the tag editor and sets LookupChosen when the reply named a cover; a reply
// without candidates sets LookupDone and the window is never shown. GUI thread only.

#include "lookup/CandidateList.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace lookup {

class frmSelection : public QDialog {
    Q_OBJECT
public:
    // `WriteCandidate` writes the chosen candidate into the editor's fields (and, when LargeCoverParams is
    // empty, empties its pictures). Centred over `editor`.
    frmSelection(QWidget* editor, std::function<void(const Candidate&)> WriteCandidate);

    // Shows the window modally, or returns Rejected at once when there is no candidate.
    int exec() override;

    QLabel* Label1 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    const QList<Candidate>& Candidates() const { return m_reply.Candidates; }

private:
    void Form_Load();
    void Command1_Click();

    std::function<void(const Candidate&)> m_write;
    CandidateReply m_reply;
};

} // namespace lookup
