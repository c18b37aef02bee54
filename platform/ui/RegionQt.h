#pragma once
// Conversions between Region and QRegion, for shaped windows and clipping.
#include <QRegion>

#include "ui/Region.h"

namespace ui {

QRegion ToQRegion(const Region& region);
Region FromQRegion(const QRegion& region);

}  // namespace ui
