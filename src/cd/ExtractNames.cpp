/*
 * Builds track file names from five switches and reads numbers and genres out of text.
 * CddbFileName and FileNameSample go through the parts in the same order, so the sample mirrors
 * the real name.
 */
#include "cd/ExtractNames.h"

#include "app/CdText.h"

namespace cdwin {

namespace {

QString Short(const QString& text)
{
    return app::FilterBadChars(text, app::FilterForm::Short);
}

} // namespace

int LeadingTrackNumber(const QString& B)
{
    const QString digits = B.left(2);
    // "7 Intro" gives 0, because its second character is a space.
    if (digits.size() < 2 || !digits.at(0).isDigit() || !digits.at(1).isDigit())
        return 0;
    return digits.toInt();
}

QString CddbFileName(const QString& entry, const QString& B, const QString& album, const QString& artist,
                     const NameParts& parts)
{
    // Part 0 replaces the entry, the other parts append to it. mid(3) below skips the two digits
    // and their space.
    QString name = entry;
    if (parts[0] == 1)
        name = B.left(2) + QLatin1Char(' ');
    if (parts[1] == 1)
        name += Short(B.mid(3));
    if (parts[2] == 1)
        name += QLatin1Char('-') + Short(album);
    if (parts[3] == 1)
        name += QLatin1Char('-') + Short(artist);
    if (parts[4] == 1)
        name += QLatin1Char(' ') + B.left(2);
    return name;
}

QString FileNameSample(const NameParts& parts)
{
    QString sample;
    if (parts[0] == 1)
        sample += QStringLiteral("01 ");
    if (parts[1] == 1)
        sample += QStringLiteral("Track");
    if (parts[2] == 1)
        sample += QStringLiteral("-Album");
    if (parts[3] == 1)
        sample += QStringLiteral("-Artist");
    if (parts[4] == 1)
        sample += QStringLiteral(" 01");
    return sample;
}

int GetListNumber(const QStringList& names, const QString& text)
{
    // An empty name would match any text, so it is skipped. The earlier entry wins, even when a
    // later one fits better.
    for (qsizetype i = 0; i < names.size(); ++i)
        if (!names.at(i).isEmpty() && text.contains(names.at(i), Qt::CaseInsensitive))
            return int(i);
    return -1;
}

} // namespace cdwin
