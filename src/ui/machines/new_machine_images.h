#pragma once
#include <QIcon>

namespace vantor {

// The New Machine tree's pictures, indexed as TreeImage (internal generator and effect, native
// generator and effect, VST instrument and effect): 16 pixels square, drawn in code.
QIcon newMachineImage(int image);

} // namespace vantor
