#pragma once
// The open-file dialog of the tag editor's picture loading. GUI thread.

#include <QString>

#include <functional>

class QWidget;

namespace commondialog {
class CommonDialog;
}

namespace basCommonDialog {

// The chosen file, or "" when the user cancelled. The filter is "description|pattern;pattern|..." with
// or without the last "|".
QString ShowOpen(QWidget* owner, const QString& filter, const QString& title, const QString& initialFolder = QString());

// Stands in for the user when set (tests): answers the dialog as CommonDialog::Answer does.
extern std::function<void(commondialog::CommonDialog& dialog)> Answer;

} // namespace basCommonDialog
