// tintonia-cli COMMAND --help for every command the tool lists.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kCli = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli";

struct CliRun {
    int status = -1;
    std::string out;
};

// Runs the tool with the arguments; standard error is thrown away.
CliRun RunCli(const std::string& arguments)
{
    CliRun run;
    FILE* pipe = popen((kCli + " " + arguments + " 2>/dev/null </dev/null").c_str(), "r");
    char chunk[4096];
    std::size_t n;
    while (pipe && (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) run.out.append(chunk, n);
    const int raw = pipe ? pclose(pipe) : -1;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The command names of the tool's own list ("  NAME ..." lines after "commands:").
std::vector<std::string> ListedCommands()
{
    std::istringstream in(RunCli("--help").out);
    std::vector<std::string> names;
    bool inList = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "commands:") {
            inList = true;
        } else if (inList && line.rfind("  ", 0) == 0 && line[2] != ' ') {
            names.push_back(line.substr(2, line.find(' ', 2) - 2));
        }
    }
    return names;
}

TEST(CliHelp, EveryCommandPrintsItsUsageAndSucceeds)
{
    const std::vector<std::string> commands = ListedCommands();
    ASSERT_GE(commands.size(), 9u) << "the tool's list was not read";
    for (const std::string& command : commands) {
        for (const char* flag : {"--help", "-h"}) {
            const CliRun run = RunCli(command + " " + flag);
            EXPECT_EQ(run.status, 0) << command << " " << flag;
            EXPECT_EQ(run.out.rfind("usage: tintonia-cli " + command + " ", 0), 0u)
                << command << " " << flag << " printed:\n"
                << run.out;
        }
    }
    // Help wins over whatever follows it, and nothing is run.
    const CliRun run = RunCli("recolour --help missing.png --places none.json --scheme '#000000' out.gif");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("usage: tintonia-cli recolour ", 0), 0u);
}

}  // namespace
