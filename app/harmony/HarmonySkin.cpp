#include "HarmonySkin.h"

#include <map>
#include <string>

#include "ControlImages.h"
#include "LayoutIni.h"
#include "SchemeState.h"
#include "SkinArchive.h"

const SkinImage* HarmonyPicture(const char* name)
{
    static std::map<std::string, SkinImage> pictures;
    SkinImage& picture = pictures[name];
    if (!picture.IsValid()) {
        SkinArchive& archive = SkinArchive::Instance();
        if (archive.Load(Scheme().ImageFolder() + "Image2.cif", name))
            picture.CopyBitmap(archive.Get(""));
    }
    return picture.IsValid() ? &picture : nullptr;
}

const SkinImage& PianoKeyImage(std::string_view key)
{
    static std::array<SkinImage, kPianoKeyImageKeys.size()> images;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        LayoutIni layout;
        if (layout.Open((Scheme().SetupFolder() + "UI_ControlIcon.ini").c_str())) {
            SkinArchive& archive = SkinArchive::Instance();
            archive.Load(Scheme().ImageFolder() + "Image1.cif", "");
            SkinImage sheet;
            sheet.CopyBitmap(archive.Get("ConsonaIcon"));
            for (std::size_t i = 0; i < images.size(); ++i) {
                const LayoutValue v = layout.Lookup("CONTROL", kPianoKeyImageKeys[i]);
                images[i].CutFrom(sheet, v.kind == LayoutValue::Kind::Rectangle ? v.rect : ui::Rect{});
            }
        }
    }
    static SkinImage none;
    for (std::size_t i = 0; i < images.size(); ++i)
        if (key == kPianoKeyImageKeys[i])
            return images[i];
    return none;
}
