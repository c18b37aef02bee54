/*
 * Tests the module helpers: finding the program folder, loading a shared library and looking up
 * its exports, failing with a message on a file that is no library, and listing files by
 * extension.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Module.h"

namespace fs = std::filesystem;

namespace {

TEST(Module, ProgramFolderIsTheFolderOfTheTest)
{
    EXPECT_EQ(fs::canonical(tna::ProgramFolder()), fs::canonical(TINTONIA_BIN_DIR));
}

TEST(Module, LoadsAModuleAndFindsItsExport)
{
    std::string error;
    tna::ModuleHandle module = tna::LoadModule(std::string(TINTONIA_BIN_DIR) + "/coretest/answer.so", &error);
    ASSERT_NE(module, nullptr) << error;
    // The export is cast to the function type it has before being called.
    auto answer = reinterpret_cast<int (*)()>(tna::GetModuleSymbol(module, "Answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(tna::GetModuleSymbol(module, "NoSuchExport"), nullptr);
    EXPECT_NE(tna::ModuleBaseOf(reinterpret_cast<const void*>(answer)), nullptr);
    tna::FreeModule(module);
}

TEST(Module, AFileThatIsNoLibraryFailsWithAMessage)
{
    // The process id in the name keeps parallel runs from sharing the file.
    const fs::path path = fs::temp_directory_path() / ("tintonia-not-a-library-" + std::to_string(::getpid()) + ".so");
    std::ofstream(path) << "not a library";
    std::string error;
    EXPECT_EQ(tna::LoadModule(path.string(), &error), nullptr);
    EXPECT_FALSE(error.empty());
    fs::remove(path);
}

TEST(Module, ListsOnlyMatchingRegularFilesSortedByName)
{
    const fs::path folder = fs::temp_directory_path() / ("tintonia-list-test-" + std::to_string(::getpid()));
    // Clears any folder left by an earlier run first.
    fs::remove_all(folder);
    // A folder named sub.so must not be listed.
    fs::create_directories(folder / "sub.so");
    for (const char* name : {"b.so", "a.so", "C.SO", "notes.txt", "x.so.1", "so"}) std::ofstream(folder / name) << "x";

    const auto files = tna::ListFiles(folder.string(), ".so");
    std::vector<std::string> names;
    for (const auto& file : files) names.push_back(fs::path(file).filename().string());
    // The extension match ignores case and must end the name, so x.so.1 and so are left out, and
    // names sort byte-wise, putting "C.SO" first.
    EXPECT_EQ(names, (std::vector<std::string>{"C.SO", "a.so", "b.so"}));
    // A missing folder gives an empty list.
    EXPECT_TRUE(tna::ListFiles((folder / "missing").string(), ".so").empty());
    fs::remove_all(folder);
}

}  // namespace
