#pragma once

#include "ui/redirect_resolving.h"

#include <memory>

namespace shareseek {

class ResolvedInbox;

// Each resolution on a thread of its own, all through one resolver (one request at a time,
// paced, answers kept for the run). An answer is handed to the window's thread through an
// inbox under our own mutex, and the window's thread is only woken by a slot's name, so that
// nothing of ours crosses through Qt's queue; once this object is gone, answers are dropped.
class QtRedirectResolving : public RedirectResolving {
public:
    explicit QtRedirectResolving(std::shared_ptr<RedirectResolver> resolver);
    ~QtRedirectResolving() override;
    void resolve(const std::string& address, std::function<void(const Resolution&)> done) override;

private:
    std::shared_ptr<RedirectResolver> resolver_;
    std::shared_ptr<ResolvedInbox> inbox_;
};

} // namespace shareseek
