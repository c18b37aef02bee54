// Fuzz target for vector pictures as the preview opens them: the input is
// loaded as an enhanced metafile, a Windows metafile or a .cmf container
// (by its first byte, the rest being the file), split into objects with their regions, hit-tested at
// points the input chooses, every object recoloured, and saved again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "MetaDocument.h"
#include "PreviewDocument.h"
#include "ui/MetaCanvas.h"
#include "ui/UiHarness.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::string TempPath(const char* extension)
{
    return "/tmp/tna-metadocument-fuzz-" + std::to_string(::getpid()) + "." + extension;
}

}  // namespace

// Text is measured with the toolkit's fonts, which need its application object.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ui::harness::EnsureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char* const kinds[] = {"emf", "wmf", "cmf"};
    const std::string path = TempPath(kinds[data[0] % 3]);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data + 1), long(size - 1));
    MetaDocument drawing(ui::MakeRegionCanvas);
    const bool loaded = drawing.Load(path, 0);
    std::remove(path.c_str());
    if (!loaded)
        return 0;
    // The preview's own limit, and a smaller one that keeps the fuzzer quick.
    if (!DrawingSizeProblem(drawing.Width(), drawing.Height()).empty() ||
        int64_t(drawing.Width()) * drawing.Height() > (1 << 20))
        return 0;
    if (!drawing.BuildRegions({0, 0, drawing.Width(), drawing.Height()}))
        return 0;
    drawing.RecordInitialColours();
    const int objects = int(drawing.Objects().size());
    for (size_t i = 0; i + 8 <= size && i < 64; i += 8) {
        const ui::Point at{int(data[i] | data[i + 1] << 8) % (drawing.Width() + 2) - 1,
            int(data[i + 2] | data[i + 3] << 8) % (drawing.Height() + 2) - 1};
        const int hit = drawing.HitTest(at, ui::Rgb(data[i + 4], data[i + 5], data[i + 6]));
        Check(hit >= -1 && hit < objects);
    }
    for (int object = 0; object < objects && object < 256; ++object) {
        const ui::Colour colour = ui::Rgb(object * 37, 255 - object, object * 11);
        // Text has no brush or pen colour to show it.
        if (drawing.Recolour(object, colour) && drawing.CurrentColourOf(object) != ui::kInvalidColour)
            Check(drawing.CurrentColourOf(object) == colour);
    }
    const std::string saved = TempPath(drawing.FromWmf() ? "wmf" : "emf");
    const bool written = drawing.Save(saved);
    if (written) {
        MetaDocument again(ui::MakeRegionCanvas);
        Check(again.Load(saved, 0));
    }
    std::remove(saved.c_str());
    return 0;
}
