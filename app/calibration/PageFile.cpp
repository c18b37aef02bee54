#include "PageFile.h"

#include "MetaDocument.h"
#include "ui/MetaCanvas.h"

namespace {

// Each page is loaded into the optimiser's own MetaDocument, as any drawing
// the program opens; a failed load keeps the page that was there.
class PageFile : public OptimizerPages {
public:
    explicit PageFile(std::string path) : path_(std::move(path)) { }

    bool Load(int index) override
    {
        if (index < 0)
            return false;
        MetaDocument next(nullptr);
        if (!next.Load(path_, index))
            return false;
        doc_ = std::move(next);
        return true;
    }
    void Play(ui::Image& target) override
    {
        if (!doc_.HasData())
            return;
        ui::DrawMetafile(doc_.EmfBits(), target, {0, 0, target.Width(), target.Height()});
    }

private:
    std::string path_;
    MetaDocument doc_{nullptr};
};

}  // namespace

std::unique_ptr<OptimizerPages> OpenOptimizerPages(const std::string& path) { return std::make_unique<PageFile>(path); }
