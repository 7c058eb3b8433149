#pragma once

namespace vantor {

class Song;

// After the machine records of a song file are read: drops the wires a damaged file may carry (to
// inactive or out-of-range slots, to the machine itself, into generators, one-sided, repeated, or
// closing a cycle), recounts the wires, and turns the stored wire volumes into live ones.
void restoreWires(Song& song);

} // namespace vantor
