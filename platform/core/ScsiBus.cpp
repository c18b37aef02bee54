/*
 * Holds the installed bus in an atomic pointer that any thread may set or read; the default Sleep
 * waits for real.
 */
#include "ScsiBus.h"

#include <atomic>

#include "Sync.h"

namespace tna {

namespace {

std::atomic<ScsiBus*> installedBus{nullptr};

}  // namespace

void ScsiBus::Sleep(int milliseconds) { SleepMs(milliseconds); }

void SetScsiBus(ScsiBus* bus) { installedBus = bus; }

ScsiBus* InstalledScsiBus() { return installedBus.load(); }

}  // namespace tna
