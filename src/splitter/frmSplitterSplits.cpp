// The splitter's Stored Splits panel and its commands: Store, Delete, Back, Forward, Show, and the
// writing back of the panel's tag fields.

#include "splitter/frmSplitter.h"

#include "app/RuntimeText.h"
#include "app/Twips.h"
#include "recorder/ActiveSoundRecorder.h"
#include "splitter/SplitterState.h"
#include "splitter/frmExportFile.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace splitter {

using app::SetTwips;

namespace {

// cmdStore_Click compares label texts with this one character by character, so it has to match the
// zero that the selection labels show.
const QString ZeroTime = QStringLiteral("00:00:00.000");

// Positions and widths are in twips. The parent widget owns the label, so callers may ignore the
// returned pointer.
QLabel* PanelCaption(QWidget* parent, const QString& text, double left, double top, double width)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: rgb(220, 228, 240);"));
    SetTwips(label, left, top, width, 225);
    FitFont(label, text);
    return label;
}

QLabel* StoredTime(QWidget* parent, const char* name, double left, double top)
{
    auto* label = new QLabel(ZeroTime, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background: white; color: black; border: 1px solid rgb(40, 40, 40);"));
    SetTwips(label, left, top, 1035, 255);
    FitFont(label, ZeroTime);
    return label;
}

QLineEdit* TagField(QWidget* parent, const char* name, double left, double top, double width)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    SetTwips(edit, left, top, width, 285);
    return edit;
}

// Clamps the index, so a wrong number reaches an end slot and not memory outside the array: -1
// gives slot 0, and 250 gives slot MaxStoredSplits. The array therefore needs MaxStoredSplits + 1
// entries. Slot 0 stands for no split; stored ones start at 1.
QString& At(SplitTexts& texts, int n)
{
    return texts[static_cast<size_t>(std::clamp(n, 0, MaxStoredSplits))];
}

} // namespace

