#include "PreviewRules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

std::string PixelText(int width, int height, int bytesPerPixel, bool gif)
{
    char text[64];
    if (gif)
        std::snprintf(text, sizeof text, "%dx%dx256", width, height);
    else
        std::snprintf(text, sizeof text, "%dx%dx%db", width, height, bytesPerPixel * 8);
    return text;
}

std::string SizeText(int64_t bytes)
{
    if (bytes < 0)
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%.1f KB", double(bytes) / 1024.0);
    return text;
}

std::string ZoomText(int zoomTenths) { return zoomTenths == 0 ? std::string() : std::to_string(zoomTenths * 10) + "%"; }

std::string ExtensionOf(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

int ZoomIn(int tenths) { return std::min(tenths + 1, kZoomMax); }
int ZoomOut(int tenths) { return std::max(tenths - 1, kZoomMin); }

int FitZoom(int pictureWidth, int pictureHeight, int clientWidth, int clientHeight)
{
    int z = 10;
    if (pictureWidth <= clientWidth)
        return z;
    while (z > kZoomMin &&
        (int64_t(pictureWidth) * z / 10 >= clientWidth || int64_t(pictureHeight) * z / 10 >= clientHeight))
        --z;
    return z;
}

int ScrollAfterZoom(int scroll, int x, int fromTenths, int toTenths, int maxScroll)
{
    const double picturePoint = double(scroll + x) * 10.0 / fromTenths;
    const int next = int(picturePoint * toTenths / 10.0) - x;
    return std::clamp(next, 0, std::max(maxScroll, 0));
}

ThumbSize ThumbnailSize(int w, int h)
{
    ThumbSize t;
    if (w <= 0 || h <= 0)
        return t;
    if (w < 400) {
        t.W = float(w);
        t.H = float(h);
    } else {
        t.W = 400.0f;
        t.H = std::clamp(float(h) * 400.0f / float(w), 200.0f, 800.0f);
    }
    t.p = int(std::min(double(t.W), std::ceil(double(w) * t.H / h)));
    t.q = int(std::min(double(t.H), double(h) * t.W / w));
    return t;
}

PrintBox PrintPlacement(int dpiX, int dpiY, int pictureWidth, int pictureHeight)
{
    PrintBox box;
    if (dpiX <= 0 || dpiY <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return box;
    box.left = dpiX;
    box.top = dpiY;
    box.width = 4 * dpiX;
    box.height = int(std::lround(4.0 * dpiY * pictureHeight / pictureWidth));
    return box;
}

void FillHistory::Push(FillEntry entry)
{
    entries_.erase(entries_.begin(), entries_.begin() + cursor_);
    cursor_ = 0;
    entries_.push_front(std::move(entry));
    while (int(entries_.size()) > kMaxEntries) entries_.pop_back();
}

const FillEntry* FillHistory::Undo()
{
    if (!CanUndo())
        return nullptr;
    return &entries_[cursor_++];
}

const FillEntry* FillHistory::Redo()
{
    if (!CanRedo())
        return nullptr;
    return &entries_[--cursor_];
}
