#pragma once
#include <vector>

#include "editor/machines/machine_geometry.h"

namespace vantor {

class Song;

// Every wire of the song in slot and output-slot order, with each wire's handle recorded in its
// source's `wirePoints` (what the pointer's handle test reads). Run before the wires are drawn.
// User-interface thread.
void layoutWires(Song& song, std::vector<WireShape>& wires);

} // namespace vantor
