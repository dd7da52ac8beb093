#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace zarvik {

// A data file read line by line (the preferences, the games service's records) where some lines
// did not read: each costs only itself. The reasons go to `warnings` for the debug log (one a
// line, up to a point: a file of garbage is not worth a thousand), and the file as it was is kept
// beside the store's own as `<file>.bad` (or `.bad.N`), under a second name where the file system
// has them. Returns whether it was kept: the caller then writes its own at once with every line
// that read, so a launch that changes nothing does not find the damage again.
// `what` names the file ("Preference file"), `kept` what is kept of it ("5 keys").
bool KeepDamagedLines(const std::filesystem::path& file, const std::string& what,
                      const std::vector<std::string>& problems, const std::string& kept,
                      std::vector<std::string>& warnings);

}  // namespace zarvik
