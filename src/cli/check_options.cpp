// The options of asking each row's share service, and of choosing rows by what it said.
#include "checks/share_details.h"
#include "cli/option_checks.h"
#include "cli/option_table.h"

namespace shareseek::cli {

using Error = std::optional<std::string>;
using CL = CommandLine;

// Each entry ties an option to its CommandLine member and to a function that carries it into
// Options; the row filters below also turn checking on, since they need the service's answer.
std::vector<OptionDescription> checkOptions() {
    return {
        {"--check", "",
         "ask each row's share service whether the share is still there: adds status (alive, "
         "dead, needs_code, unknown) and reason, and what the share holds where its service "
         "said (share_name, size in bytes, file_count; files in JSON)",
         &CL::check, nullptr},
        {"--alive-only", "", "only rows whose share is alive (checks them, as --check)",
         &CL::aliveOnly,
         [](CL& cl, Options& options) -> Error {
             options.checks.aliveOnly = cl.aliveOnly;
             // --check has no function of its own; this is the only shown place where cl.check
             // reaches options.checks.check.
             options.checks.check = cl.check || cl.aliveOnly;
             return std::nullopt;
         }},
        {"--recheck", "",
         "ask each share's service again even when a remembered verdict still holds (as "
         "--check)",
         &CL::recheck,
         [](CL& cl, Options& options) -> Error {
             options.checks.recheck = cl.recheck;
             options.checks.check = options.checks.check || cl.recheck;
             return std::nullopt;
         }},
        {"--check-gap", "MS",
         "milliseconds between two requests to one share service (default 300)", &CL::checkGap,
         [](CL& cl, Options& options) -> Error {
             // Zero is allowed and means no wait between two requests to one service.
             if (cl.checkGap < 0)
                 return "--check-gap must not be negative";
             options.checks.pace.gap = std::chrono::milliseconds(cl.checkGap);
             return std::nullopt;
         }},
        {"--check-origin", "KIND=ADDRESS",
         "ask a share service elsewhere: KIND=http://host:port (a test server); repeatable",
         &CL::checkOrigins, readCheckOrigins},
        {"--min-size", "SIZE",
         "only rows whose share holds at least SIZE (1G, 500M, 2048; binary units), as its "
         "service said (checks them, as --check); rows of no known size are left out",
         &CL::minSize,
         [](CL& cl, Options& options) -> Error {
             // Empty means no minimum was given: no filter, and checking is left as it was.
             if (cl.minSize.empty())
                 return std::nullopt;
             // Binary units: "1G" gives 1073741824 and "500M" gives 524288000.
             const std::optional<std::int64_t> bytes = parseSize(cl.minSize);
             if (!bytes)
                 return "not a size: " + cl.minSize + " (1G, 500M or 2048)";
             options.checks.minSize = *bytes;
             options.checks.check = true;
             return std::nullopt;
         }},
        {"--file-kind", "KIND",
         "only rows whose share holds a file of one of these kinds: video, document, archive, "
         "music, image, other (checks them, as --check); repeatable",
         &CL::fileKinds,
         [](CL& cl, Options& options) -> Error {
             // Each repeated --file-kind adds one kind. A name given twice is pushed twice. An
             // unknown name stops with an error, and kinds read before it are already pushed.
             for (const std::string& name : cl.fileKinds) {
                 const std::optional<FileKind> kind = fileKindNamed(name);
                 if (!kind)
                     return "unknown kind of file: " + name +
                            " (video, document, archive, music, image, other)";
                 options.checks.fileKinds.push_back(*kind);
                 options.checks.check = true;
             }
             // With no names given, the kinds stay empty and checking is left as it was.
             return std::nullopt;
         },
         false, true},
    };
}

} // namespace shareseek::cli
