#pragma once
// CFavorite: the favourites window, a tool window below the main window. It
// owns the favourites document (the list and its file), shows the list in a
// CFavScheme view between three buttons (new, delete, menu) and a status line,
// and runs the file commands, the clipboard commands, renaming and the palette
// export. Closing it only hides it. Every failure to read or write a file is
// reported with the file and the reason; a question before the list is
// replaced can be cancelled, and then nothing changes.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "CsButtonCtrl.h"
#include "FavScheme.h"
#include "FavoritesDocument.h"
#include "ui/Window.h"

class CFavorite : public ui::Window {
public:
    CFavorite();
    ~CFavorite() override;

    // A favourite was clicked: load it into the editor.
    std::function<void(const FavoriteScheme&)> onLoadScheme;
    // The window was closed by the user (it is hidden now).
    std::function<void()> onHidden;
    // Where the file dialogs open and exports go by default.
    std::string favouritesFolder;
    std::string paletteFolder;
    // The setup folder the colour report reads its monitor and tables from.
    std::string setupFolder;

    FavoritesDocument& Document() { return doc_; }
    const FavoritesDocument& Document() const { return doc_; }
    CFavScheme& View() { return *view_; }

    // Before the program closes: may ask to save the favourites. True: go on.
    bool QueryClose();
    // Opens `path` when it is a favourites file (".fsp"); other files are left
    // alone. Asks to save the current list first.
    bool OpenIfFavourites(const std::string& path);
    // Adds the schemes of another program's palette file at the end of the
    // list; a file that cannot be read, or that makes more schemes than the
    // list has room for, is reported and changes nothing.
    bool ImportPaletteFile(const std::string& path);
    // Opens the favourites file a project links to ("noname": none).
    bool OpenLinked(const std::string& path);
    // The path the project stores: the file's, or "noname".
    const std::string& LastOpened() const { return doc_.Path(); }
    // Adds a scheme at the end (or replaces the one with its name when
    // `replace`) and focuses it; the limit is reported.
    bool AddScheme(const FavoriteScheme& scheme, bool replace = false);
    void ScrollToFirst();
    // File › New of the project: an empty unnamed list.
    void Reset();
    bool HasSelection() const { return doc_.List().HasSelection(); }
    bool ClipboardFilled() const { return doc_.List().CanPaste(); }

    void RunCommand(int id);
    bool CommandEnabled(int id) const;
    std::string StatusText() const;
    void OpenContextMenu();
    // The schemes the window lists; the scheme panel adds to it and then calls
    // ListChanged (or posts WM_FAV_LIST_CHANGED) so that the rows follow, the
    // new row focused.
    FavoriteList& Model() { return doc_.List(); }
    static constexpr uint32_t WM_FAV_LIST_CHANGED = 0x0C40;
    void ListChanged();

protected:
    void OnCreate() override;
    void OnPaint(ui::DeviceContext& dc) override;
    void OnSize(int width, int height) override;
    bool OnKeyDown(int vk, ui::Modifiers mods) override;
    bool OnClose() override;
    // Favourites files open; other files are imported as palettes.
    void OnFilesDropped(const std::vector<std::string>& paths) override;
    ui::LRESULT OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override;

private:
    bool AskToSave();
    void Changed();
    void Report(FavoriteList::Status status);
    void ReportFile(const std::string& what, const std::string& path, const FileResult& r);
    void NewList();
    void LoadList();
    void SaveList(bool saveAs);
    void Export(bool selectedOnly);
    void ImportPalette();
    void CopyAsCss();
    std::optional<std::string> ChooseFspFile(bool open);
    void UpdateTitle();

    FavoritesDocument doc_;
    std::unique_ptr<CFavScheme> view_;
    CsButtonCtrl newButton_, deleteButton_, menuButton_;
};
