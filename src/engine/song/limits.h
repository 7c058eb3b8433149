#pragma once
#include <cstdint>

namespace vantor {

constexpr int MAX_TRACKS = 32;
constexpr int MAX_LINES = 128;
constexpr int MAX_PATTERNS = 128;
constexpr int MAX_SEQUENCE = 128;
constexpr int MAX_MACHINES = 128;
constexpr int MAX_CONNECTIONS = 12;
constexpr int MAX_BUSES = 64;
constexpr int MAX_INSTRUMENTS = 255;
constexpr int MAX_WAVE_LAYERS = 16;
constexpr int PREVIEW_INSTRUMENT = 254;

constexpr int MIN_TRACKS = 4;
constexpr int MAX_CHUNK_FRAMES = 256;      // machine buffers and the Player's chunk limit
constexpr int MAX_REQUEST_FRAMES = 32768;  // the most a driver asks of the render callback
constexpr uint8_t EMPTY_BUS = 255;

} // namespace vantor
