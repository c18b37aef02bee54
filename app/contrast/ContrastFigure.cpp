#include "ContrastFigure.h"

#include <fstream>
#include <sstream>

namespace {

constexpr std::streamsize kMostBytes = 4096;

}  // namespace

ContrastFigure ReadContrastFigure(const std::string& path)
{
    ContrastFigure figure = ContrastFigure::Wcag;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return figure;
    std::string text(static_cast<std::size_t>(kMostBytes) + 1, '\0');
    in.read(text.data(), kMostBytes + 1);
    if (in.gcount() > kMostBytes)
        return figure;
    text.resize(static_cast<std::size_t>(in.gcount()));
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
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
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "figure=" << (figure == ContrastFigure::Apca ? "apca" : "wcag") << "\r\n";
    out.close();
    return static_cast<bool>(out);
}
