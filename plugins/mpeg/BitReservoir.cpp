/*
 * Trims old data to the tail a later frame can reach, appends the frame's main data, and finds
 * where that main data starts.
 */
#include "BitReservoir.h"

#include <cstring>

namespace mpeg {

bool BitReservoir::Append(
    const uint8_t* data, size_t count, int mainDataBegin, const uint8_t*& begin, size_t& available)
{
    if (count > kMaxFrameData)
        count = kMaxFrameData;
    // Keep only the tail that a later frame can reach.
    if (size_ > kMaxBack) {
        std::memmove(buffer_, buffer_ + size_ - kMaxBack, kMaxBack);
        size_ = kMaxBack;
    }
    const size_t back = static_cast<size_t>(mainDataBegin);
    const bool complete = back <= size_;
    // Example: with size_ 300 and mainDataBegin 100, begin is buffer_ + 200; with mainDataBegin
    // 400, begin is the new data and false is returned.
    const size_t start = complete ? size_ - back : size_;
    std::memcpy(buffer_ + size_, data, count);
    size_ += count;
    std::memset(buffer_ + size_, 0, kPadding);
    begin = buffer_ + start;
    available = size_ - start;
    return complete;
}

}  // namespace mpeg
