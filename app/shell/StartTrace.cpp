/*
 * Writes start-up timestamps to standard error, but only when the trace variable was set at the
 * first check. StartTraceBegin fixes the reference point and the process's age at main(), and each
 * StartTrace adds the time since then to both.
 */
#include "StartTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

bool Enabled()
{
    static const bool enabled = std::getenv("TINTONIA_START_TRACE") != nullptr;
    return enabled;
}

// Milliseconds the process had run when main() was entered: the boot-time clock against
// the start time the system keeps in clock ticks.
double ProcessAgeMs()
{
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The program name in parentheses may itself hold spaces or ')', so fields are counted from
    // the last ')'. The "+ 2" skips it and the following space, so field 3 comes first.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0.0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Leaves field 22, the start time in clock ticks after boot, in `field`.
    for (int i = 3; i <= 22 && fields >> field; ++i) { }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double startMs = std::strtod(field.c_str(), nullptr) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6 - startMs;
}

Clock::time_point& MainEntered()
{
    static Clock::time_point entered = Clock::now();
    return entered;
}

double& AgeAtMain()
{
    static double age = 0.0;
    return age;
}

}  // namespace

void StartTraceBegin()
{
    if (!Enabled())
        return;
    MainEntered() = Clock::now();
    AgeAtMain() = ProcessAgeMs();
    std::fprintf(stderr, "start: %7.1f ms  %7.1f ms  main\n", AgeAtMain(), 0.0);
}

void StartTrace(const char* step)
{
    if (!Enabled())
        return;
    const double sinceMain = std::chrono::duration<double, std::milli>(Clock::now() - MainEntered()).count();
    std::fprintf(stderr, "start: %7.1f ms  %7.1f ms  %s\n", AgeAtMain() + sinceMain, sinceMain, step);
}
