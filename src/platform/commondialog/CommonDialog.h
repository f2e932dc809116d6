#pragma once
// The file-dialog control of the windows: a file name, a start folder, a filter in the form
// "text|patterns|text|patterns" and the chosen filter's number (from 1), shown as an open or a save
// dialog; and the colour dialog. A property that a caller does not set keeps what it was given last. GUI thread.

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace commondialog {

class CommonDialog : public QObject {
    Q_OBJECT
public:
    explicit CommonDialog(QWidget* parent);

    QString FileName;    // in: the name shown at opening; out: the chosen file, "" after Cancel
    QString InitDir;     // the folder the dialog opens at
    QString Filter;      // "M3U PlayList (*.m3u)|*.m3u|PLS PlayList (*.pls)|*.pls"
    int FilterIndex = 0; // in: the filter shown first (0 or 1 the first); out: the chosen one, from 1
    QString DialogTitle; // the dialog's caption; empty: the system's own
    // The save dialog asks before an existing file is chosen; off for a caller that asks itself.
    bool OverwritePrompt = true;

    // in: the colour the colour dialog starts at (black when unset); out: the chosen one, or the starting
    // one after Cancel.
    QColor Color;

    // The filter as the dialog lists it: "text (*.a *.b)" per entry, in order.
    QStringList NameFilters() const;

    void ShowOpen();
    void ShowSave();
    void ShowColor();

    // Stand in for the system dialogs when set (tests): set FileName and FilterIndex, or Color, as a user
    // would.
    std::function<void(CommonDialog& dialog, bool save)> Answer;
    std::function<void(CommonDialog& dialog)> ColorAnswer;

private:
    void show(bool save);
};

} // namespace commondialog
