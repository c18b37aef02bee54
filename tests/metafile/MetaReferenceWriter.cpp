// tna-meta-references FOLDER [SAMPLE.wmf]: writes the reference drawings and
// their conversions into FOLDER, and conversions.txt with the size and
// fingerprint of each conversion (scripts/metafile-references.sh renders them).
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "MetaRawRecordDrawings.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: tna-meta-references FOLDER [SAMPLE.wmf]\n");
        return 2;
    }
    const std::string folder = argv[1];
    meta::Bytes sample;
    if (argc == 3) {
        std::ifstream in(argv[2], std::ios::binary);
        sample.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (sample.empty()) {
            std::fprintf(stderr, "tna-meta-references: cannot read %s\n", argv[2]);
            return 1;
        }
    }
    std::FILE* list = std::fopen((folder + "/conversions.txt").c_str(), "w");
    if (!list)
        return 1;
    for (const auto& [name, bytes] : fixtures::AllReferenceFiles(sample)) {
        fixtures::WriteBytes(folder + "/" + name, bytes);
        if (std::count(name.begin(), name.end(), '.') == 2)
            std::fprintf(list, "%s %zu %016" PRIx64 "\n", name.c_str(), bytes.size(), fixtures::Fingerprint(bytes));
    }
    return std::fclose(list) == 0 ? 0 : 1;
}
