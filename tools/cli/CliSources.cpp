#include "CliSources.h"

CliSources::CliSources() : window_(tna::RegisterWindow(this))
{
    host_.Init(window_, kBufferCount, kBufferSize, "");
}

CliSources::~CliSources()
{
    // The sources go before the window their notifications are addressed to.
    host_.UnloadAll();
    tna::UnregisterWindow(window_);
}
