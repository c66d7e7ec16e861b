#pragma once

#include "fake_engine/fake_share_request.h"
#include "fake_engine/fake_share_services.h"

#include <functional>
#include <string>

// Each fake service's request forms, each as the service is described to be asked (method,
// path, query or body fields, headers, the code where it takes one), and its answers to a
// share that is alive, gone or behind a code. A request of no form is refused: 404 for an
// unknown method or path, 400 for a missing field or header.
namespace shareseek::fake {

struct Routed {
    std::string refusal; // the whole answer when the request is of no form
    std::string id;      // the share asked about
    bool json = true;    // the service answers JSON (else a page)
    // The answer when the share is in one of the settled states, holding `content` when alive.
    std::function<std::string(ShareState, const FakeShareContent& content)> settled;
};

Routed routeShareRequest(const FakeRequest& request);

std::string jsonAnswer(std::string_view body, std::string_view status = "200 OK");
std::string pageAnswer(std::string_view title, std::string_view body,
                       std::string_view status = "200 OK");

} // namespace shareseek::fake
