/*
 * Asks which tag fields a batch update shall write and leaves the answer in flags shared with the
 * rest of the tag tools. Opening the dialog resets those flags, Update raises one for each
 * unticked box, and Cancel or Escape raises the cancelled flag instead. The list of box and flag
 * pairs built in the constructor drives both Select All and Update. The caller reads the flags
 * after the dialog closes and before another one is constructed, since that resets them.
 */
#include "tagtools/frmUpdateAll.h"

#include "tagtools/TagToolsState.h"

#include "app/CentredWindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tagtools {

frmUpdateAll::frmUpdateAll(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUpdateAll"));
    setWindowTitle(QStringLiteral(" Update All"));
    // The customised hints ask for a title bar but no close button, which leaves Update, Cancel
    // and Escape as the ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The form's measurements divided by 15: 192 by 335 pixels.
    setFixedSize(2880 / 15, 5025 / 15);
    app::CentreWhenShown(this);
    ClearUpdateAllFlags();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select fields to be updated"), this));
    cmdSelectAll = new QPushButton(QStringLiteral("Select All"), this);
    cmdSelectAll->setObjectName(QStringLiteral("cmdSelectAll"));
    layout->addWidget(cmdSelectAll);
    // Ties each member pointer to its name, caption and flag. The table ends with the constructor,
    // so the pairs that the button handlers need are copied into m_boxes. A new field needs a row
    // here.
    const struct {
        QCheckBox** box;
        const char* name;
        const char* caption;
        int* flag;
    } boxes[] = {
        {&chkTitle, "chkTitle", "Title", &UpdateAllSkipTitle},
        {&chkYear, "chkYear", "Year", &UpdateAllSkipYear},
        {&chkAlbum, "chkAlbum", "Album", &UpdateAllSkipAlbum},
        {&chkArtist, "chkArtist", "Artist", &UpdateAllSkipArtist},
        {&chkComment, "chkComment", "Comment", &UpdateAllSkipComment},
        {&chkGenre, "chkGenre", "Genre", &UpdateAllSkipGenre},
        {&chkOrigArtist, "chkOrigArtist", "Orig Artist", &UpdateAllSkipOrigArtist},
        {&chkEncodedBy, "chkEncodedBy", "Encoded By", &UpdateAllSkipEncodedBy},
        {&chkCopyright, "chkCopyright", "Copyright", &UpdateAllSkipCopyright},
        {&chkComposer, "chkComposer", "Composer", &UpdateAllSkipComposer},
        {&chkCoverImage, "chkCoverImage", "Cover Images", &UpdateAllSkipCovers},
    };
    for (const auto& entry : boxes) {
        *entry.box = new QCheckBox(QString::fromLatin1(entry.caption), this);
        (*entry.box)->setObjectName(QString::fromLatin1(entry.name));
        layout->addWidget(*entry.box);
        m_boxes.append({*entry.box, entry.flag});
    }
    // Hidden but still in m_boxes, so Select All ticks it and Update reads it like the others.
    chkTitle->hide();

    auto* buttons = new QHBoxLayout;
    cmdUpdate = new QPushButton(QStringLiteral("Update"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdUpdate);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    connect(cmdSelectAll, &QPushButton::clicked, this, [this] {
        for (const auto& box : m_boxes)
            box.first->setChecked(true);
    });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] {
        for (const auto& box : m_boxes) {
            // Flags are only raised here, so this relies on the reset in the constructor. With
            // Year ticked and Artist not, UpdateAllSkipYear keeps its value while
            // UpdateAllSkipArtist and UpdateAllSkipAny become 1.
            if (!box.first->isChecked()) {
                *box.second = 1;
                UpdateAllSkipAny = 1;
            }
        }
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &frmUpdateAll::reject);
}

void frmUpdateAll::reject()
{
    // Escape is Cancel too: a dialog closed without "Update" must not start a run.
    UpdateAllCancelled = 1;
    // Closing comes last, so whoever is told of the rejection finds the flag already set.
    QDialog::reject();
}

} // namespace tagtools
