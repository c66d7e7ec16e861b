#pragma once

#include "checks/details_json.h"
#include "checks/verdict.h"

#include <ostream>

// Verdicts and details as a failing test prints them: readable, not as bytes.
namespace shareseek {

inline void PrintTo(const ShareDetails& details, std::ostream* os) {
    *os << detailsJson(details);
}

inline void PrintTo(const CheckVerdict& verdict, std::ostream* os) {
    static constexpr const char* names[] = {"alive", "dead", "needsCode", "unknown"};
    *os << names[static_cast<int>(verdict.verdict)] << " \"" << verdict.reason << "\" "
        << detailsJson(verdict.details);
}

} // namespace shareseek
