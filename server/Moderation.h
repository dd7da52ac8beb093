#pragma once
#include "server/ServerOptions.h"
#include "server/storage/Store.h"

namespace zarvik::server {

// The moderator's commands, from the command line only (never over HTTP): hide a run, ban a
// player, verify a board's runs again. Each prints what it did; the status is 0 when it did it,
// 1 when the run, player or board is unknown.
class Moderation {
public:
    static bool Wanted(const ServerOptions& o) { return o.hideRun || o.banPlayer || o.reverifyBoard; }
    static int Run(const ServerOptions& o, Store& store);
};

}  // namespace zarvik::server
