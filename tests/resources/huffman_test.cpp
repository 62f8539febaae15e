// The table-driven Huffman decoder against the decoder it replaced, which walked the tree one bit
// at a time: the same answer and the same bytes on every chunk of both forged sets, on random
// trees (deep ones whose codes outgrow the table's window, and damaged ones that lead outside
// themselves or round in circles) and at every length near where a stream runs out.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bytes.h"
#include "resources/graphics_archive.h"

namespace {

// The walking decoder as the program had it.
bool WalkingDecode(const huffnode *tree, const uint8_t *source, uint32_t sourceLength, uint8_t *dest, uint32_t length)
{
    const uint8_t *end = source + sourceLength;
    if (source == end)
        return false;
    uint8_t value = *source++;
    uint8_t mask = 1;
    const huffnode *node = &tree[HUFFROOT];
    uint8_t *out = dest;
    const uint8_t *outEnd = dest + length;
    for (;;) {
        const uint16_t next = (value & mask) ? node->bit1 : node->bit0;
        if (mask == 0x80) {
            mask = 1;
            if (next < 256 && out + 1 == outEnd) {
                *out = (uint8_t)next;
                return true;
            }
            if (source == end)
                return false;
            value = *source++;
        } else {
            mask = (uint8_t)(mask << 1);
        }
        if (next < 256) {
            *out++ = (uint8_t)next;
            if (out == outEnd)
                return true;
            node = &tree[HUFFROOT];
        } else {
            if (next - 256 >= HUFFNODES)
                return false;
            node = &tree[next - 256];
        }
    }
}

// Decodes `length` bytes both ways; both must succeed or fail together, and agree when they succeed.
void ExpectSameDecode(const std::vector<huffnode> &tree, const std::vector<uint8_t> &source, uint32_t length)
{
    std::vector<uint8_t> walked(length), looked(length);
    const bool walkedOk = WalkingDecode(tree.data(), source.data(), (uint32_t)source.size(), walked.data(), length);
    const bool lookedOk = CA_HuffmanDecode(tree.data(), source.data(), (uint32_t)source.size(), looked.data(), length);
    ASSERT_EQ(lookedOk, walkedOk) << "length " << length << " of " << source.size() << " coded bytes";
    if (walkedOk) {
        ASSERT_EQ(looked, walked) << "length " << length;
    }
}

// The most bytes the walking decoder takes from `source` (0 when not even one): success is a
// prefix property, so it is found by halving.
uint32_t LongestDecode(const std::vector<huffnode> &tree, const std::vector<uint8_t> &source)
{
    uint32_t good = 0, bad = (uint32_t)source.size() * 8 + 1;
    std::vector<uint8_t> out(bad);
    while (bad - good > 1) {
        const uint32_t mid = good + (bad - good) / 2;
        (WalkingDecode(tree.data(), source.data(), (uint32_t)source.size(), out.data(), mid) ? good : bad) = mid;
    }
    return good;
}

// The lengths where the two loops of the decoder hand over: the first few, the middle, and each
// side of where the stream runs out.
void ExpectSameDecodeNearTheEnds(const std::vector<huffnode> &tree, const std::vector<uint8_t> &source)
{
    const uint32_t longest = LongestDecode(tree, source);
    std::vector<uint32_t> lengths = {1, 2, 3, 4, 5, 6, longest / 2, longest - 3, longest - 2, longest - 1, longest,
                                     longest + 1};
    for (uint32_t length : lengths) {
        if (length >= 1 && length <= longest + 1)
            ExpectSameDecode(tree, source, length);
        if (testing::Test::HasFatalFailure())
            return;
    }
}

std::vector<huffnode> TreeFromFile(const FgBytes &dict)
{
    std::vector<huffnode> tree(HUFFNODES);
    for (int i = 0; i < HUFFNODES; i++)
        tree[(size_t)i] = {(uint16_t)FG_Get16(&dict[4 * (size_t)i]), (uint16_t)FG_Get16(&dict[4 * (size_t)i + 2])};
    return tree;
}

TEST(HuffmanTable, EveryChunkOfBothForgedSetsDecodesAsBefore)
{
    const struct {
        const char *dir, *ext;
    } sets[] = {{"bk6", "bk6"}, {"bk1-share", "bk1"}};
    for (const auto &set : sets) {
        SCOPED_TRACE(set.dir);
        const std::string base = std::string(BRAKMOOR_BUILD_DIR "/data/") + set.dir + "/";
        FgBytes dict, head, graph;
        ASSERT_TRUE(FG_ReadFile(base + "vgadict." + set.ext, dict) && FG_ReadFile(base + "vgahead." + set.ext, head) &&
                    FG_ReadFile(base + "vgagraph." + set.ext, graph));
        ASSERT_GE(dict.size(), 4u * HUFFNODES);
        const std::vector<huffnode> tree = TreeFromFile(dict);
        std::vector<uint32_t> starts;
        for (size_t i = 0; i + 3 <= head.size(); i += 3)
            if (FG_Get24(&head[i]) != 0xFFFFFF)
                starts.push_back(FG_Get24(&head[i]));
        int chunks = 0;
        for (size_t c = 0; c + 1 < starts.size(); c++) {
            if (starts[c + 1] <= starts[c] || starts[c + 1] > graph.size())
                continue;
            SCOPED_TRACE(testing::Message() << "chunk at " << starts[c]);
            const std::vector<uint8_t> whole(graph.begin() + starts[c], graph.begin() + starts[c + 1]);
            ExpectSameDecodeNearTheEnds(tree, whole);
            // As the loader decodes a chunk: after its size field, to exactly that size.
            if (whole.size() > 4) {
                const std::vector<uint8_t> coded(whole.begin() + 4, whole.end());
                const uint32_t size = FG_Get32(whole.data());
                if (size && size / 8 <= coded.size())
                    ExpectSameDecode(tree, coded, size);
            }
            if (HasFatalFailure())
                return;
            chunks++;
        }
        EXPECT_GT(chunks, 100);
    }
}

// A full tree over the 256 bytes, joined at random: `comb` joins each new node to the one before,
// which makes codes of up to 255 bits.
std::vector<huffnode> RandomTree(std::mt19937 &rng, bool comb)
{
    std::vector<uint16_t> open(256);
    for (int i = 0; i < 256; i++)
        open[(size_t)i] = (uint16_t)i;
    std::shuffle(open.begin(), open.end(), rng);
    std::vector<huffnode> tree;
    while (open.size() > 1) {
        const size_t a = comb ? open.size() - 1 : rng() % open.size();
        const uint16_t first = open[a];
        open.erase(open.begin() + (ptrdiff_t)a);
        const size_t b = comb ? rng() % open.size() : rng() % open.size();
        const uint16_t second = open[b];
        open.erase(open.begin() + (ptrdiff_t)b);
        tree.push_back(rng() & 1 ? huffnode{first, second} : huffnode{second, first});
        open.push_back((uint16_t)(256 + tree.size() - 1));
    }
    return tree;
}

TEST(HuffmanTable, RandomTreesAndStreamsDecodeAsBefore)
{
    std::mt19937 rng(2026);
    const struct {
        const char *name;
        bool comb;
        int damage;   // entries overwritten with a wrong node number
    } kinds[] = {{"random", false, 0}, {"deep", true, 0}, {"damaged", false, 3}, {"deep and damaged", true, 2}};
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.name);
        for (int round = 0; round < 60; round++) {
            std::vector<huffnode> tree = RandomTree(rng, kind.comb);
            for (int d = 0; d < kind.damage; d++) {
                // The root (a circle), the first number past the tree, any node, the largest number.
                const uint16_t wrong[] = {256 + HUFFROOT, 256 + HUFFNODES, (uint16_t)(256 + rng() % HUFFNODES), 0xFFFF};
                huffnode &n = tree[rng() % tree.size()];
                (rng() & 1 ? n.bit0 : n.bit1) = wrong[rng() % 4];
            }
            std::vector<uint8_t> source(rng() % 700);
            // Skewed towards zero bits too, so that deep codes along one side get used.
            const bool sparse = rng() & 1;
            for (uint8_t &b : source)
                b = sparse ? (uint8_t)(rng() & rng() & rng()) : (uint8_t)rng();
            SCOPED_TRACE(testing::Message() << "round " << round << ", " << source.size() << " coded bytes");
            ExpectSameDecodeNearTheEnds(tree, source);
            if (HasFatalFailure())
                return;
        }
    }
}

} // namespace
