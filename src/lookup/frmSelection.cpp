/*
 * Fills a modal list with the tracks read from LookupReply and passes the picked one to the
 * callback given at construction. The constructor builds the widgets and ends with Form_Load,
 * which parses the reply and adds the rows, so the candidates are already there before exec runs.
 * Rows stand in the order of m_reply.Candidates, and Command1_Click relies on that to turn the
 * selected row back into a candidate. LookupChosen, LookupDone and LargeCoverParams carry the
 * outcome to the rest of the lookup.
 */
#include "lookup/frmSelection.h"

#include "app/Twips.h"
#include "lookup/LookupDialog.h"
#include "lookup/LookupState.h"
#include "lookup/modSelectedIndex.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace lookup {

namespace {

struct ColumnDesign {
    const char* header;
    int width; // twips
    Qt::Alignment alignment;
};

// The order must match the fields of the row built in Form_Load, since headers, widths and
// alignments are applied by index.
constexpr ColumnDesign Columns[] = {
    {"Title", 2500, Qt::AlignLeft},  {"Artist", 2000, Qt::AlignLeft},    {"Album", 2000, Qt::AlignLeft},
    {"Genre", 1800, Qt::AlignLeft},  {"Track No.", 900, Qt::AlignRight}, {"Year", 600, Qt::AlignRight},
};

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int left)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(app::TwipsRect(left, 4680, 1215, 375));
    // Without this, Enter in the dialog would press a button by itself, as QDialog makes its push
    // buttons auto-default.
    button->setAutoDefault(false);
    return button;
}

} // namespace

frmSelection::frmSelection(QWidget* editor, std::function<void(const Candidate&)> WriteCandidate)
    : QDialog(editor), m_write(std::move(WriteCandidate))
{
    setObjectName(QStringLiteral("frmSelection"));
    SetUpLookupDialog(*this, 8430, 5160);
    Label1 = new QLabel(QStringLiteral("Select an item that best fits the file:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // As wide as the list: fonts wider than Tahoma would cut the designed 2655 twips short.
    Label1->setGeometry(app::TwipsRect(120, 120, 8190, 255));
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setGeometry(app::TwipsRect(120, 360, 8190, 4215));
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setAllColumnsShowFocus(true);
    Command1 = Button(this, "Command1", "&Select", 2948);
    Command2 = Button(this, "Command2", "&Close", 4268);
    connect(Command1, &QPushButton::clicked, this, &frmSelection::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    // A click selects the row, so Select becomes usable even when nothing was preselected.
    connect(ListView1, &QTreeWidget::itemClicked, this, [this] {
        if (!Command1->isEnabled())
            Command1->setEnabled(true);
    });
    // Comes last because it fills ListView1 and switches Command1, which must exist by then.
    Form_Load();
}

void frmSelection::Form_Load()
{
    // Reset first, so that a window closed without a choice leaves it false.
    LookupChosen = false;
    Command1->setEnabled(false);
    LargeCoverParams.clear();
    setWindowTitle(QStringLiteral("Select..."));
    QStringList headers;
    for (const ColumnDesign& c : Columns)
        headers << QString::fromLatin1(c.header);
    ListView1->setHeaderLabels(headers);
    for (int i = 0; i < static_cast<int>(std::size(Columns)); ++i) {
        ListView1->setColumnWidth(i, app::Px(Columns[i].width));
        ListView1->headerItem()->setTextAlignment(i, Columns[i].alignment | Qt::AlignVCenter);
    }

    m_reply = ReadCandidates(LookupReply);
    LargeCoverParams = m_reply.LargeCoverParams;
    for (const Candidate& c : m_reply.Candidates) {
        // Passing ListView1 as parent appends the row and gives the tree ownership of it.
        auto* row = new QTreeWidgetItem(ListView1, {c.Title, c.Artist, c.Album, c.Genre, c.TrackNumber, c.Year});
        for (int i = 0; i < static_cast<int>(std::size(Columns)); ++i)
            row->setTextAlignment(i, Columns[i].alignment | Qt::AlignVCenter);
    }
    // Shown selected exactly when a row was preselected; Select is on exactly then.
    ListView1->clearSelection();
    // Preselected is a 0-based row, negative when there is none.
    if (m_reply.Preselected >= 0) {
        QTreeWidgetItem* row = ListView1->topLevelItem(m_reply.Preselected);
        ListView1->setCurrentItem(row);
        row->setSelected(true);
        ListView1->scrollToItem(row);
    }
    Command1->setEnabled(modSelectedIndex::SelectedIndex(ListView1) != -1);
    if (m_reply.Candidates.isEmpty())
        LookupDone = true;
}

int frmSelection::exec()
{
    if (m_reply.Candidates.isEmpty())
        return Rejected;
    return QDialog::exec();
}

void frmSelection::Command1_Click()
{
    // SelectedIndex counts from 1 and gives -1 for no selection: the third row gives 3 and reads
    // Candidates[2].
    const int i = modSelectedIndex::SelectedIndex(ListView1);
    if (i < 1 || i > m_reply.Candidates.size())
        return;
    // Set before the callback runs, so the callback already sees the final value.
    if (!LargeCoverParams.isEmpty())
        LookupChosen = true;
    if (m_write)
        m_write(m_reply.Candidates[i - 1]);
    accept();
}

} // namespace lookup
