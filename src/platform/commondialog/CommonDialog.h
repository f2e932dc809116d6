#pragma once
// The file-dialog control of the windows: a file name, a start folder, a filter in the form
// "text|patterns|text|patterns" and the chosen filter's number (from 1), shown as an open or a save
// dialog. A property that a caller does not set keeps what it was given last. GUI thread.

#include <QObject>
#include <QString>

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

    void ShowOpen();
    void ShowSave();

    // Stands in for the system dialog when set (tests): sets FileName and FilterIndex as a user would.
    std::function<void(CommonDialog& dialog, bool save)> Answer;

private:
    void show(bool save);
};

} // namespace commondialog
