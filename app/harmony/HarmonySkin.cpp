/*
 * Loads the harmony windows' extra pictures from the skin archives on first use and keeps them in
 * function statics for the rest of the run. HarmonyPicture caches by name, PianoKeyImage cuts
 * every key picture from one sheet at the positions read from the layout file, and
 * MakeLabelledRadio builds radio faces over a piece of the window background.
 */
#include "HarmonySkin.h"

#include <map>
#include <string>

#include "ControlImages.h"
#include "LayoutIni.h"
#include "ProgramPlaces.h"
#include "ShellObjects.h"
#include "SkinArchive.h"
#include "ui/Palette.h"

const SkinImage* HarmonyPicture(const char* name)
{
    static std::map<std::string, SkinImage> pictures;
    // operator[] adds an empty entry for an unknown name, and an entry that is still invalid is
    // looked up again on every call, so a missing picture costs an archive lookup each time and
    // yields null.
    SkinImage& picture = pictures[name];
    if (!picture.IsValid()) {
        picture.CopyBitmap(SkinArchive::Cached(Program().ImageFolder() + "Image2.cif").Get(name));
    }
    return picture.IsValid() ? &picture : nullptr;
}

const SkinImage& PianoKeyImage(std::string_view key)
{
    static std::array<SkinImage, kPianoKeyImageKeys.size()> images;
    static bool loaded = false;
    // loaded is set before loading, so a missing layout file is not retried and every key then
    // gets an empty picture.
    if (!loaded) {
        loaded = true;
        LayoutIni layout;
        if (layout.Open((Program().SetupFolder() + "UI_ControlIcon.ini").c_str())) {
            SkinImage sheet;
            sheet.CopyBitmap(SkinArchive::Cached(Program().ImageFolder() + "Image1.cif").Get("ConsonaIcon"));
            for (std::size_t i = 0; i < images.size(); ++i) {
                const LayoutValue v = layout.Lookup("CONTROL", kPianoKeyImageKeys[i]);
                // A key without a rectangle in the layout is cut with an empty Rect.
                images[i].CutFrom(sheet, v.kind == LayoutValue::Kind::Rectangle ? v.rect : ui::Rect{});
            }
        }
    }
    static SkinImage none;
    for (std::size_t i = 0; i < images.size(); ++i)
        if (key == kPianoKeyImageKeys[i])
            return images[i];
    // An unknown key returns one shared empty image, so callers always get a reference and can
    // test IsValid.
    return none;
}

void MakeLabelledRadio(SkinImage (&images)[2], const char* background, const ui::Rect& at, const char* label)
{
    // The label starts right of the dot, in the program's small type.
    constexpr int kTextLeft = 13, kPoints = 8;
    const char* faces[2] = {"RADIO_ON", "RADIO_OFF"};
    for (int j = 0; j < 2; ++j) {
        const SkinImage& face = ControlImage(faces[j]);
        // When a face is missing from the skin, that element of images is left as it was.
        if (!face.IsValid())
            continue;
        images[j].Create(at.Width(), at.Height());
        ui::DeviceContext dc = images[j].Dc();
        DrawSkinBackground(dc, background, at.Width(), at.Height(), at.left, at.top);
        face.DrawTransparent(dc, ui::Palette::kSkinKey, 0, 0);
        dc.SetFont("Arial", kPoints);
        dc.SetBkMode(ui::BkMode::Transparent);
        dc.SetTextColor(ui::Palette::kText);
        dc.DrawText(label, {kTextLeft, 0, at.Width(), at.Height()}, ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE);
    }
}
