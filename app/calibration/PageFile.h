#pragma once
// The optimiser's pages from its page file ("BC.cmf", a container of
// placeable Windows metafiles): entry i is read when page i + 1 is loaded
// and played scaled into the optimiser's picture. The file is read once, when
// the source is made; an entry that is missing or damaged fails to load.
#include <memory>
#include <string>

#include "BCOptimizing.h"

std::unique_ptr<OptimizerPages> OpenOptimizerPages(const std::string& path);
