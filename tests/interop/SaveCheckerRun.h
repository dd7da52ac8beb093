#pragma once

// Runs the BinaryFormatter save checker (SaveChecker.exe) under mono and collects what it prints.

#include <cstdio>
#include <string>

namespace zarvik::testing {

struct CheckerRun {
    int status = -1;  // as pclose reports it; 0 when the checker succeeded
    std::string output;
};

// `arguments` are paths of the test's own scratch directory, so no quoting is needed.
inline CheckerRun RunSaveChecker(const std::string& mono, const std::string& checker,
                                 const std::string& arguments) {
    const std::string command = mono + " " + checker + " " + arguments + " 2>&1";
    CheckerRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    run.status = pclose(pipe);
    return run;
}

}  // namespace zarvik::testing
