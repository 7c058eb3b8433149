#pragma once
#include <string>

namespace vantor::cli {

// Whether a command that creates `path` may go on: false (with a message) when something is there and
// `force` was not given. Commands that edit a song in place do not ask.
bool mayCreate(const std::string& path, bool force);

} // namespace vantor::cli
