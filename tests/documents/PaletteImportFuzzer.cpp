// One importer under the fuzzer; the build names it with PALETTE_READER.
#include "PaletteImport.h"
#include "PaletteReaders.h"

#include <cstddef>
#include <cstdint>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Palette palette;
    palette.name = "fuzz";
    if (PaletteReaders::PALETTE_READER(bytes, palette)) {
        // Whatever reads well makes schemes the favourites can hold.
        std::set<std::string> names;
        for (const FavoriteScheme& s : PaletteImport::ToSchemes(palette)) {
            if (s.count < 1 || s.count > FavoriteScheme::kMaxColors || s.name.size() > FavoriteScheme::kMaxNameBytes ||
                !names.insert(s.name).second)
                __builtin_trap();
        }
    }
    // A file that does not import leaves the list as it was.
    FavoriteList list;
    list.Insert({"kept", 1, {0x123456}}, 0);
    const std::vector<FavoriteScheme> before = list.Schemes();
    if (!PaletteImport::ImportBytes(bytes, "fuzz.palette", list) && list.Schemes() != before)
        __builtin_trap();
    return 0;
}
