// tna-gen-icon OUTDIR: the program's icon (ProgramIcon.h) for the desktop's
// icon theme. Writes "tintonia.svg", the same ring as vector slices, and
// "tintonia-<size>.png" for each theme size.
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "ColorSystem.h"
#include "ProgramIcon.h"

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr double kPi = 3.14159265358979323846;

// Notes sit 30 degrees apart, so the twelve hues cover the circle from 0 to 330.
uint32_t NoteColour(const ColorSystem& colors, int note)
{
    return colors.HHlsToRgb(float(note * 30), 127.5f, 255, 255);
}

std::string Hex(uint32_t c)
{
    char text[8];
    // The packed colour holds red in its low byte, so bytes are printed low to high as #rrggbb.
    // Eight chars fit "#", six digits and the terminator.
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return text;
}

// A slice of the ring in a 256-unit square; angles in degrees clockwise from the top.
std::string Slice(double from, double to)
{
    const double r = 127.5, cx = 128, cy = 128;
    auto point = [&](double degrees) {
        const double a = degrees * kPi / 180.0;
        char text[64];
        std::snprintf(text, sizeof text, "%.3f %.3f", cx + r * std::sin(a), cy - r * std::cos(a));
        return std::string(text);
    };
    // Goes from the centre to the arc start, along a clockwise small arc (flags 0 1) to the end,
    // then closes to the centre. Every slice here spans 30 degrees, so the small-arc flag fits.
    return "M 128 128 L " + point(from) + " A 127.5 127.5 0 0 1 " + point(to) + " Z";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tna-gen-icon OUTDIR\n");
        return 2;
    }
    const std::string out = argv[1];
    QGuiApplication::setAttribute(Qt::AA_Use96Dpi);
    // Must precede constructing QGuiApplication, which picks its platform plugin then, so the tool
    // runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const ColorSystem colors;

    std::ofstream svg(out + "/tintonia.svg");
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    // Slice i spans i*30 - 15 to i*30 + 15, so each colour is centred on its note's angle; note 0
    // spans -15 to 15 around the top.
    for (int i = 0; i < 12; ++i)
        svg << "  <path fill=\"" << Hex(NoteColour(colors, i)) << "\" d=\"" << Slice(i * 30 - 15, i * 30 + 15)
            << "\"/>\n";
    svg << "  <circle cx=\"128\" cy=\"128\" r=\"" << 256 * kProgramIconCentreShare << "\" fill=\"#dfdfdf\"/>\n</svg>\n";
    if (!svg)
        return 1;

    uint32_t notes[12];
    for (int i = 0; i < 12; ++i) {
        const uint32_t c = NoteColour(colors, i);
        // Swaps the low and third bytes, turning the red-in-low-byte colour into 0x00RRGGBB.
        notes[i] = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    }
    for (int size : kSizes) {
        const std::vector<uint32_t> pixels = ProgramIconPixels(size, notes);
        QImage image(size, size, QImage::Format_ARGB32);
        for (int y = 0; y < size; ++y)
            std::copy_n(pixels.begin() + ptrdiff_t(y) * size, size, reinterpret_cast<uint32_t*>(image.scanLine(y)));
        if (!image.save(QString::fromStdString(out + "/tintonia-" + std::to_string(size) + ".png")))
            return 1;
    }
    return 0;
}
