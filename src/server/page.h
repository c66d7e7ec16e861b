#pragma once

#include <string_view>

// The page served at "/": a search box and the rows grouped by service, with codes, statuses,
// times and copy buttons; plain HTML, CSS and a little JavaScript, nothing from elsewhere.
namespace shareseek::server {

std::string_view searchPage();

} // namespace shareseek::server
