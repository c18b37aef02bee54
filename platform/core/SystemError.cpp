#include "SystemError.h"

#include <cstring>

namespace {

// strerror_r comes in two shapes: the GNU one returns the text (perhaps a static
// string, perhaps the buffer), the POSIX one fills the buffer and returns 0.
[[maybe_unused]] std::string TextOf(const char* text, const char*, int) { return text ? text : ""; }

[[maybe_unused]] std::string TextOf(int failed, const char* buffer, int err)
{
    if (failed != 0)
        return "Unknown error " + std::to_string(err);
    return buffer;
}

}  // namespace

std::string SystemErrorText(int err)
{
    char buffer[256] = {};
    return TextOf(::strerror_r(err, buffer, sizeof buffer), buffer, err);
}
