/*
 * Reads both limits from the settings afresh on each call; the fallbacks come from a default-made
 * RequestLimits, so the default numbers stand in the header alone.
 */
#include "app/NetworkLimits.h"

#include "app/Settings.h"

namespace app {

namespace {

int Seconds(const char* key, int fallback)
{
    bool ok = false;
    const int value = Settings().value(QLatin1String(key)).toString().trimmed().toInt(&ok);
    return ok && value >= 1 && value <= 3600 ? value : fallback;
}

} // namespace

RequestLimits NetworkRequestLimits()
{
    const RequestLimits defaults;
    return {Seconds("Network/ConnectTimeout", defaults.connectSeconds),
            Seconds("Network/Deadline", defaults.deadlineSeconds)};
}

} // namespace app
