#pragma once

#include "ui/redirect_resolving.h"

#include <memory>

namespace shareseek {

class WindowInbox;

// Each resolution on a thread of its own, all through one resolver (one request at a time,
// paced, answers kept for the run). An answer reaches the window's thread through an inbox
// (window_inbox.h); once this object is gone, answers are dropped.
class QtRedirectResolving : public RedirectResolving {
public:
    explicit QtRedirectResolving(std::shared_ptr<RedirectResolver> resolver);
    ~QtRedirectResolving() override;
    void resolve(const std::string& address, std::function<void(const Resolution&)> done) override;

private:
    std::shared_ptr<RedirectResolver> resolver_;
    std::shared_ptr<WindowInbox> inbox_;
};

} // namespace shareseek
