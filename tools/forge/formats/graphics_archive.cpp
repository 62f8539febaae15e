// The graphics archive writer: the inverse of the engine's Huffman decoder and chunk loader.
#include "graphics_archive.h"

#include <algorithm>

// Compresses the graphics chunks with one Huffman tree shared by the whole archive.
// FG_WriteGraphicsArchive counts the bytes of the chunks it will write, builds the tree, stores it
// as the dictionary, and then codes each chunk while recording where it starts. FG_Planarize and
// FG_EncodeFont run earlier, turning pictures and fonts into the bytes such chunks hold.
FgHuffTree FG_BuildHuffmanTree(const uint64_t counts[256])
{
    // Items 0-255 are the leaves, 256 + n is node n; nodes are numbered in merge order, so the
    // last merge, the root, is node 254.
    struct Item {
        uint64_t weight;
        uint32_t id;
    };
    std::vector<Item> items;
    for (uint32_t b = 0; b < 256; b++)
        items.push_back({counts[b], b});
    FgHuffTree tree{};
    // Leaves and nodes have distinct ids, so no two items compare equal and the result does not
    // depend on how std::sort treats ties.
    auto lighter = [](const Item &a, const Item &b) { return a.weight != b.weight ? a.weight < b.weight : a.id < b.id; };
    // Each round replaces two items by one, so 255 rounds bring 256 items down to the root.
    for (int node = 0; node < 255; node++) {
        std::sort(items.begin(), items.end(), lighter);
        const Item a = items[0], b = items[1];
        tree.nodes[node][0] = (uint16_t)a.id;
        tree.nodes[node][1] = (uint16_t)b.id;
        items.erase(items.begin(), items.begin() + 2);
        items.push_back({a.weight + b.weight, 256u + (uint32_t)node});
    }
    return tree;
}

FgBytes FG_HuffmanEncode(const FgHuffTree &tree, const uint8_t *data, size_t length)
{
    // Each byte's path from the root, as a list of bits.
    std::vector<std::vector<uint8_t>> codes(256);
    struct Step {
        uint32_t node;
        std::vector<uint8_t> path;
    };
    // Walks the tree from the root, node 254, with an explicit stack. Entry 0 of a node adds a 0
    // bit to the path and entry 1 a 1 bit.
    std::vector<Step> stack{{254, {}}};
    while (!stack.empty()) {
        Step step = std::move(stack.back());
        stack.pop_back();
        for (int bit = 0; bit < 2; bit++) {
            std::vector<uint8_t> path = step.path;
            path.push_back((uint8_t)bit);
            const uint32_t next = tree.nodes[step.node][bit];
            if (next < 256)
                codes[next] = std::move(path);
            else
                stack.push_back({next - 256, std::move(path)});
        }
    }
    FgBytes out;
    uint8_t current = 0, mask = 1;
    for (size_t i = 0; i < length; i++) {
        for (uint8_t bit : codes[data[i]]) {
            if (bit)
                current |= mask;
            // The cast drops the ninth bit, so the mask becomes 0 after eight bits and the full
            // byte is flushed.
            mask = (uint8_t)(mask << 1);
            if (!mask) {
                out.push_back(current);
                current = 0;
                mask = 1;
            }
        }
    }
    // A mask of 1 means no bits are pending, so empty input yields no output.
    if (mask != 1)
        out.push_back(current);
    return out;
}

void FG_WriteGraphicsArchive(const std::vector<FgGrChunk> &chunks, size_t offsetCount, FgBytes &vgadict,
                             FgBytes &vgahead, FgBytes &vgagraph)
{
    // One of the offsets is the end offset, hence the minus 1. offsetCount must be at least 1, or
    // the unsigned subtraction wraps around.
    const size_t written = std::min(chunks.size(), offsetCount - 1);
    uint64_t counts[256] = {};
    for (size_t i = 0; i < written; i++)
        if (chunks[i].present)
            for (uint8_t b : chunks[i].bytes)
                counts[b]++;
    const FgHuffTree tree = FG_BuildHuffmanTree(counts);

    vgadict.clear();
    for (const auto &node : tree.nodes) {
        FG_Put16(vgadict, node[0]);
        FG_Put16(vgadict, node[1]);
    }
    vgahead.clear();
    vgagraph.clear();
    for (size_t i = 0; i < offsetCount - 1; i++) {
        // Numbers past the end of chunks are treated like absent ones and add nothing to vgagraph.
        if (i >= written || !chunks[i].present) {
            FG_Put24(vgahead, 0xFFFFFF);
            continue;
        }
        FG_Put24(vgahead, (uint32_t)vgagraph.size());
        if (chunks[i].sizeField)
            FG_Put32(vgagraph, (uint32_t)chunks[i].bytes.size());
        FG_Append(vgagraph, FG_HuffmanEncode(tree, chunks[i].bytes.data(), chunks[i].bytes.size()));
    }
    FG_Put24(vgahead, (uint32_t)vgagraph.size());
}

FgBytes FG_Planarize(const uint8_t *pixels, int width, int height)
{
    const int quarter = width / 4;
    FgBytes out((size_t)width * height);
    // Column x goes to plane x % 4. In an 8 x 2 picture, pixel (5, 1) lands at 1 * 2 * 2 + 1 * 2 +
    // 1 = 7.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            out[(size_t)(x % 4) * quarter * height + (size_t)y * quarter + x / 4] = pixels[(size_t)y * width + x];
    return out;
}

FgBytes FG_EncodeFont(const FgFont &font)
{
    FgBytes out;
    FG_Put16(out, (uint32_t)font.height);
    out.resize(2 + 2 * 256 + 256);
    for (int c = 0; c < 256; c++) {
        // Offsets count from the start of the chunk, so the first glyph is at 770. A glyph without
        // bytes shares its offset with the next one.
        FG_Set16(out, 2 + 2 * c, (uint32_t)out.size());
        out[2 + 512 + c] = font.widths[c];
        FG_Append(out, font.glyphs[c]);
    }
    return out;
}
