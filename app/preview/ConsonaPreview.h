#pragma once
// CConsonaPreview: the preview window beside the main window. It shows one
// raster picture or drawing (EMF, WMF, the first entry of a .cmf) with its places painted in the current scheme's
// colours and offers the pan, zoom and fill tools, Rotate, an undo history of fills, and Open, Save, Save As and Print
// of the coloured picture. The picture and its rules live in PreviewDocument; this class turns clicks and commands into
// calls on it and paints from it. Failures are shown in a message box naming
// the file and the reason; the picture shown stays as it was.
//
// Opening a picture (and "Select The Coloration Area") opens the
// coloration-area popup over it; while the popup is open the preview is
// disabled. Apply in the popup makes its areas the places; closing it keeps
// the places as they were. Opening another picture closes the popup first.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ColorPicker.h"
#include "ColorSchemeSelection.h"
#include "CsButtonCtrl.h"
#include "CsCheckCtrl.h"
#include "DrawingPicture.h"
#include "FreePicker.h"

#include "MonitorState.h"
#include "PreviewDocument.h"
#include "SchemeState.h"
#include "ui/Window.h"

class CConsonaPreview : public ui::Window {
public:
    CConsonaPreview() : doc_(monitor_, kWindowPainters) { }

    void SetSchemeColors(const SchemeColors& colors, int count);
    // A view filter (such as a colour-vision simulation) the shown picture
    // passes through when painted, pixels 0xAARRGGBB in place; the picture
    // and what is saved keep their colours. Empty: none.
    void SetViewFilter(std::function<void(uint32_t*, size_t)> filter);
    // Before the program closes: may ask to save the picture. True: go on.
    bool QueryClose() { return SavePrompt(); }
    // Opens `path` when it is a picture the preview reads (any letter case);
    // others are left alone. The save question comes before the path is taken.
    bool OpenDroppedFile(const std::string& path);
    // Opens a picture file and then the coloration-area popup over it.
    bool OpenFile(const std::string& path);
    // Shows the picture a project was saved with, with the places of its
    // places file and no popup; nothing when it is shown already. The save
    // question comes first.
    bool ShowProjectPicture(const std::string& path);
    // Opens a sample picture when no picture is shown; quiet when it cannot.
    bool OpenSample(const std::string& path);
    // The folder "Sample Load" opens (the bundled sample pictures).
    void SetSampleFolder(const std::string& folder) { sampleFolder_ = folder; }
    void Open();
    void Save();
    void SaveAs();
    void Print();
    // The page as Print would print it, in the print preview dialog.
    void PrintPreview();
    // Opens the coloration-area popup for the picture shown (with its places).
    bool SelectColorationArea();
    void RefreshColoration();
    // "Scheme From Picture": the colours that sum up the picture shown, as many
    // as the picture has places (as the current scheme has, without two
    // places), handed to onSchemeTaken with a name
    // "From FILE". False when there is no picture or it has one colour only.
    bool SchemeFromPicture();
    std::function<void(const SchemeColors&, int, const std::string&)> onSchemeTaken;
    CColorSchemeSelection* Popup() { return popup_.get(); }
    void ClosePopup();
    void Close();
    void Undo();
    void Redo();
    void Rotate();
    void ResetRotation() { doc_.ResetRotation(); }
    bool HasImage() const { return doc_.HasPicture(); }
    bool CanSave() const { return doc_.HasPicture(); }
    bool CanSaveAs() const { return doc_.HasPicture(); }
    bool CanUndo() const { return doc_.CanUndo(); }
    bool CanRedo() const { return doc_.CanRedo(); }
    const std::string& LastOpened() const { return doc_.Path(); }
    int SchemeCount() const { return count_; }
    const SchemeColors& SchemeShown() const { return colors_; }
    int Tool() const { return tool_; }
    // Selects a tool (0 pan, 1 zoom, 2 pick, 3 fill) and checks its button.
    void SetTool(int tool);
    uint32_t PaintColour() const { return paintColour_; }
    CColorPicker* ColourPicker() { return picker_.get(); }
    CFreePicker* ScreenPicker() { return screenPicker_.get(); }
    // Where the screen picker reads the screen (tests give a picture of their own).
    void SetScreenReader(CFreePicker::PixelReader reader) { screenReader_ = std::move(reader); }
    PreviewDocument& Document() { return doc_; }
    std::string StatusText() const;
    ui::Point Scroll() const { return {scrollX_, scrollY_}; }

protected:
    ui::LRESULT OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override;
    void OnCreate() override;
    void OnPaint(ui::DeviceContext& dc) override;
    void OnMouseDown(ui::Point p, ui::MouseButton button, ui::Modifiers mods) override;
    void OnMouseUp(ui::Point p, ui::MouseButton button, ui::Modifiers mods) override;
    void OnMouseMove(ui::Point p, ui::Modifiers mods) override;
    void OnMouseWheel(int delta, ui::Point p, ui::Modifiers mods) override;
    bool OnKeyDown(int vk, ui::Modifiers mods) override;

private:
    std::function<void(uint32_t*, size_t)> viewFilter_;
    bool SavePrompt();
    // Reads a picture without opening the popup.
    bool LoadFile(const std::string& path);
    void ShowMenu(ui::Point at);
    void SampleLoad();
    void OpenColourPicker();
    // A press on a scroll bar (view coordinates): pages or starts a thumb drag.
    bool PressScrollBar(ui::Point p);
    ui::Size ViewSize() const;
    void CloseColourPicker();
    void OpenScreenPicker();
    bool WriteTo(const std::string& path);
    void ZoomAbout(int tenths, ui::Point p);
    ViewPlacement Placement() const;
    void PaintToolbar(ui::DeviceContext& dc);
    void PaintStatus(ui::DeviceContext& dc, const ui::Rect& client);

    MonitorState monitor_;
    PreviewDocument doc_;
    SchemeColors colors_{};
    int count_ = 0;
    int tool_ = 0;  // 0 pan, 1 zoom, 2 pick, 3 fill
    uint32_t paintColour_ = 0x0000FF;
    int scrollX_ = 0, scrollY_ = 0;
    bool panning_ = false;
    int barDrag_ = 0;  // 1 horizontal thumb, 2 vertical thumb
    int barFrom_ = 0, barStartScroll_ = 0;
    ui::Point panFrom_;
    std::string readout_;
    std::unique_ptr<CColorSchemeSelection> popup_;
    std::unique_ptr<CColorPicker> picker_;
    std::unique_ptr<CFreePicker> screenPicker_;
    CFreePicker::PixelReader screenReader_ = ui::ReadScreenPixels;
    std::array<CsCheckCtrl, 4> tools_;
    CsButtonCtrl rotate_, menu_;
    std::string sampleFolder_;
    bool connectedMode_ = true;  // the popup's connected mode at the last apply
};
