// The cdplay module's entry point.

#include <memory>

#include "PlugInGlue.h"
#include "TalCdaOut.h"

TNA_PLUGIN_EXPORT AudioSourceInterface* GetInterface()
{
    return CreatePcmSourceInterface(std::make_unique<TalCdaOut>(), kSourcePcmFile);
}
