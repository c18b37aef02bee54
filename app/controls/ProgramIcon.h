#pragma once
// The program's icon: the twelve note colours as a ring around a light grey
// centre, C centred at the top and the notes following clockwise, as the note
// circle and the harmony ring are read. The window's icon and the icon theme's
// pictures are both drawn here. Edges are smoothed by sampling each pixel
// 4 x 4 times; the share of samples inside the ring is the pixel's opacity.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

// The centre disc's radius over the icon's side.
constexpr double kProgramIconCentreShare = 0.22;
// The centre's grey, as 0x00RRGGBB.
constexpr uint32_t kProgramIconCentre = 0xDFDFDF;

// Note i's slice spans i * 30 - 15 to i * 30 + 15 degrees clockwise from the top.
inline int ProgramIconNoteAt(double degreesFromTop)
{
    return int(std::floor(std::fmod(degreesFromTop + 15 + 360, 360) / 30)) % 12;
}

// size x size pixels as 0xAARRGGBB (straight alpha), row by row; notes[i] is
// note i's colour as 0x00RRGGBB.
inline std::vector<uint32_t> ProgramIconPixels(int size, const uint32_t (&notes)[12])
{
    constexpr int kSamples = 4;
    std::vector<uint32_t> pixels(size_t(size) * size, 0);
    const double centre = size / 2.0, outer = (size - 1) / 2.0, hole = size * kProgramIconCentreShare;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int covered = 0;
            uint32_t r = 0, g = 0, b = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double dx = x + (sx + 0.5) / kSamples - centre;
                    const double dy = y + (sy + 0.5) / kSamples - centre;
                    const double distance = std::hypot(dx, dy);
                    if (distance > outer)
                        continue;
                    const double compass = std::atan2(dx, -dy) * 180 / std::numbers::pi;
                    const uint32_t c = distance <= hole ? kProgramIconCentre : notes[ProgramIconNoteAt(compass)];
                    ++covered;
                    r += (c >> 16) & 0xFF;
                    g += (c >> 8) & 0xFF;
                    b += c & 0xFF;
                }
            if (covered == 0)
                continue;
            const uint32_t alpha = uint32_t(255 * covered / (kSamples * kSamples));
            pixels[size_t(y) * size + x] = alpha << 24 | (r / covered) << 16 | (g / covered) << 8 | b / covered;
        }
    return pixels;
}
