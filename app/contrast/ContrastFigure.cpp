/*
 * Reads and writes the panel's contrast-figure setting as a small text file of "figure=..." lines.
 * Reading falls back to the WCAG ratio whenever the file cannot be loaded or names no known
 * figure.
 */
#include "ContrastFigure.h"

#include "SafeFile.h"

#include <sstream>

namespace {

constexpr std::size_t kMostBytes = 4096;

}  // namespace

ContrastFigure ReadContrastFigure(const std::string& path)
{
    ContrastFigure figure = ContrastFigure::Wcag;
    // Bounded, and never waiting on a FIFO put in the file's place.
    std::string text;
    if (!LoadWholeFile(path, text, kMostBytes))
        return figure;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Strips a trailing carriage return so the CRLF lines the writer produces compare equal.
        // When several lines match, the last one wins.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "figure=wcag")
            figure = ContrastFigure::Wcag;
        else if (line == "figure=apca")
            figure = ContrastFigure::Apca;
    }
    return figure;
}

bool WriteContrastFigure(const std::string& path, ContrastFigure figure)
{
    const std::string text = std::string("figure=") + (figure == ContrastFigure::Apca ? "apca" : "wcag") + "\r\n";
    return static_cast<bool>(SaveFileSafely(path, text));
}
