#pragma once

#include "checks/share_details.h"

#include <string>
#include <string_view>

// Share details as a JSON object: how the verdict store keeps them and how the command line and
// the local service write them. Keys: "name", "size", "file_count", "files" ([{name,size,dir}]),
// "shared_at", "expires_at"; what was not said is left out.
namespace shareseek {

std::string detailsJson(const ShareDetails& details);
// What `text` holds, read with the same bounds as a service's answer; empty details when it
// is not such an object.
ShareDetails detailsFromJson(std::string_view text);

} // namespace shareseek
