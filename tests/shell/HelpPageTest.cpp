#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(HelpPage, IsBuiltBesideTheProgramAndExplainsModesAndPanel)
{
    std::ifstream in(std::string(TINTONIA_BIN_DIR) + "/SetUp/Help/TnaHelp.htm", std::ios::binary);
    ASSERT_TRUE(in) << "help page missing";
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string page = ss.str();
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\r\n", 0), 0u);
    EXPECT_NE(page.find("</html>\r\n"), std::string::npos);
    for (const char* heading :
        {"Harmony chord mode</h2>", "By music mode</h2>", "Colour edit mode</h2>", "The scheme panel</h2>"}) {
        EXPECT_NE(page.find(heading), std::string::npos) << heading;
    }
    // The program's own help window understands plain HTML only: the contents'
    // links stand apart by the text between them, the swatches are text, and no
    // element it does not know holds the page.
    EXPECT_NE(page.find("</a> &middot; <a href="), std::string::npos);
    EXPECT_NE(page.find("color:#ff0000\">&#9632;</span>"), std::string::npos);
    for (const char* unknown : {"<main", "<nav", "inline-block"})
        EXPECT_EQ(page.find(unknown), std::string::npos) << unknown;
    // Text is escaped, not passed through as markup.
    EXPECT_NE(page.find("Window &gt; Default Align"), std::string::npos);
}

}  // namespace
