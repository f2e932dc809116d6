#include "commondialog/CommonDialog.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QStringList>
#include <QWidget>

namespace commondialog {

namespace {

// "text|*.a;*.b|..." as the dialog's name filters "text (*.a *.b)"; a text that already names its
// patterns in brackets stays as it is.
QStringList nameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString text = parts.at(i).trimmed();
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << (text.endsWith(QLatin1Char(')')) ? text : text + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters;
}

} // namespace

CommonDialog::CommonDialog(QWidget* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("CommonDialog1"));
}

void CommonDialog::ShowOpen()
{
    show(false);
}

void CommonDialog::ShowSave()
{
    show(true);
}

void CommonDialog::ShowColor()
{
    if (!Color.isValid())
        Color = Qt::black;
    if (ColorAnswer) {
        ColorAnswer(*this);
        return;
    }
    const QColor chosen = QColorDialog::getColor(Color, qobject_cast<QWidget*>(parent()), DialogTitle);
    if (chosen.isValid())
        Color = chosen;
}

void CommonDialog::show(bool save)
{
    if (Answer) {
        Answer(*this, save);
        return;
    }
    const QStringList filters = nameFilters(Filter);
    QString chosenFilter = filters.value(std::max(0, FilterIndex - 1));
    auto* owner = qobject_cast<QWidget*>(parent());
    QString start = InitDir;
    if (!FileName.isEmpty())
        start = InitDir.isEmpty() ? FileName : InitDir + QLatin1Char('/') + FileName;
    const QString filterText = filters.join(QStringLiteral(";;"));
    const QFileDialog::Options options = OverwritePrompt ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
    const QString chosen = save ? QFileDialog::getSaveFileName(owner, DialogTitle, start, filterText, &chosenFilter,
                                                               options)
                                : QFileDialog::getOpenFileName(owner, DialogTitle, start, filterText, &chosenFilter);
    FileName = chosen;
    if (!chosen.isEmpty())
        FilterIndex = static_cast<int>(std::max<qsizetype>(0, filters.indexOf(chosenFilter))) + 1;
}

} // namespace commondialog
