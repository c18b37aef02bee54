// Feeds arbitrary bytes to the table-of-contents, sense-data and INQUIRY parsers.

#include <cstddef>
#include <cstdint>

#include "CdDriveScan.h"
#include "CdTableOfContents.h"
#include "SenseData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cd::TableOfContents toc;
    if (cd::ParseTableOfContents(data, size, toc)) {
        // Every track lies inside what the table describes and keeps a sane index.
        if (toc.firstTrack < 1 || toc.lastTrack > 99 || toc.lastTrack < toc.firstTrack)
            __builtin_trap();
        for (int i = -1; i <= cd::kMaxTracks; ++i)
            if (const cd::CdTrack* track = toc.Track(i); track && (i < toc.firstTrack - 1 || i > toc.lastTrack - 1))
                __builtin_trap();
    } else if (toc.lastTrack != 0 || toc.Track(0)) {
        __builtin_trap();  // a refused table has no tracks
    }
    tna::SenseData sense;
    if (tna::ParseSenseData(data, size, sense) && sense.key > 15)
        __builtin_trap();
    sense.Describe();
    tna::InquiryData inquiry;
    tna::ParseInquiry(data, size, inquiry);
    return 0;
}