// SSPanel1 and SSPanel2 must exist before this runs, and InitGenre, which dereferences cboGenre,
// may only run after it.
void frmSplitter::buildStoredSplits()
{
    QWidget* p = SSPanel1;
    cmdBack = new SplitterImage(p, QStringLiteral("cmdBack"), Picture::BackUp);
    SetTwips(cmdBack, 1650, 405, 375, 315);
    cmdBack->setToolTip(QStringLiteral(" Back "));
    PanelCaption(p, QStringLiteral("Split No"), 2100, 405, 700);
    // This label is also the record of which split is shown: ShownSplit reads the number back from
    // its text.
    SplitNumber = new QLabel(p);
    SplitNumber->setObjectName(QStringLiteral("SplitNumber"));
    SplitNumber->setAlignment(Qt::AlignCenter);
    SplitNumber->setStyleSheet(QStringLiteral("background: white; color: black; border: 1px solid rgb(40, 40, 40);"));
    SetTwips(SplitNumber, 2100, 630, 700, 255);
    cmdForward = new SplitterImage(p, QStringLiteral("cmdForward"), Picture::ForwardUp);
    SetTwips(cmdForward, 2880, 405, 375, 315);
    cmdForward->setToolTip(QStringLiteral(" Foward "));
    btnShow = new SplitterImage(p, QStringLiteral("btnShow"), Picture::ShowUp);
    SetTwips(btnShow, 3420, 405, 855, 360);
    btnDelete = new SplitterImage(p, QStringLiteral("btnDelete"), Picture::DeleteUp);
    SetTwips(btnDelete, 4380, 405, 855, 360);

    PanelCaption(p, QStringLiteral("Title"), 135, 945, 2400);
    txtSTitle = TagField(p, "txtSTitle", 135, 1170, 2400);
    PanelCaption(p, QStringLiteral("Track No"), 2640, 945, 700);
    txtSTrack = TagField(p, "txtSTrack", 2640, 1170, 700);
    txtSTrack->setAlignment(Qt::AlignCenter);
    PanelCaption(p, QStringLiteral("Genre"), 3435, 945, 1800);
    cboGenre = new QComboBox(p);
    cboGenre->setObjectName(QStringLiteral("cboGenre(1)"));
    SetTwips(cboGenre, 3435, 1170, 1800, 285);
    PanelCaption(p, QStringLiteral("Album"), 135, 1485, 2500);
    txtSAlbum = TagField(p, "txtSAlbum", 135, 1710, 2500);
    PanelCaption(p, QStringLiteral("Artist"), 2730, 1485, 2500);
    txtSArtist = TagField(p, "txtSArtist", 2730, 1710, 2500);

    PanelCaption(p, QStringLiteral("Start"), 135, 2100, 1035);
    lblStoredStart = StoredTime(p, "lblStoredStart", 135, 2325);
    PanelCaption(p, QStringLiteral("End"), 1575, 2100, 1035);
    lblStoredEnd = StoredTime(p, "lblStoredEnd", 1575, 2325);
    PanelCaption(p, QStringLiteral("Duration"), 3015, 2100, 1035);
    lblStoredDuration = StoredTime(p, "lblStoredDuration", 3015, 2325);

    cmdStore = new SplitterImage(SSPanel2, QStringLiteral("cmdStore"), Picture::StoreUp);
    SetTwips(cmdStore, 3000, 1260, 1500, 360);

    // The table copies the button pointers, so all five buttons have to be created above it.
    const struct {
        SplitterImage* button;
        Picture down;
        Picture up;
        void (frmSplitter::*command)();
    } buttons[] = {
        {cmdStore, Picture::StoreDown, Picture::StoreUp, &frmSplitter::cmdStore_Click},
        {btnDelete, Picture::DeleteDown, Picture::DeleteUp, &frmSplitter::btnDelete_Click},
        {btnShow, Picture::ShowDown, Picture::ShowUp, &frmSplitter::btnShow_Click},
        {cmdBack, Picture::BackDown, Picture::BackUp, &frmSplitter::cmdBack_Click},
        {cmdForward, Picture::ForwardDown, Picture::ForwardUp, &frmSplitter::cmdForward_Click},
    };
    for (const auto& b : buttons) {
        SplitterImage* button = b.button;
        // Button and picture are captured by value because the table is a local that is gone when
        // the signals arrive.
        connect(button, &SplitterImage::MouseDown, this, [button, down = b.down](int) { button->setPicture(down); });
        connect(button, &SplitterImage::MouseUp, this, [button, up = b.up] { button->setPicture(up); });
        connect(button, &SplitterImage::Click, this, b.command);
    }
}

void frmSplitter::InitGenre()
{
    // The qualified name is needed: inside the class a plain InitGenre finds this member, which
    // hides the free function.
    splitter::InitGenre(*cboGenre);
}

int frmSplitter::ShownSplit() const
{
    // Limiting the value before the cast keeps the conversion to int defined for any large number;
    // 40000 becomes 32767. Callers still have to handle numbers that are no stored split.
    return static_cast<int>(std::clamp(app::Val(SplitNumber->text()), -32768.0, 32767.0));
}

// Replaces the panel's fields without saving them, so a caller that leaves a split the user may
// have edited has to call StoreID first, as Back, Forward and Store do.
void frmSplitter::UpdateStoredInfo(int n)
{
    n = std::clamp(n, 0, MaxStoredSplits);
    lblStoredStart->setText(At(SplitStartTexts, n));
    lblStoredEnd->setText(At(SplitEndTexts, n));
    lblStoredDuration->setText(At(SplitDurationTexts, n));
    txtSTitle->setText(At(SplitTitles, n));
    txtSArtist->setText(At(SplitArtists, n));
    txtSTrack->setText(At(SplitTracks, n));
    txtSAlbum->setText(At(SplitAlbums, n));
    // setEditText changes only an editable combo box, so cboGenre has to be editable before a
    // split is shown.
    cboGenre->setEditText(At(SplitGenres, n));
    SplitNumber->setText(QString::number(n));
}

void frmSplitter::ShowSplitInfo(int n)
{
    UpdateStoredInfo(n);
}

