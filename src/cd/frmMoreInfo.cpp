/*
 * Offers one text box for each caption and moves the texts between the boxes and three shared
 * arrays. MoreInfoFields takes the set confirmed with Done, MoreInfoSaved keeps the last confirmed
 * set with text besides the track count, and MoreInfoCopied serves Copy and Paste. The arrays live
 * outside the window, so their texts outlast it.
 */
#include "cd/frmMoreInfo.h"

#include "app/CentredWindow.h"
#include "app/SharedState.h"
#include "app/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace cdwin {

using app::SetTwips;

namespace {

// A caption is tied to its field by position alone: index 10, the release year, labels box 10 and
// slot 10 of the shared arrays.
const char* const Captions[app::MoreInfoCount] = {
    "Number of tracks",     "Composer",          "Band / Orchestra",    "Conductor",
    "Interpreted by..",     "Lyricist",          "Original Artist",     "Original Album",
    "Original File Name",   "Original Lyricist", "Original Release Year", "Copyright",
    "Publisher",            "Net Radio Station", "Net Radio Station Owner", "ISCR",
    "Languages",            "Commercial Info URL", "Copyright URL",     "Audio URL",
    "Artist URL",           "Audio Source URL",  "Net Radio Station URL", "Publisher URL",
    "Encoded by.."};

constexpr double RowHeight = 330;

} // namespace

frmMoreInfo::frmMoreInfo(int trackCount, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMoreInfo"));
    setWindowTitle(QStringLiteral("More Info MP3 ID3V2"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(app::TwipsRect(0, 0, 6300, 120 + app::MoreInfoCount * RowHeight + 600).size());
    app::CentreWhenShown(this);
    for (int i = 0; i < app::MoreInfoCount; ++i) {
        const double top = 120 + i * RowHeight;
        auto* label = new QLabel(QLatin1String(Captions[i]), this);
        label->setObjectName(QStringLiteral("Label(%1)").arg(i));
        SetTwips(label, 120, top + 30, 2100, 255);
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtMoreInfo(%1)").arg(i));
        if (i == 0) {
            box->setAlignment(Qt::AlignCenter);
            SetTwips(box, 2280, top, 900, 300);
        } else {
            SetTwips(box, 2280, top, 3900, 300);
        }
        txtMoreInfo.insert(i, box);
    }
    txtMoreInfo[0]->setText(QString::number(trackCount));
    // With 25 rows this is 120 + 25 * 330 + 120 = 8490; the buttons, 375 high, then end at 8865,
    // inside the window's 8970.
    const double top = 120 + app::MoreInfoCount * RowHeight + 120;
    const auto button = [this, top](const char* name, const char* caption, int column) {
        auto* push = new QPushButton(QLatin1String(caption), this);
        push->setObjectName(QLatin1String(name));
        // Buttons in a dialog are auto-default otherwise, and Enter in a text box would press one
        // of them.
        push->setAutoDefault(false);
        SetTwips(push, 120 + column * 1020, top, 960, 375);
        return push;
    };
    cmdDone = button("cmdDone", "Done", 0);
    SSCommand1 = button("SSCommand1", "Cancel", 1);
    cmdCopy = button("cmdCopy", "Copy", 2);
    cmdPaste = button("cmdPaste", "Paste", 3);
    cmdRecover = button("cmdRecover", "Recover Last", 4);
    SSCommand4 = button("SSCommand4", "Clear", 5);
    connect(cmdDone, &QPushButton::clicked, this, &frmMoreInfo::cmdDone_Click);
    connect(SSCommand1, &QPushButton::clicked, this, &frmMoreInfo::SSCommand1_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmMoreInfo::cmdCopy_Click);
    connect(cmdPaste, &QPushButton::clicked, this, &frmMoreInfo::cmdPaste_Click);
    connect(cmdRecover, &QPushButton::clicked, this, &frmMoreInfo::cmdRecover_Click);
    connect(SSCommand4, &QPushButton::clicked, this, &frmMoreInfo::SSCommand4_Click);
}

void frmMoreInfo::cmdDone_Click()
{
    // The search starts at box 1 because the constructor fills box 0. If box 0 alone holds text,
    // MoreInfoFields takes the set but MoreInfoSaved keeps the earlier one for Recover Last.
    bool any = false;
    for (int i = 1; i < app::MoreInfoCount; ++i)
        any = any || !txtMoreInfo[i]->text().isEmpty();
    for (int i = 0; i < app::MoreInfoCount; ++i) {
        if (any)
            app::MoreInfoSaved[size_t(i)] = txtMoreInfo[i]->text();
        app::MoreInfoFields[size_t(i)] = txtMoreInfo[i]->text();
    }
    accept();
}

void frmMoreInfo::SSCommand1_Click()
{
    // Cancel also drops a set confirmed at an earlier opening, since all the shared fields are
    // emptied.
    app::MoreInfoFields.fill(QString());
    reject();
}

void frmMoreInfo::cmdCopy_Click()
{
    for (int i = 0; i < app::MoreInfoCount; ++i)
        app::MoreInfoCopied[size_t(i)] = txtMoreInfo[i]->text();
}

void frmMoreInfo::cmdPaste_Click()
{
    for (int i = 0; i < app::MoreInfoCount; ++i)
        txtMoreInfo[i]->setText(app::MoreInfoCopied[size_t(i)]);
}

void frmMoreInfo::cmdRecover_Click()
{
    // Box 0 is left out, so the count of the present disc stays when the saved texts come from
    // another one.
    for (int i = 1; i < app::MoreInfoCount; ++i)
        txtMoreInfo[i]->setText(app::MoreInfoSaved[size_t(i)]);
}

void frmMoreInfo::SSCommand4_Click()
{
    // This empties the boxes alone; the shared arrays keep their texts until another button writes
    // to them.
    for (QLineEdit* box : txtMoreInfo)
        box->setText(QString());
}

} // namespace cdwin
