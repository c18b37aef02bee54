/*
 * Runs RunSavePrompt over a table of cases, each giving a project path, whether it changed, the
 * answer, the file picked in the save dialog and the expected outcome. Each step of the prompt is
 * a callback in SavePromptSteps. Each callback records what it was given and returns the case's
 * value, so the test can see which change check ran, the question's text, the path the save dialog
 * opened at and the path written. Going on is refused by Cancel, by cancelling the save dialog
 * after Yes, and by a write that fails.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "SavePrompt.h"

namespace {

TEST(SavePrompt, AnswersDecideWhetherToSaveAndGoOn)
{
    struct Case {
        const char* path;
        bool changed;
        PromptAnswer answer;
        std::optional<std::string> chosen;
        bool goOn;
        bool asked;
        const char* written;  // "" when nothing is written
        // Defaults to true, so only the case that adds a false after its written path makes the
        // write step fail.
        bool writeWorks = true;
    };
    const Case cases[] = {
        {"", true, PromptAnswer::Yes, "/x.tna", true, false, ""},  // no project: nothing to ask
        {"/t/TNA/Untitled.tna", false, PromptAnswer::Yes, "/x.tna", true, false, ""},
        {"/t/TNA/Untitled.tna", true, PromptAnswer::No, "/x.tna", true, true, ""},
        {"/t/TNA/Untitled.tna", true, PromptAnswer::Cancel, "/x.tna", false, true, ""},
        {"/t/TNA/Untitled.tna", true, PromptAnswer::Yes, "/x.tna", true, true, "/x.tna"},
        // Yes, then cancelling the save dialog, is a cancel: nothing is lost.
        {"/t/TNA/Untitled.tna", true, PromptAnswer::Yes, std::nullopt, false, true, ""},
        // A save that fails stops too.
        {"/t/TNA/Untitled.tna", true, PromptAnswer::Yes, "/ro/x.tna", false, true, "/ro/x.tna", false},
        {"/home/u/song.tna", true, PromptAnswer::Yes, "/home/u/song.tna", true, true, "/home/u/song.tna"},
        {"/home/u/song.tna", false, PromptAnswer::Cancel, "/x.tna", true, false, ""},
        // The untitled name of earlier versions is still the untitled project.
        {"/t/TNA/Untitle.tna", true, PromptAnswer::No, "/x.tna", true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        bool untitledAsked = false, fileAsked = false;
        std::string question, initial, written;
        SavePromptSteps steps;
        // The untitled project and a named file have separate change checks. Each lambda records
        // that it was called, so the end of the loop can tell which one RunSavePrompt chose for
        // the path.
        steps.untitledChanged = [&] {
            untitledAsked = true;
            return c.changed;
        };
        steps.fileChanged = [&] {
            fileAsked = true;
            return c.changed;
        };
        steps.ask = [&](const std::string& text) {
            question = text;
            return c.answer;
        };
        steps.chooseFile = [&](const std::string& path) {
            initial = path;
            return c.chosen;
        };
        steps.write = [&](const std::string& path) {
            written = path;
            return c.writeWorks;
        };
        EXPECT_EQ(RunSavePrompt(c.path, steps), c.goOn);
        EXPECT_EQ(!question.empty(), c.asked);
        if (c.asked) {
            // The untitled project, kept in the program's folder, by its name alone.
            const std::string p = c.path;
            // Worked: "/t/TNA/Untitled.tna" is asked about as "Untitled.tna", while
            // "/home/u/song.tna" is asked about by its whole path.
            const std::string shown = p.ends_with("/Untitled.tna") ? "Untitled.tna"
                : p.ends_with("/Untitle.tna")                      ? "Untitle.tna"
                                                                   : p;
            EXPECT_EQ(question, shown + " is changed. Do you want to save it?");
        }
        EXPECT_EQ(written, c.written);
        // After Yes the save dialog opens at the project's own path, for a named file too. The
        // initial path is only set when the dialog was reached, so it is checked only for an asked
        // Yes.
        if (c.answer == PromptAnswer::Yes && c.asked) {
            EXPECT_EQ(initial, c.path);
        }
        const std::string p = c.path;
        // An empty path calls neither check. An untitled name of either spelling calls only the
        // untitled check, and any other path only the file check.
        const bool untitled = p.ends_with("/Untitled.tna") || p.ends_with("/Untitle.tna");
        EXPECT_EQ(untitledAsked, untitled);
        EXPECT_EQ(fileAsked, !p.empty() && !untitled);
    }
}

}  // namespace
