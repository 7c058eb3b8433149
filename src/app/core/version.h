#pragma once

namespace vantor {

// The release number both programs print for --version ("0.1.0").
const char* vantorVersion();

} // namespace vantor
