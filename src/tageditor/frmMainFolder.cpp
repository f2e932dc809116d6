// The folder list: filling it from a folder or the cover search's titles, the fields it resets, and
// sorting by a column with the arrow on the sorted header.
#include "tageditor/frmMain.h"

#include "app/SharedState.h"
#include "tageditor/FolderCells.h"
#include "tageditor/FolderRow.h"
#include "tageditor/TagEditorState.h"
#include "tageditor/mLVSort.h"

#include "tags/clsID3.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>
#include <iterator>
#include <memory>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace tageditor {

namespace {

// The 39 tag entry fields in their fixed order after the three of "Basic" that are no line edits.
const char* const AdvancedFields[] = {"txtComposer",
                                      "txtBand",
                                      "txtConductor",
                                      "txtInterpretedBy",
                                      "txtLyricist",
                                      "txtOriginalArtist",
                                      "txtOriginalAlbum",
                                      "txtOriginalFileName",
                                      "txtOriginalLyricist",
                                      "txtOriginalReleaseYear",
                                      "txtCopyright",
                                      "txtFileOwner",
                                      "txtPublisher",
                                      "txtInternetRadioStationName",
                                      "txtInternetRadioStationOwner",
                                      "txtISRC",
                                      "txtLanguages",
                                      "txtCommercialInfo",
                                      "txtCopyrightInfo",
                                      "txtAudioURL",
                                      "txtArtistURL",
                                      "txtAudioSourceURL",
                                      "txtInternetRadioStationURL",
                                      "txtPaymentURL",
                                      "txtPublisherURL",
                                      "txtEncodedBy",
                                      "txtBPM",
                                      "cmbKey",
                                      "txtDiscNumber",
                                      "txtDiscsTotal"};

void SetEnabled(QWidget* widget, bool enable)
{
    if (widget && widget->isEnabled() != enable)
        widget->setEnabled(enable); // the style paints the window or button-face background
}

// The names of the folder's files that QDir lists with QDir::Files, in its name order: regular files and
// links to them, none hidden, by a plain comparison of the names. On Unix the folder is read directly,
// which spares a file info per name; a link, or an entry of unknown kind, is looked up.
QStringList ListFiles(const QString& folder)
{
#ifdef Q_OS_UNIX
    QStringList names;
    const QByteArray path = QFile::encodeName(folder);
    if (DIR* dir = opendir(path.constData())) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue; // hidden, and the folder itself and its parent
            bool file = entry->d_type == DT_REG;
            if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                struct stat info;
                file = stat((path + '/' + entry->d_name).constData(), &info) == 0 && S_ISREG(info.st_mode);
            }
            if (file)
                names << QFile::decodeName(entry->d_name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
#else
    return QDir(folder).entryList(QDir::Files, QDir::Name);
#endif
}

// Whether the name's last four characters, in small letters, are the extension; asked without building
// texts, once per file of a fill.
bool HasExtension(const QString& name, const QString& extension)
{
    if (name.size() < 4 || extension.size() != 4)
        return false;
    const QStringView tail = QStringView(name).last(4);
    for (qsizetype i = 0; i < 4; ++i) {
        if (tail[i].toLower() != extension[i])
            return false;
    }
    return true;
}

} // namespace

std::vector<QWidget*> frmMain::tagFields() const
{
    std::vector<QWidget*> fields = {txtTitle,       txtArtist, txtAlbum,    cmbGenre, txtTrackNumber,
                                    txtTracksTotal, txtYear,   txtComments, txtLyrics};
    for (const char* name : AdvancedFields)
        fields.push_back(Frame3->findChild<QWidget*>(QLatin1String(name)));
    return fields;
}

void frmMain::EnableTagFields(bool enable)
{
    for (QWidget* field : tagFields())
        SetEnabled(field, enable);
}

void frmMain::emptyTagFields()
{
    for (QWidget* field : tagFields()) {
        if (auto* box = qobject_cast<QLineEdit*>(field))
            box->clear();
        else if (auto* text = qobject_cast<QTextEdit*>(field))
            text->clear();
        else if (auto* combo = qobject_cast<QComboBox*>(field))
            combo->setEditText(QString());
    }
    // The repeatable-frame navigators start empty.
    LoadFrameItems(ArtistURLNavigator(), nullptr);
    LoadFrameItems(CommercialInfoNavigator(), nullptr);
    LoadFrameItems(AlbumArtNavigator(), nullptr);
}

