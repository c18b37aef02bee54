#include "SavePrompt.h"

#include "ProjectNames.h"

bool RunSavePrompt(const std::string& projectPath, const SavePromptSteps& steps)
{
    const std::string name = FileNameOf(projectPath);
    if (name.empty())
        return true;
    const bool changed = IsUntitled(projectPath) ? steps.untitledChanged() : steps.fileChanged();
    if (!changed)
        return true;
    // An untitled project lives in the program's own folder, a path that means
    // nothing to the person asked: it is named as the title bar names it.
    const std::string shown = IsUntitled(projectPath) ? name : projectPath;
    switch (steps.ask(shown + " is changed. Do you want to save it?")) {
    case PromptAnswer::Cancel: return false;
    case PromptAnswer::No: return true;
    case PromptAnswer::Yes: break;
    }
    // Yes means "keep my work": a save dialog cancelled afterwards, or a save
    // that failed (the writer has told the user why), stops the command.
    const std::optional<std::string> path = steps.chooseFile(projectPath);
    return path && steps.write(*path);
}
