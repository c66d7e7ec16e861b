#pragma once

#include "checks/share_checkers.h"

#include <functional>
#include <map>
#include <string>

namespace shareseek {

class Shell;

struct ProgramOptions {
    std::string searchHost;
    std::string forumHost;
    // Where each share service is asked, when not at its own host (the demo's own services).
    CheckOrigins checkOrigins;
    // Where other engines are asked, when not at their own hosts (the demo's own engines).
    std::map<std::string, std::string> engineHosts;
    // Where channels' preview pages are asked (the demo's own); empty: under their own names.
    std::string channelHost;
    // Called once the window is shown, for tools that drive the program.
    std::function<void(Shell&)> onShown;
    // Say on standard error every argument that neither the program nor Qt takes.
    bool reportArguments = false;
};

// The whole program: the window, its startup sequence, the event loop. Returns the exit code.
int runProgram(int& argc, char** argv, const ProgramOptions& options);

// Ends the process at once, without running the destructors of static objects that search
// workers still blocked on the network might be using.
[[noreturn]] void endProcess(int exitCode);

} // namespace shareseek
