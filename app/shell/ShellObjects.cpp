/*
 * One shared set of shell objects, made on the first call of Shell() and kept to the program's
 * end, plus a helper that paints a named skin image over a panel-coloured fill.
 */
#include "ShellObjects.h"

#include "ChordIcons.h"
#include "ColorSystem.h"
#include "ConsonaSystem.h"
#include "ControlMessages.h"
#include "SchemeState.h"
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
    // The panel colour underneath shows wherever the picture draws nothing or fails to draw.
    dc.FillSolidRect({0, 0, width, height}, ui::Palette::kPanel);
    SkinArchive& archive = SkinArchive::Instance();
    archive.Load(Scheme().ImageFolder() + "Image2.cif", name);
    SkinImage picture;
    picture.CopyBitmap(archive.Get(""));
    return picture.Draw(dc, -originX, -originY);
}
