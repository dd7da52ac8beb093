#include "server/Moderation.h"

#include <iostream>

namespace zarvik::server {

int Moderation::Run(const ServerOptions& o, Store& store) {
    int status = 0;
    if (o.hideRun) {
        if (store.HideRun(*o.hideRun)) {
            std::cout << "zarvik-server: run " << *o.hideRun << " is hidden\n";
        } else {
            std::cerr << "zarvik-server: there is no run " << *o.hideRun << "\n";
            status = 1;
        }
    }
    if (o.banPlayer) {
        if (store.BanPlayer(*o.banPlayer)) {
            std::cout << "zarvik-server: player " << *o.banPlayer << " is banned and off every board\n";
        } else {
            std::cerr << "zarvik-server: there is no player " << *o.banPlayer << "\n";
            status = 1;
        }
    }
    if (o.reverifyBoard) {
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
