// A VST 2 library whose entry never returns.
#include <unistd.h>

#include "plugins/vst/vst_abi.h"

extern "C" __attribute__((visibility("default"))) vantor::vst::Effect* VSTPluginMain(vantor::vst::HostCallbackProc) {
    for (;;) pause();
}
