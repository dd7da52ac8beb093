/*
 * Carries out the moderation options from the command line one after another in a fixed order and
 * prints a line for each. A command that finds nothing sets the status to 1 but does not stop the
 * ones after it.
 */
#include "server/Moderation.h"

#include <iostream>

namespace zarvik::server {

int Moderation::Run(const ServerOptions& o, Store& store) {
    int status = 0;
    // Each command on its id: whether it found it, and what it then did.
    auto act = [&](const std::optional<std::string>& id, const char* kind, const char* done,
                   bool (Store::*command)(const std::string&)) {
        if (!id) return;
        if ((store.*command)(*id)) {
            std::cout << "zarvik-server: " << kind << " " << *id << " " << done << "\n";
        } else {
            std::cerr << "zarvik-server: there is no " << kind << " " << *id << "\n";
            status = 1;
        }
    };
    act(o.hideRun, "run", "is hidden", &Store::HideRun);
    act(o.banPlayer, "player", "is banned and off every board", &Store::BanPlayer);
    if (o.reverifyBoard) {
        // The board is looked up first because a count of 0 could not tell an unknown board from
        // one without runs.
        if (!store.FindBoard(*o.reverifyBoard)) {
            std::cerr << "zarvik-server: there is no board " << *o.reverifyBoard << "\n";
            status = 1;
        } else {
            int64_t n = store.ReverifyBoard(*o.reverifyBoard);
            std::cout << "zarvik-server: " << n << " runs of " << *o.reverifyBoard
                      << " are pending again; the verifiers take them\n";
        }
    }
    return status;
}

}  // namespace zarvik::server
