#pragma once

#include "fake_engine/fake_search_engine.h"
#include "fake_engine/fake_share_services.h"

#include <string>
#include <vector>

// The command lines the CLI tests run, and the lines they read back.
namespace shareseek::testing {

// A quiet search for "电影" against `engine`, in `format`, with `more` options.
std::vector<std::string> searchOf(const fake::FakeSearchEngine& engine,
                                  std::vector<std::string> more,
                                  const std::string& format = "json");

// --check-origin for every service of `services`.
std::vector<std::string> checkOriginsOf(const fake::FakeShareServices& services);

std::vector<std::string> lines(const std::string& text);

} // namespace shareseek::testing
