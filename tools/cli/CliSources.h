#pragma once
// CliSources: the program's audio source plug-ins as tintonia-cli uses them,
// found and loaded by the program's own host from the same folders (beside the
// tool, which is beside the program, and TINTONIA_PLUGIN_PATH). The sources'
// notifications go to a window of their own that ignores them: the tool asks
// the sources for their state instead.
#include <cstdint>

#include "PlugInHost.h"
#include "WindowMessage.h"

class CliSources : private tna::MessageTarget {
public:
    // Buffers as the music panel has them, which every source accepts.
    static constexpr std::uint32_t kBufferCount = 20, kBufferSize = 47040;

    CliSources();
    ~CliSources() override;
    CliSources(const CliSources&) = delete;
    CliSources& operator=(const CliSources&) = delete;

    PlugInHost& Host() { return host_; }

private:
    LRESULT HandleMessage(UINT, WPARAM, LPARAM) override { return 0; }

    HWND window_ = nullptr;
    PlugInHost host_;
};
