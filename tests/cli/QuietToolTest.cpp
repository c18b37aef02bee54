// tintonia-cli prints nothing on standard error that its user did not cause:
// the commands that draw through the toolkit (a PNG swatch sheet, a rendered
// drawing) run in an environment without a runtime folder, where the toolkit
// would otherwise complain.
#include <gtest/gtest.h>

#include "MetaWriter.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
const std::string kCli = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli";

struct ToolRun {
    int status = -1;
    std::string err;
};

// Runs the tool in a shell without XDG_RUNTIME_DIR; standard output is dropped
// and standard error kept.
ToolRun RunQuiet(const fs::path& folder, const std::string& arguments)
{
    const fs::path errFile = folder / "stderr.txt";
    const std::string line = "cd '" + folder.string() + "' && env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM " + kCli + " " +
        arguments + " >/dev/null 2>'" + errFile.string() + "' </dev/null";
    const int raw = std::system(line.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errFile);
    run.err.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

TEST(QuietTool, CommandsThatDrawPrintNothingOnStandardError)
{
    const fs::path folder = fs::temp_directory_path() / ("tintonia-quiet-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        std::ofstream gpl(folder / "warm.gpl");
        gpl << "GIMP Palette\nName: Warm\n#\n255 0 0 Red\n255 128 0 Orange\n255 255 0 Yellow\n";
        meta::WmfWriter wmf(40, 30);
        wmf.Background(meta::Rgb(255, 255, 255));
        wmf.FillRect(5, 5, 35, 25, meta::Rgb(0, 128, 255));
        wmf.TextOut(2, 2, "Ag");
        const meta::Bytes bytes = wmf.Finish();
        std::ofstream out(folder / "box.wmf", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const struct {
        const char* arguments;
        const char* made;
    } cases[] = {
        {"import warm.gpl --into fav.fsp", "fav.fsp"},
        {"export fav.fsp sheet.png", "sheet.png"},
        {"render box.wmf box.png", "box.png"},
        {"scheme '#808080,#FFFFFF' --matrix", nullptr},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunQuiet(folder, c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments << ": " << run.err;
        EXPECT_EQ(run.err, "") << c.arguments;
        if (c.made) {
            EXPECT_TRUE(fs::exists(folder / c.made)) << c.arguments;
        }
    }
    fs::remove_all(folder);
}

}  // namespace
