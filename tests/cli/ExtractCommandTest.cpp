// tintonia-cli extract as a process: its lines, --count, bad arguments and
// files it cannot read.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MetaFixtures.h"
#include "PictureFiles.h"

namespace fs = std::filesystem;

namespace {

// Path of the built tool, fixed at build time by TINTONIA_BIN_DIR.
const std::string kCli = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli";

struct CliRun {
    int status = -1;
    std::vector<std::string> lines;  // standard output
    std::string error;               // standard error
};

// Standard error goes to a file because popen reads only standard output. The file is read after
// pclose, once the tool has exited, and each run overwrites it.
CliRun RunExtract(const std::string& arguments, const fs::path& errorFile)
{
    CliRun run;
    FILE* pipe = popen((kCli + " extract " + arguments + " 2>" + errorFile.string() + " </dev/null").c_str(), "r");
    std::string out;
    char chunk[4096];
    std::size_t n;
    while (pipe && (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
    const int raw = pipe ? pclose(pipe) : -1;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) run.lines.push_back(line);
    std::ifstream err(errorFile);
    run.error.assign(std::istreambuf_iterator<char>(err), {});
    return run;
}

class ExtractCommand : public ::testing::Test {
protected:
    // Rows 0 to 49 are yellow, rows 50 to 79 red and rows 80 to 99 blue, so the expected shares
    // are 0.5, 0.3 and 0.2. The broken bitmap starts with the BM signature but has no valid
    // header.
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("tna-extract-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // Three flat bands: 50% yellow, 30% red, 20% blue.
        geo::Image picture(80, 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 80; ++x)
                picture.SetPixel(x, y,
                    y < 50       ? geo::Rgb(240, 208, 64)
                        : y < 80 ? geo::Rgb(192, 48, 48)
                                 : geo::Rgb(0, 48, 144));
        ASSERT_TRUE(SaveRasterPicture((dir_ / "bands.bmp").string(), picture));
        std::ofstream(dir_ / "broken.bmp", std::ios::binary) << "BM this is no bitmap";
        std::ofstream(dir_ / "broken.emf", std::ios::binary) << "nonsense";
        fixtures::WriteBytes(Path("three.wmf"), fixtures::ThreeRectanglesWmf());
    }
    void TearDown() override { fs::remove_all(dir_); }
    CliRun Run(const std::string& arguments) { return RunExtract(arguments, dir_ / "stderr.txt"); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

// Each line is a hex colour and its share with four decimals. A picture with three colours gives
// three lines whether the count is the default five or 3, and --count may also come before the
// file.
TEST_F(ExtractCommand, PrintsTheColoursWithTheirSharesInThePlacesOrder)
{
    // Fewer colours in the picture than the default five: three lines.
    for (const std::string& count : {std::string(), std::string(" --count 3")}) {
        const CliRun run = Run(Path("bands.bmp") + count);
        ASSERT_EQ(run.status, 0) << run.error;
        EXPECT_EQ(run.lines, (std::vector<std::string>{"#F0D040 0.5000", "#C03030 0.3000", "#003090 0.2000"}));
    }
    // A drawing's three rectangles share one blue brush: one colour, the whole drawing's objects.
    const CliRun drawing = Run(Path("three.wmf"));
    ASSERT_EQ(drawing.status, 0) << drawing.error;
    EXPECT_EQ(drawing.lines, std::vector<std::string>{"#0000FF 1.0000"});
    const CliRun two = Run("--count 2 " + Path("bands.bmp"));
    ASSERT_EQ(two.status, 0) << two.error;
    EXPECT_EQ(two.lines.size(), 2u);
}

// Argument errors exit 2 and unreadable files exit 1. In every case standard output stays empty
// and standard error must contain the expected text. --count accepts only 2 to 7, and a second
// file is a usage error.
TEST_F(ExtractCommand, RefusesBadArgumentsAndNamesWhyAFileCannotBeRead)
{
    struct Bad {
        std::string arguments;
        int status;
        std::string says;
    };
    const std::vector<Bad> cases = {
        {Path("bands.bmp") + " --count 8", 2, "--count wants a number 2 to 7, not '8'"},
        {Path("bands.bmp") + " --count 1", 2, "not '1'"},
        {Path("bands.bmp") + " --count five", 2, "not 'five'"},
        {Path("bands.bmp") + " --count", 2, "--count wants a number"},
        {Path("bands.bmp") + " --colours 3", 2, "unknown option '--colours'"},
        {"", 2, "usage: tintonia-cli extract"},
        {Path("bands.bmp") + " " + Path("bands.bmp"), 2, "usage: tintonia-cli extract"},
        {Path("missing.bmp"), 1, Path("missing.bmp") + ": No such file or directory"},
        {Path("broken.bmp"), 1, Path("broken.bmp") + ": BMP: information header of"},
        {Path("broken.emf"), 1, Path("broken.emf") + ": enhanced metafile too short for its header"},
    };
    for (const Bad& c : cases) {
        const CliRun run = Run(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_TRUE(run.lines.empty()) << c.arguments;
        EXPECT_NE(run.error.find(c.says), std::string::npos) << c.arguments << ": " << run.error;
    }
}

}  // namespace
