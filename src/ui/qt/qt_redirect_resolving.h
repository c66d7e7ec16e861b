#pragma once

#include "ui/redirect_resolving.h"

#include <memory>

namespace shareseek {

// Each resolution on a thread of its own, all through one resolver (one request at a time,
// paced, answers kept for the run); the answer is handed to the window's thread, where it is
// dropped when this object has gone meanwhile.
class QtRedirectResolving : public RedirectResolving {
public:
    explicit QtRedirectResolving(std::shared_ptr<RedirectResolver> resolver);
    ~QtRedirectResolving() override;
    void resolve(const std::string& address, std::function<void(const Resolution&)> done) override;

private:
    std::shared_ptr<RedirectResolver> resolver_;
    // Looked at on the window's thread only, where this object is made and destroyed.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace shareseek
