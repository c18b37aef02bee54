#include "ShellObjects.h"

#include <map>
#include <string>

#include "ChordIcons.h"
#include "ColorSystem.h"
#include "ConsonaSystem.h"
#include "ControlMessages.h"
#include "ProgramPlaces.h"
#include "SetupData.h"
#include "SkinArchive.h"
#include "SkinImage.h"
#include "ui/Palette.h"

ShellObjects::ShellObjects() = default;
ShellObjects::~ShellObjects() = default;

void ShellObjects::Release()
{
    chordIcons.reset();
    setup.reset();
    colors.reset();
    consona.reset();
}

ShellObjects& Shell()
{
    static ShellObjects objects;
    return objects;
}

bool DrawSkinBackground(ui::DeviceContext& dc, const char* name, int width, int height, int originX, int originY)
{
    dc.FillSolidRect({0, 0, width, height}, ui::Palette::kPanel);
    // Windows repaint often (a slider drag repaints the panel at every step):
    // each background is read from its archive once, the first time it is
    // painted (a missing one is remembered as missing).
    static std::map<std::string, SkinImage> read;
    const std::string archivePath = Program().ImageFolder() + "Image2.cif";
    auto [it, fresh] = read.try_emplace(archivePath + '\n' + name);
    if (fresh)
        it->second.CopyBitmap(SkinArchive::Cached(archivePath).Get(name));
    return it->second.Draw(dc, -originX, -originY);
}
