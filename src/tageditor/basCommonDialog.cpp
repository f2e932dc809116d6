/*
 * Wraps the common dialog for one open-file question: it fills in the filter, title and folder,
 * lets Answer reply if set, and returns the dialog's file name.
 */
#include "tageditor/basCommonDialog.h"

#include "commondialog/CommonDialog.h"

namespace basCommonDialog {

std::function<void(commondialog::CommonDialog& dialog)> Answer;

QString ShowOpen(QWidget* owner, const QString& filter, const QString& title, const QString& initialFolder)
{
    commondialog::CommonDialog dialog(owner);
    // "Pictures|*.png|" becomes "Pictures|*.png"; one trailing bar is removed.
    dialog.Filter = filter.endsWith(QLatin1Char('|')) ? filter.chopped(1) : filter;
    dialog.DialogTitle = title;
    dialog.InitDir = initialFolder;
    dialog.FilterIndex = 1;
    if (Answer)
        dialog.Answer = [](commondialog::CommonDialog& d, bool) { Answer(d); };
    dialog.ShowOpen();
    return dialog.FileName;
}

} // namespace basCommonDialog
