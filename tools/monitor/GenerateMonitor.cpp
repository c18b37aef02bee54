// Writes the default "Monitor.csd" that a first start reads: the sRGB
// preset with the default luminance weights, and no profile.
//
// usage: tna-gen-monitor SETUP_DIR

#include <iostream>
#include <string>

#include "MonitorState.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: tna-gen-monitor SETUP_DIR\n";
        return 2;
    }
    const MonitorState defaults = MonitorState::Srgb();
    if (const FileResult written = defaults.WriteSettings(argv[1]); !written) {
        std::cerr << "tna-gen-monitor: " << written.error << "\n";
        return 1;
    }
    return 0;
}
