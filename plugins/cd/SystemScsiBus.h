#pragma once
// The buses the CD source reads through: the system's, SG_IO on the drives
// /dev/sr0, /dev/sr1 ..., and the one in use, which is a bus a test installed
// (SetScsiBus) or else the system's.
#include "ScsiBus.h"

namespace tna {

ScsiBus& SystemScsiBus();
ScsiBus& CurrentScsiBus();

}  // namespace tna
