#pragma once
// Benches that start the whole player answer the modal boxes of a first start (update question, music
// folder, tips) from a timer, as Cancel would.

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace benchtools {

inline void AnswerStartUpBoxes()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(1);
        else
            modal->close();
    }
}

} // namespace benchtools
