#pragma once
#include <string>

namespace vantor::test {

// Libraries the build makes for the tests, and the example machines.
inline std::string testPlugin(const std::string& name) { return std::string(VANTOR_TEST_PLUGIN_DIR) + "/" + name; }
inline std::string examplePlugin(const std::string& name) {
    return std::string(VANTOR_PLUGIN_OUTPUT_DIR) + "/" + name;
}

} // namespace vantor::test
