#pragma once

#include "shares/redirect_resolver.h"

#include <functional>
#include <string>

// Resolving a row's engine redirect address for the window, when the user needs the share
// behind it: the request runs away from the window's thread (it may wait for the pace), and
// its answer comes back on the window's thread.
namespace shareseek {

class RedirectResolving {
public:
    virtual ~RedirectResolving() = default;
    // Resolves `address` (UTF-8) and calls `done` with the answer on the window's thread;
    // never, when the window is gone first.
    virtual void resolve(const std::string& address,
                         std::function<void(const Resolution&)> done) = 0;
};

} // namespace shareseek
