#pragma once
// The optimiser's pages from its page file ("BC.cmf", a container of
// placeable Windows metafiles): entry i is read into a MetaDocument when page
// i + 1 is loaded and played scaled into the optimiser's picture; an entry
// that is missing or damaged fails to load and leaves the page as it was.
#include <memory>
#include <string>

#include "BCOptimizing.h"

std::unique_ptr<OptimizerPages> OpenOptimizerPages(const std::string& path);