void frmSplitter::StoreID(int n)
{
    // The check comes before At, whose clamping would otherwise send a wrong number to an end slot
    // and overwrite the tags there. 0 is accepted, so text typed while no split is shown goes to
    // slot 0.
    if (n < 0 || n > MaxStoredSplits)
        return;
    At(SplitTitles, n) = txtSTitle->text();
    At(SplitArtists, n) = txtSArtist->text();
    At(SplitTracks, n) = txtSTrack->text();
    At(SplitAlbums, n) = txtSAlbum->text();
    At(SplitGenres, n) = cboGenre->currentText();
}

void frmSplitter::cmdStore_Click()
{
    const QString start = LabelSelectionBegin->text();
    const QString end = LabelSelectionEnd->text();
    // Both must be zero to be refused: a split from the sound's beginning has a zero start and a
    // later end, and is valid.
    if (start == ZeroTime && end == ZeroTime) {
        message(QStringLiteral("No value in split start or split end selection"));
        return;
    }
    if (SplitIsStored(start, end)) {
        message(QStringLiteral("Split already stored"));
        return;
    }
    if (StoredSplitCount >= MaxStoredSplits) {
        // The store has room for 100 splits; a 101st would land past its end.
        message(QStringLiteral("No room for another split: %1 splits are stored").arg(MaxStoredSplits));
        return;
    }
    // Saves edits to the split on display before the new one takes over the panel. With four
    // stored and split 2 shown, the fields go to split 2 and the new split becomes 5.
    StoreID(ShownSplit());
    const int n = ++StoredSplitCount;
    // The same field texts also go to the new split, so album, artist and genre carry over from
    // the one before it.
    StoreID(n);
    At(SplitStartTexts, n) = start;
    At(SplitEndTexts, n) = end;
    At(SplitDurationTexts, n) = LabelSelectionDuration->text();
    lblStoredStart->setText(start);
    lblStoredEnd->setText(end);
    lblStoredDuration->setText(LabelSelectionDuration->text());
    // Title and track are set after StoreID, which would overwrite them with the previous split's
    // texts; split 5 gets track "5". UpdateStoredInfo then brings them into the fields.
    At(SplitTitles, n) = DefaultSplitTitle(SoundBaseName, n);
    At(SplitTracks, n) = QString::number(n);
    UpdateStoredInfo(n);
}

void frmSplitter::btnDelete_Click()
{
    // Only a split that is shown is deleted: with the number at 0 nothing is.
    const int k = ShownSplit();
    // On failure the panel stays as it is. On success StoreID is not called, because the fields
    // still hold the deleted split's tags. The number before it is shown next, so deleting split 1
    // leads to slot 0.
    if (!DeleteStoredSplit(k))
        return;
    SplitNumber->setText(QString::number(k - 1));
    UpdateStoredInfo(k - 1);
}

void frmSplitter::cmdBack_Click()
{
    if (StoredSplitCount == 0)
        return;
    int n = ShownSplit();
    StoreID(n);
    // Stops at 1, and the next line limits the number to the stored count. From 3 it goes to 2,
    // from 1 it stays, and from 0 it goes to 1.
    n = std::max(1, n - 1);
    UpdateStoredInfo(std::min(n, StoredSplitCount));
}

void frmSplitter::cmdForward_Click()
{
    if (StoredSplitCount == 0)
        return;
    int n = ShownSplit();
    StoreID(n);
    // At the last split the number stays, so there is no wrap to the first. From 0 with three
    // stored it goes to 1.
    if (n < StoredSplitCount)
        ++n;
    UpdateStoredInfo(std::max(1, n));
}

void frmSplitter::btnShow_Click()
{
    // The range comes from the time labels, so it is the split on display that gets selected.
    // SelStartMs and SelEndMs are left alone.
    ActiveSoundRecorder1->Waveform.SetSelection(1, ToMillisec(lblStoredStart->text()), ToMillisec(lblStoredEnd->text()));
}

} // namespace splitter
