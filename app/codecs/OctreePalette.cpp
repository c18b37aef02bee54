/*
 * Reduces a set of colours to a palette with an octree, and finds the palette entry nearest to a
 * colour. Build adds every pixel to the tree with one level per bit, top bit first, so that each
 * leaf at depth 8 is one exact colour holding its channel sums and pixel count. ReduceTo then
 * merges the deepest parents of leaves until the leaf count fits, and Collect reads out each
 * leaf's mean colour in child-index order. Nearest is a linear search over the result.
 */
#include "OctreePalette.h"

#include <array>
#include <memory>

namespace {

struct Node {
    // Channel sums and pixel count of everything gathered here, so the mean colour is sum /
    // pixels; 64-bit sums keep large pictures from overflowing.
    uint64_t r = 0, g = 0, b = 0, pixels = 0;
    std::array<std::unique_ptr<Node>, 8> child;
    int level = 0;
    bool leaf = false;
};

class Octree {
public:
    void Add(uint32_t px)
    {
        const int r = int((px >> 16) & 0xFF), g = int((px >> 8) & 0xFF), b = int(px & 0xFF);
        Node* node = &root_;
        for (int level = 0; level < 8 && !node->leaf; ++level) {
            const int bit = 7 - level;
            // The child index takes one bit of each channel at this depth: r gives 4, g 2 and b 1.
            // For example, r = 0x80, g = 0x00 and b = 0xFF at level 0 give 4 + 0 + 1 = 5.
            const int index = (((r >> bit) & 1) << 2) | (((g >> bit) & 1) << 1) | ((b >> bit) & 1);
            if (!node->child[index]) {
                node->child[index] = std::make_unique<Node>();
                node->child[index]->level = level + 1;
                // Only nodes at depth 8 start out as leaves, so each of them stands for exactly
                // one colour.
                if (level + 1 == 8) {
                    node->child[index]->leaf = true;
                    ++leaves_;
                }
            }
            node = node->child[index].get();
        }
        node->r += r;
        node->g += g;
        node->b += b;
        node->pixels += 1;
    }

    void ReduceTo(int maxColours)
    {
        // One merge turns k leaf children into a single leaf, lowering the count by k - 1, so the
        // result can fall below maxColours. The loop also ends once the root itself is a leaf.
        while (leaves_ > maxColours) {
            Node* deepest = nullptr;
            FindDeepestParent(&root_, deepest);
            if (!deepest)
                break;
            Merge(deepest);
        }
    }

    void Collect(std::vector<uint32_t>& out) const { Collect(&root_, out); }

private:
    // The parent of leaves at the greatest depth with the fewest pixels.
    void FindDeepestParent(Node* node, Node*& best)
    {
        if (node->leaf)
            return;
        bool hasLeafChild = false;
        for (auto& c : node->child) {
            if (!c)
                continue;
            if (c->leaf)
                hasLeafChild = true;
            else
                FindDeepestParent(c.get(), best);
        }
        // Only depth decides. Among parents at equal depth, the first one met in depth-first,
        // child-index order wins; pixel counts are never compared.
        if (hasLeafChild && (!best || node->level > best->level))
            best = node;
    }

    void Merge(Node* node)
    {
        int removed = 0;
        for (auto& c : node->child) {
            if (!c)
                continue;
            // A non-leaf child is folded into a leaf first, so its sums already include all its
            // descendants when they are added here.
            if (!c->leaf)
                Merge(c.get());
            node->r += c->r;
            node->g += c->g;
            node->b += c->b;
            node->pixels += c->pixels;
            ++removed;
            c.reset();
        }
        // Each removed child was a leaf by this point, and the node itself becomes one leaf in
        // their place.
        leaves_ -= removed;
        node->leaf = true;
        ++leaves_;
    }

    static void Collect(const Node* node, std::vector<uint32_t>& out)
    {
        if (node->leaf) {
            if (node->pixels) {
                const uint64_t n = node->pixels;
                // The means are truncated integers of at most 255 each, so the shifted channels
                // cannot overlap.
                out.push_back(uint32_t((node->r / n) << 16 | (node->g / n) << 8 | (node->b / n)));
            }
            return;
        }
        for (const auto& c : node->child) {
            if (c)
                Collect(c.get(), out);
        }
    }

    Node root_;
    int leaves_ = 0;
};

}  // namespace

std::vector<uint32_t> OctreePalette::Build(const uint32_t* pixels, size_t count, int maxColours)
{
    Octree tree;
    for (size_t i = 0; i < count; ++i) tree.Add(pixels[i] & 0x00FFFFFF);
    tree.ReduceTo(maxColours);
    std::vector<uint32_t> palette;
    tree.Collect(palette);
    return palette;
}

int OctreePalette::Nearest(const std::vector<uint32_t>& palette, int r, int g, int b)
{
    int best = 0;
    // -1 means no candidate yet; ties keep the lower index, and an empty palette gives index 0.
    long bestDistance = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        const int dr = int((palette[i] >> 16) & 0xFF) - r, dg = int((palette[i] >> 8) & 0xFF) - g,
                  db = int(palette[i] & 0xFF) - b;
        const long d = long(dr) * dr + long(dg) * dg + long(db) * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    return best;
}
