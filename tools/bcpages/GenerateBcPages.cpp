// Writes the optimiser's test pages into "BC.cmf" in the given image folder.
#include <cstdio>
#include <string>

#include "MetaContainer.h"
#include "OptimizerPages.h"
#include "SafeFile.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tna-gen-bcpages IMAGE_FOLDER\n");
        return 2;
    }
    // WriteContainer packs the seven pages from DrawPages into one byte buffer, in page order.
    const meta::Bytes file = meta::WriteContainer(bcpages::DrawPages());
    const std::string path = std::string(argv[1]) + "/BC.cmf";
    // The buffer is passed as a string_view over its own bytes, so it is written unchanged as
    // binary data.
    const FileResult saved =
        SaveFileSafely(path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    // A failed save prints the message that SaveFileSafely returned and exits with 1, while a
    // usage error exits with 2.
    if (!saved) {
        std::fprintf(stderr, "tna-gen-bcpages: %s\n", saved.error.c_str());
        return 1;
    }
    return 0;
}
