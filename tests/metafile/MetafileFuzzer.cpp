// Fuzz target for the metafile readers: the input is read as an enhanced
// metafile, a Windows metafile and a .cmf container, converted both ways and
// played onto a canvas that draws nothing. Whatever a reader accepts must
// convert into a file the other reader accepts.
#include <cstdint>
#include <cstdlib>

#include "MetaContainer.h"
#include "MetaConvert.h"
#include "MetaFiles.h"
#include "MetaPlayer.h"

namespace {

class NullCanvas : public meta::MetaCanvas {
public:
    void Fill(const meta::CanvasPath& path, const meta::CanvasBrush&, bool) override { Touch(path); }
    void Stroke(const meta::CanvasPath& path, const meta::CanvasPen&) override { Touch(path); }
    void Text(const meta::CanvasText& text) override { sum_ += double(text.text.size()); }
    void Picture(meta::CanvasPoint, meta::CanvasPoint, meta::CanvasPoint, int width, int height,
        const std::vector<uint32_t>& pixels) override
    {
        if (pixels.size() != size_t(width) * size_t(height))
            std::abort();
    }
    void SetClip(const std::vector<meta::CanvasClip>& clips) override { sum_ += double(clips.size()); }

private:
    void Touch(const meta::CanvasPath& path)
    {
        for (const meta::CanvasFigure& f : path) sum_ += double(f.points.size());
    }
    double sum_ = 0;
};

void Play(const meta::Bytes& bytes)
{
    NullCanvas canvas;
    meta::PlayMetafile(bytes, canvas, {0, 0, 64, 48});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const meta::Bytes input(data, data + size);
    meta::EmfFile emf;
    if (meta::ReadEmf(input, emf)) {
        Play(input);
        meta::Bytes wmf;
        std::vector<int> map;
        if (meta::ConvertEmfToWmf(input, wmf, &map)) {
            meta::WmfFile check;
            if (!meta::ReadWmf(wmf, check))
                std::abort();
            if (map.size() + 1 != emf.records.size())
                std::abort();
        }
    }
    meta::WmfFile wmf;
    if (meta::ReadWmf(input, wmf)) {
        meta::Bytes converted;
        std::vector<int> map;
        if (meta::ConvertWmfToEmf(input, converted, &map)) {
            meta::EmfFile check;
            if (!meta::ReadEmf(converted, check))
                std::abort();
            for (int index : map)
                if (index >= int(wmf.records.size()))
                    std::abort();
            Play(converted);
        }
    }
    meta::Bytes entry;
    if (size > 0 && meta::ReadContainerEntry(input, data[size - 1] % 4, entry)) {
        meta::WmfFile inner;
        (void)meta::ReadWmf(entry, inner);
    }
    return 0;
}
