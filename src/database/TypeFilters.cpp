/*
 * Turns the type flags into the SQL condition and the file pattern, and keeps them in a small
 * settings file. The flags are indexed like app::FileTypeNames, and a type takes part only when
 * its flag is exactly 1.
 */
#include "database/TypeFilters.h"

#include "app/AppFolder.h"
#include "app/SettingsFile.h"

#include <QStringList>

namespace database {

namespace {

constexpr int AiffBox = 20;

} // namespace

QString TypeText(int index)
{
    // This box is captioned differently from the type it stands for in the condition and pattern.
    if (index == AiffBox)
        return QStringLiteral("AIF");
    return index >= 0 && index < app::FileTypeCount ? QLatin1String(app::FileTypeNames[index]) : QString();
}

QString TypeCondition(const TypeFlags& flags)
{
    QStringList terms;
    for (int i = 0; i < app::FileTypeCount; ++i) {
        if (flags[i] == 1)
            terms << QStringLiteral("\"Type\" = '%1' COLLATE NOCASE").arg(TypeText(i));
    }
    // Without a term the WHERE clause would be empty and the statement invalid.
    if (terms.isEmpty())
        terms << QStringLiteral("\"Type\" = 'XXX' COLLATE NOCASE");
    // The terms come back without parentheses, so a caller that adds an AND must wrap them.
    return terms.join(QStringLiteral(" OR "));
}

QString TypeFilePattern(const TypeFlags& flags)
{
    QStringList pieces;
    for (int i = 0; i < app::FileTypeCount; ++i) {
        if (flags[i] == 1)
            pieces << QStringLiteral("*.") + TypeText(i);
    }
    return pieces.join(QLatin1Char(';'));
}

QString GenerNum(int position)
{
    static const QStringList captions = {QStringLiteral("Song Title"), QStringLiteral("Artist"),
                                         QStringLiteral("Album"),      QStringLiteral("Comment"),
                                         QStringLiteral("Genre"),      QStringLiteral("Year"),
                                         QStringLiteral("Tempo")};
    // Position 2 reads caption 0 and position 8 caption 6.
    return position >= 2 && position <= 8 ? captions.at(position - 2) : QString();
}

QString DataFiltFile() { return app::ProgramFile(QStringLiteral("DataFilt.flt")); }

TypeFlags LoadDataFilt(const QString& path)
{
    TypeFlags flags;
    flags.fill(1);
    app::SettingsReader reader(path);
    for (int& flag : flags) {
        // Starts at 1 for each line, so a line that yields no valid number counts as on.
        int value = 1;
        reader.readInt(value, 0, 1);
        flag = value;
    }
    return flags;
}

bool SaveDataFilt(const QString& path, const TypeFlags& flags)
{
    app::SettingsWriter writer(path);
    for (int flag : flags)
        writer.writeNumber(flag);
    return writer.commit().ok();
}

} // namespace database
