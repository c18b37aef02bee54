// tintonia-cli lights as a process: arguments it must refuse, each with a
// non-zero exit and a word on stderr, without sending anything.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct CliRun {
    int status = -1;
    std::string err;
};

CliRun RunLights(const std::string& arguments)
{
    const std::string command =
        std::string(TINTONIA_BIN_DIR) + "/tintonia-cli lights " + arguments + " 2>&1 >/dev/null </dev/null";
    CliRun run;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) run.err += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(LightsCommand, RefusesBadArgumentsWithUsageStatus)
{
    const char* const cases[] = {
        "--scheme '#ff0000'",                                      // no target
        "--to sacn:127.0.0.1",                                     // nothing to send
        "--to sacn:127.0.0.1 --scheme '#ff0000' --listen",         // two feeds
        "--to sacn:127.0.0.1:0 --scheme '#ff0000'",                // universe below sACN's range
        "--to sacn:127.0.0.1:64000 --scheme '#ff0000'",            // and above it
        "--to artnet:127.0.0.1:32768 --scheme '#ff0000'",          // port-address past 15 bits
        "--to osc:127.0.0.1 --scheme '#ff0000'",                   // OSC without a port
        "--to dmx:127.0.0.1 --scheme '#ff0000'",                   // unknown protocol
        "--to sacn:127.0.0.1 --scheme '#ff00'",                    // short colour
        "--to sacn:127.0.0.1 --scheme '#1,#2,#3,#4,#5,#6,#7,#8'",  // not colours
        "--to sacn:127.0.0.1 --scheme '#ff0000' --start 0",        // channel below 1
        "--to sacn:127.0.0.1 --scheme '#ff0000' --start 513",      // and past 512
        "--to sacn:127.0.0.1 --scheme '#ff0000' --layout rgbwa",   // unknown layout
        "--to sacn:127.0.0.1 --scheme '#ff0000' --seconds 0",      // no time at all
        "--to sacn:127.0.0.1 --scheme '#ff0000' --seconds -1",
        "--to sacn:127.0.0.1 --scheme '#ff0000' --seconds 1x",
        "--to sacn:127.0.0.1 --from x.wav --fixtures 13",  // more fixtures than voices
        "--to sacn:127.0.0.1 --from x.wav --analysis loud",
    };
    for (const char* arguments : cases) {
        const CliRun run = RunLights(arguments);
        EXPECT_EQ(run.status, 2) << arguments << ": " << run.err;
        EXPECT_NE(run.err.find("lights"), std::string::npos) << arguments;
    }
}

TEST(LightsCommand, NameThatDoesNotResolveFailsAtOnce)
{
    const CliRun run = RunLights("--to sacn:no-such-host.invalid --scheme '#ff0000' --seconds 0.5");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no-such-host.invalid"), std::string::npos) << run.err;
}

}  // namespace
