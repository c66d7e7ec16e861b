/*
 * Builds the argument lists the command-line tests pass to the program and splits its output into
 * lines. None of these functions runs the program.
 */
#include "cli_arguments.h"

#include <sstream>

namespace shareseek::testing {

std::vector<std::string> searchOf(const fake::FakeSearchEngine& engine,
                                  std::vector<std::string> more, const std::string& format) {
    std::vector<std::string> arguments{"--engine-host", engine.host(), "-q", "-f", format};
    arguments.insert(arguments.end(), more.begin(), more.end());
    // The keyword goes last, after every option.
    arguments.push_back("电影");
    return arguments;
}

std::vector<std::string> checkOriginsOf(const fake::FakeShareServices& services) {
    std::vector<std::string> arguments;
    // Each service adds one "name=origin" pair.
    for (const auto& [kind, origin] : services.origins())
        arguments.insert(arguments.end(),
                         {"--check-origin", std::string(shareService(kind).name) + "=" + origin});
    return arguments;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // getline splits on '\n' only, so a final newline adds no empty line and a '\r' stays in its
    // line.
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

} // namespace shareseek::testing