void frmMain::FillFolderList(const QString& folder)
{
    m_ListedFolder = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const QStringList names = ListFiles(m_ListedFolder);
    ListView1->clear();
    TagVersion = 3;
    ShowVersionFields();
    emptyTagFields();
    EnableTagFields(false);
    for (QPushButton* button : {Command1, Command2, Command3, Command6})
        SetEnabled(button, false);

    // The rows are sorted as cell texts and listed once, in their order.
    std::vector<std::vector<QString>> cells;
    bool waiting = false;
    if (TagEditorMode != 0) {
        const QString none;
        for (int i = 0; i < TagEditorItemCount && i < app::AlbumTrackTitles.size(); ++i) {
            const QString& title = app::AlbumTrackTitles[i];
            cells.push_back({title, title, app::AlbumArtist, app::AlbumTitle, none, QStringLiteral("0"),
                             QStringLiteral("0"), QStringLiteral("0"), none, none, none});
        }
    } else {
        std::unique_ptr<clsID3> tag;
        cells.reserve(static_cast<size_t>(names.size()));
        for (const QString& name : names) {
            if (!HasExtension(name, app::TagEditorExtension))
                continue;
            if (!tag) {
                // The one pause of a fill; the action buttons are off and user input waits.
                setCursor(Qt::WaitCursor);
                waiting = true;
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                tag = std::make_unique<clsID3>();
            }
            tag->setFileName(m_ListedFolder + name);
            QString texts[] = {name,
                               tag->Title(),
                               tag->Artist(),
                               tag->Album(),
                               GenreText(tag->GenreID(), tag->Genre()),
                               tag->TrackNumber(),
                               tag->TracksTotal(),
                               tag->Year(),
                               DurationText(tag->Length(), false),
                               BitRateText(tag->BitRate(), tag->Encoding(), false),
                               tag->Comments()};
            cells.emplace_back(std::make_move_iterator(std::begin(texts)), std::make_move_iterator(std::end(texts)));
        }
    }
    KeepSortOrder = true;
    const std::vector<int> order = sortOrder(cells, SortKey + 1);
    KeepSortOrder = false;
    // Every row shares one shape of columns and alignments and keeps its own texts.
    QTreeWidgetItem shape(QStringList(mLVSort::ColumnCount, QString()));
    for (int c : {5, 6, 7, 8, 9})
        shape.setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(order.size()));
    for (int index : order)
        rows << new FolderRow(shape, std::move(cells[static_cast<size_t>(index)]));
    ListView1->addTopLevelItems(rows);

    if (waiting)
        unsetCursor();
    SetEnabled(Command1, true);
    const bool any = ListView1->topLevelItemCount() > 0;
    EnableTagFields(any);
    for (QPushButton* button : {Command2, Command3, Command6})
        SetEnabled(button, any);
    if (any) {
        QTreeWidgetItem* first = ListView1->topLevelItem(0);
        ListView1->setCurrentItem(first);
        ListView1_ItemClick(first);
    }
}

void frmMain::ListView1_ColumnClick(int column)
{
    if (TagEditorMode != 0)
        return;
    SortListView(column + 1);
    ShowSortIcons();
    if (QTreeWidgetItem* focused = ListView1->currentItem())
        ListView1->scrollToItem(focused);
}

std::vector<int> frmMain::sortOrder(const std::vector<std::vector<QString>>& cells, int column)
{
    if (column - 1 == SortKey && !KeepSortOrder) {
        SortOrder = SortOrder == 0 ? 1 : 0;
    } else if (!KeepSortOrder) {
        SortKey = column - 1;
        SortOrder = 0;
    }
    return mLVSort::SortRows(cells, column - 1, SortOrder == 0);
}

void frmMain::SortListView(int column)
{
    const int count = ListView1->topLevelItemCount();
    std::vector<std::vector<QString>> cells(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r) {
        const QTreeWidgetItem* row = ListView1->topLevelItem(r);
        auto& texts = cells[static_cast<size_t>(r)];
        for (int c = 0; c < row->columnCount(); ++c)
            texts.push_back(row->text(c));
    }
    const std::vector<int> order = sortOrder(cells, column);
    QTreeWidgetItem* current = ListView1->currentItem();
    // All rows out at once and back in their new order: the view hears of two changes, not of one per row.
    const QList<QTreeWidgetItem*> rows = ListView1->invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem*> sorted;
    sorted.reserve(count);
    for (int index : order)
        sorted << rows[index];
    ListView1->addTopLevelItems(sorted);
    if (current)
        ListView1->setCurrentItem(current);
}

void frmMain::ShowSortIcons()
{
    // The arrow sits right of the sorted column's caption: up ascending, down descending. Qt draws a
    // downward arrow for its AscendingOrder, so the order handed over is the other one.
    ListView1->header()->setSortIndicator(SortKey, SortOrder == 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

} // namespace tageditor
