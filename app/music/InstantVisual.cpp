/*
 * Draws the instant visualiser and handles clicks on it. Render paints every cell of the frame
 * layout into a fresh image on a white ground, with its colour, a note name where the cell is big
 * enough, and a two-pixel black outline on the selected voice. OnPaint renders at the current
 * client size into offscreen_ and copies that to the window. A left click asks the frames which
 * voice lies under the pointer, selects it and repaints.
 */
#include "InstantVisual.h"

#include <algorithm>

#include "MusicPanelRules.h"
#include "ui/DeviceContext.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0;
constexpr int kOutline = 2;
constexpr int kNoteWidth = 22, kNoteHeight = 14, kNotePoints = 7;

// Whether light text reads better on the colour (0x00BBGGRR): its luma below the middle.
bool ReadsDark(uint32_t colour)
{
    // The colour is stored as 0x00BBGGRR, so red sits in the low byte and blue in the high one.
    const int r = int(colour & 0xFF), g = int((colour >> 8) & 0xFF), b = int((colour >> 16) & 0xFF);
    // Rec. 601 luma weights scaled by 1000; 128000 is mid-grey. Pure red gives 299 * 255 = 76245,
    // which is dark, so its text is white. Yellow adds 587 * 255 for a total of 225930, so its
    // text is black.
    return 299 * r + 587 * g + 114 * b < 128000;
}
}  // namespace

ui::Image CInstantVisual::Render(const InstantFrames& frames, int width, int height)
{
    // The image is never smaller than 1 x 1, even when the window has no area.
    ui::Image image(std::max(width, 1), std::max(height, 1));
    ui::DeviceContext dc(image);
    dc.FillSolidRect({0, 0, image.Width(), image.Height()}, kWhite);
    for (const InstantFrames::Cell& c : frames.Layout(width, height)) {
        const ui::Rect r{c.rect.left, c.rect.top, c.rect.right, c.rect.bottom};
        dc.FillSolidRect(r, c.colour);
        // The voice's note, where the cell has room for it.
        const std::vector<InstantItem>* shown = frames.Shown();
        // The label needs a valid index into the shown voices and a cell of at least 22 x 14
        // pixels.
        if (shown && c.item >= 0 && c.item < int(shown->size()) && r.Width() >= kNoteWidth &&
            r.Height() >= kNoteHeight) {
            const std::string note = MusicPanelRules::NoteOfFrequency((*shown)[size_t(c.item)].frequency);
            if (!note.empty()) {
                dc.SetFont("Liberation Sans", kNotePoints);
                dc.SetBkMode(ui::BkMode::Transparent);
                dc.SetTextColor(ReadsDark(c.colour) ? kWhite : kBlack);
                // The label sits in the cell's bottom 14-pixel strip, inset 2 pixels at each side.
                dc.DrawText(note, {r.left + 2, r.bottom - kNoteHeight, r.right - 2, r.bottom - 1},
                    ui::DT_CENTER | ui::DT_SINGLELINE | ui::DT_VCENTER);
            }
        }
        // Each pass draws one frame a pixel further in, so two passes give a 2-pixel outline
        // inside the cell.
        if (c.item == frames.Selected()) {
            for (int i = 0; i < kOutline; ++i) dc.FrameRect({r.left + i, r.top + i, r.right - i, r.bottom - i}, kBlack);
        }
    }
    return image;
}

void CInstantVisual::OnPaint(ui::DeviceContext& dc)
{
    const ui::Rect client = ClientRect();
    // Re-rendered on every paint, so a resize or a change of frames needs nothing more than
    // Invalidate.
    offscreen_ = Render(frames_, client.Width(), client.Height());
    dc.BitBlt(0, 0, offscreen_.Width(), offscreen_.Height(), offscreen_, 0, 0);
}

void CInstantVisual::OnMouseDown(ui::Point p, ui::MouseButton button, ui::Modifiers)
{
    if (button != ui::MouseButton::Left)
        return;
    const ui::Rect client = ClientRect();
    // A negative result means no cell lies under the point, and the selection is then left as it
    // was.
    const int item = frames_.HitItem(p.x, p.y, client.Width(), client.Height());
    if (item < 0)
        return;
    frames_.Select(item);
    Invalidate();
}
