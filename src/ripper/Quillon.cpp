/*
 * Keeps three texts in process-wide variables: each getter returns a copy of the value set last,
 * or an empty string before the first set.
 */
#include "ripper/Quillon.h"

namespace quillon {

namespace {
QString g_discImage;
QString g_aboutAddress;
QString g_apeLibrary;
} // namespace

void SetDiscImage(const QString& cuePath)
{
    g_discImage = cuePath;
}

QString DiscImage()
{
    return g_discImage;
}

void SetAboutAddress(const QString& address)
{
    g_aboutAddress = address;
}

QString AboutAddress()
{
    return g_aboutAddress;
}

void SetAPELibrary(const QString& path)
{
    g_apeLibrary = path;
}

QString APELibrary()
{
    return g_apeLibrary;
}

} // namespace quillon
