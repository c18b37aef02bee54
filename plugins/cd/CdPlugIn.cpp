// The cdplay module's entry point.

#include <memory>
#include <vector>

#include "CdTrackList.h"
#include "PlugInGlue.h"
#include "SystemScsiBus.h"
#include "TalCdaOut.h"

namespace {

// The discs' tracks as the open button lists them, read afresh at index 0 (on
// the window thread, as every slot is called).
std::int32_t GetItem(void*, std::int32_t index, SourceItem* out)
{
    static std::vector<cd::CdOffer> offers;
    if (!out || out->size != sizeof(SourceItem) || index < 0)
        return 0;
    if (index == 0)
        offers = cd::CdOffers(cd::ListCdTracks(tna::CurrentScsiBus()));
    if (std::size_t(index) >= offers.size())
        return 0;
    const cd::CdOffer& offer = offers[std::size_t(index)];
    out->flags = offer.selectable ? kItemSelectable : 0;
    out->text = offer.text.c_str();
    out->openName = offer.fileName.c_str();
    return 1;
}

}  // namespace

TNA_PLUGIN_EXPORT AudioSourceInterface* GetInterface()
{
    AudioSourceInterface* record = CreatePcmSourceInterface(std::make_unique<TalCdaOut>(), kSourcePcmFile);
    if (record)
        record->GetItem = &GetItem;
    return record;
}
