#include "PageFile.h"

#include <fstream>
#include <iterator>

#include "MetaContainer.h"
#include "MetaFiles.h"
#include "ui/MetaCanvas.h"

namespace {

class PageFile : public OptimizerPages {
public:
    explicit PageFile(meta::Bytes file) : file_(std::move(file)) { }

    bool Load(int index) override
    {
        meta::Bytes entry;
        meta::WmfFile wmf;
        if (index < 0 || !meta::ReadContainerEntry(file_, uint32_t(index), entry) || !meta::ReadWmf(entry, wmf))
            return false;
        page_ = std::move(entry);
        return true;
    }
    void Play(ui::Image& target) override
    {
        if (!page_.empty())
            ui::DrawMetafile(page_, target, {0, 0, target.Width(), target.Height()});
    }

private:
    meta::Bytes file_;
    meta::Bytes page_;
};

}  // namespace

std::unique_ptr<OptimizerPages> OpenOptimizerPages(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    meta::Bytes bytes((std::istreambuf_iterator<char>(in)), {});
    return std::make_unique<PageFile>(std::move(bytes));
}
