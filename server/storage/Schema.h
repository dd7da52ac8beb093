#pragma once
#include "server/storage/Database.h"

namespace zarvik::server {

// The store's tables, versioned: each migration runs once, in order, in one transaction with its
// version's row, so a server started on an older database brings it up to date before it answers,
// and two servers starting at once migrate it once.
class Schema {
public:
    static int LatestVersion();
    // Brings the database to the latest version; returns the version it found.
    static int Migrate(Database& db);
    // The version the database is at (0: empty).
    static int Version(Database& db);
};

}  // namespace zarvik::server
