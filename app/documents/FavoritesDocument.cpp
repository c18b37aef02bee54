/*
 * Ties a FavoriteList to the path of its .fsp file and sends every load and save through FspFile.
 * A load replaces the list only after FspFile::Load succeeds. A save changes the path only after
 * the write succeeds, so a failure leaves both as they were.
 */
#include "FavoritesDocument.h"

#include "FspFile.h"
#include "SafeFile.h"

#include <filesystem>

std::string FavoritesDocument::Title() const
{
    // Only '/' is taken as a folder separator; a path without one is its own title.
    const auto slash = path_.find_last_of('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

void FavoritesDocument::New()
{
    list_.Clear();
    list_.ForgetUndo();
    path_ = kNoName;
}

FileResult FavoritesDocument::Open(const std::string& path)
{
    std::vector<FavoriteScheme> schemes;
    if (FileResult r = FspFile::Load(path, schemes); !r)
        return r;
    list_.Assign(std::move(schemes));
    list_.ForgetUndo();
    path_ = path;
    return FileResult::Success();
}

FileResult FavoritesDocument::OpenLinked(const std::string& path)
{
    if (path == kNoName) {
        New();
        return FileResult::Success();
    }
    // A FIFO named here would hold the program until something wrote to it.
    if (FileResult r = CheckLinkedFile(path, "favourites file"); !r)
        return r;
    FileResult r = Open(path);
    // Existence is checked only after a failure, to replace the reader's message with one about
    // the missing link.
    if (!r && !std::filesystem::exists(path))
        r.error = "The favourites file " + path + " that this project links to does not exist.";
    return r;
}

FileResult FavoritesDocument::Save()
{
    if (!IsNamed())
        return FileResult::Failure("the favourites have no file name yet");
    return FspFile::Save(path_, list_.Schemes());
}

FileResult FavoritesDocument::SaveAs(const std::string& path)
{
    if (FileResult r = FspFile::Save(path, list_.Schemes()); !r)
        return r;
    path_ = path;
    return FileResult::Success();
}

bool FavoritesDocument::NeedsSave() const
{
    if (!IsNamed())
        return true;
    std::vector<FavoriteScheme> saved;
    // The file is read again on every call, so changes made to it elsewhere also count.
    if (!FspFile::Load(path_, saved))
        return true;
    return list_.HasChanged(saved);
}
