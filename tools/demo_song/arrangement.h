#pragma once

namespace vantor {
class Song;
}

namespace vantor::demo {

// Writes the demo's patterns and its play sequence: ten 64-line patterns in A minor at 125 BPM,
// intro, theme, breakdown, build, theme again with the bass driven harder, and an ending.
void writeArrangement(Song& song);

} // namespace vantor::demo
