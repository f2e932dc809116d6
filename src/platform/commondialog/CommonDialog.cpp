#include "commondialog/CommonDialog.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QStringList>
#include <QWidget>

namespace commondialog {

namespace {

// One filter as Qt reads it: the shown text, then the patterns blank-separated in one bracket at the end.
// The patterns come from the pattern part, as the system dialog takes them; a bracket the text carries
// itself (often with ";" or "," between its patterns, or an extra ")") is only for show and goes.
QString nameFilter(QString text, const QString& patterns)
{
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(')'))) {
        while (text.endsWith(QLatin1Char(')')))
            text.chop(1);
        const qsizetype open = text.lastIndexOf(QLatin1Char('('));
        if (open >= 0)
            text = text.left(open).trimmed();
    }
    QStringList list;
    for (const QString& pattern : patterns.split(QLatin1Char(';'))) {
        if (!pattern.trimmed().isEmpty())
            list << pattern.trimmed();
    }
    const QString joined = list.join(QLatin1Char(' '));
    return (text.isEmpty() ? joined : text) + QStringLiteral(" (") + joined + QLatin1Char(')');
}

} // namespace

QStringList CommonDialog::NameFilters() const
{
    const QStringList parts = Filter.split(QLatin1Char('|'));
    if (parts.size() == 1 && !Filter.trimmed().isEmpty())
        return {nameFilter(Filter, Filter)}; // a bare pattern is its own text
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (!parts.at(i + 1).trimmed().isEmpty())
            filters << nameFilter(parts.at(i), parts.at(i + 1));
    }
    return filters;
}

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
    const QStringList filters = NameFilters();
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
