#pragma once
// What a user sees in an Open dialog: the files Qt's own file dialog lists in a folder with given name
// filters, the filter at `index` chosen. Sorted by name. For folders that hold files the filter takes.

#include <QFileDialog>
#include <QFileSystemModel>
#include <QTest>
#include <QStringList>

namespace fixtures {

inline QStringList FilesListedBy(const QStringList& nameFilters, int index, const QString& folder)
{
    QFileDialog dialog(nullptr, QString(), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(nameFilters);
    dialog.selectNameFilter(nameFilters.value(index));
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!model)
        return {};
    // the model reads the folder on a worker and adds what it found from the event loop
    const QModelIndex root = model->index(folder);
    if (model->canFetchMore(root))
        model->fetchMore(root);
    (void)QTest::qWaitFor([&] { return model->rowCount(root) > 0; }, 5000); // an empty folder lists nothing
    QTest::qWait(200); // the last files of the folder
    QStringList names;
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex item = model->index(row, 0, root);
        // a file the filter does not take is either left out or greyed, as the platform prefers
        if (!model->isDir(item) && (model->flags(item) & Qt::ItemIsEnabled))
            names << model->fileName(item);
    }
    names.sort();
    return names;
}

} // namespace fixtures
