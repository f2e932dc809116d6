#pragma once
// How long a request to an outside server (lookup, album art, CD database cover, update check) may take:
// its connect, host-name lookup included, and the whole exchange up to the reply's last byte, so that a
// silent server or one that drips its reply never keeps a window waiting. Settings "Network/ConnectTimeout"
// and "Network/Deadline" of Korvane.ini, in seconds, read at each request; a missing value, or one that is
// not a number from 1 to 3600, keeps its default. GUI thread (app::Settings()).

namespace app {

struct RequestLimits {
    int connectSeconds = 15;
    int deadlineSeconds = 120;
};

RequestLimits NetworkRequestLimits();

} // namespace app
