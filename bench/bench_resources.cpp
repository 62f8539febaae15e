// Costs of the two decoders every level start and every screen pays: expanding a map plane through
// both stages, and Huffman-decoding graphics chunks (a noisy full-screen picture, and every chunk of
// the forged set as the loader decodes them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "formats/graphics_archive.h"
#include "formats/map_archive.h"
#include "resources/graphics_archive.h"
#include "resources/map_archive.h"
#include "support/bench_first_level.h"

namespace {

// A plane shaped like a level: walls around rooms of floor, doors, scattered objects.
std::vector<uint16_t> LevelLikePlane(uint32_t seed)
{
    // The plane is 64 x 64 words and starts as solid wall (1); the rooms are then carved out of
    // it.
    std::vector<uint16_t> plane(4096, 1);
    // The generator steps the by-value seed parameter, so a given seed lays out the same plane on
    // each call. The low eight bits are dropped because they repeat soonest in a power-of-two
    // modulus.
    auto next = [&seed] {
        seed = seed * 1664525 + 1013904223;
        return seed >> 8;
    };
    for (int room = 0; room < 14; room++) {
        const int w = 4 + (int)(next() % 10), h = 4 + (int)(next() % 10);
        // Sides run from 4 to 13 and x0 is at most 62 - w, so a room ends by column 61 and the
        // outer wall stays whole; rows work the same way.
        const int x0 = 1 + (int)(next() % (62 - w)), y0 = 1 + (int)(next() % (62 - h));
        const uint16_t floor = (uint16_t)(107 + room % 30);
        for (int y = y0; y < y0 + h; y++)
            for (int x = x0; x < x0 + w; x++)
                plane[(size_t)(y * 64 + x)] = next() % 23 == 0 ? (uint16_t)(23 + next() % 40) : floor;
        // A door goes in the middle of the room's top row; a later room that overlaps it may
        // overwrite it.
        plane[(size_t)(y0 * 64 + x0 + w / 2)] = (uint16_t)(90 + next() % 2);
    }
    return plane;
}

void BM_MapPlaneExpand(benchmark::State &state)
{
    const std::vector<uint16_t> plane = LevelLikePlane(7);
    // CA_RunLengthExpand takes no tag argument, so the tag goes in this global and the compressor
    // is given the same value.
    rlewtag = 0xFEED;
    const FgBytes stored = FG_CompressPlane(plane.data(), rlewtag);
    // The first stored word is the byte length after the first stage; it sizes the intermediate
    // buffer and is skipped as input.
    const uint32_t expanded = FG_Get16(stored.data());
    std::vector<uint16_t> intermediate(expanded / 2 + 1), out(4096);
    for (auto _ : state) {
        CA_NearFarExpand(stored.data() + 2, (uint32_t)stored.size() - 2, intermediate.data(), expanded);
        // The second stage starts past the intermediate's own leading word, hence the 2 bytes
        // taken off its length.
        CA_RunLengthExpand((const uint8_t *)(intermediate.data() + 1), expanded - 2, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    // Compared once after the loop, outside the timing; 8192 is 4096 words of two bytes.
    if (memcmp(out.data(), plane.data(), 8192))
        state.SkipWithError("the plane did not come back");
    state.SetBytesProcessed((int64_t)state.iterations() * 8192);
    state.counters["stored_bytes"] = (double)stored.size();
}
BENCHMARK(BM_MapPlaneExpand);

void BM_HuffmanDecodeScreen(benchmark::State &state)
{
    // A full-screen picture with smooth areas and detail, as title screens have.
    FgBytes pixels(64000);
    uint32_t seed = 3;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            seed = seed * 1664525 + 1013904223;
            // Blocks of 20 x 25 pixels share a base colour and two random bits add noise: x = 100,
            // y = 50 gives (5 + 2) * 8 = 56, so 56 to 59.
            pixels[(size_t)(y * 320 + x)] = (uint8_t)((x / 20 + y / 25) * 8 + ((seed >> 28) & 3));
        }
    const FgBytes planar = FG_Planarize(pixels.data(), 320, 200);
    // Counted over the planar bytes, since those are what gets encoded.
    uint64_t counts[256] = {};
    for (uint8_t b : planar)
        counts[b]++;
    const FgHuffTree built = FG_BuildHuffmanTree(counts);
    // A binary tree with 256 leaves has 255 inner nodes.
    std::vector<huffnode> tree(255);
    for (int i = 0; i < 255; i++)
        tree[(size_t)i] = {built.nodes[i][0], built.nodes[i][1]};
    const FgBytes coded = FG_HuffmanEncode(built, planar.data(), planar.size());
    std::vector<uint8_t> out(planar.size());
    for (auto _ : state) {
        CA_HuffmanDecode(tree.data(), coded.data(), (uint32_t)coded.size(), out.data(), (uint32_t)out.size());
        benchmark::DoNotOptimize(out.data());
    }
    if (memcmp(out.data(), planar.data(), out.size()))
        state.SkipWithError("the picture did not come back");
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)out.size());
    state.counters["coded_bytes"] = (double)coded.size();
}
BENCHMARK(BM_HuffmanDecodeScreen);

void BM_HuffmanDecodeArchive(benchmark::State &state)
{
    const std::string dir = ForgedSetDir() + "/";
    FgBytes dict, head, graph;
    if (!FG_ReadFile(dir + "vgadict.bk6", dict) || !FG_ReadFile(dir + "vgahead.bk6", head) ||
        !FG_ReadFile(dir + "vgagraph.bk6", graph) || dict.size() < 4 * HUFFNODES) {
        state.SkipWithError("the forged set's graphics archive could not be read");
        return;
    }
    std::vector<huffnode> tree(HUFFNODES);
    for (int i = 0; i < HUFFNODES; i++)
        tree[(size_t)i] = {(uint16_t)FG_Get16(&dict[4 * (size_t)i]), (uint16_t)FG_Get16(&dict[4 * (size_t)i + 2])};
    // Every chunk with a size field, as the loader takes it; the tile chunk has none and is left out.
    struct chunk {
        // Points into graph, which must stay unchanged while the chunks are in use.
        const uint8_t *coded;
        uint32_t codedLength, size;
    };
    std::vector<chunk> chunks;
    std::vector<int64_t> starts;   // -1 for an absent chunk
    // Offsets are three bytes each, with 0xFFFFFF marking an absent chunk.
    for (size_t i = 0; i + 3 <= head.size(); i += 3)
        starts.push_back(FG_Get24(&head[i]) == 0xFFFFFF ? -1 : (int64_t)FG_Get24(&head[i]));
    int64_t total = 0;
    uint32_t largest = 0;
    for (size_t c = 0; c < starts.size(); c++) {
        // A chunk ends where the next present one starts, so absent entries are stepped over; the
        // last offset serves only as an end.
        size_t next = c + 1;
        while (next < starts.size() && starts[next] < 0)
            next++;
        if (starts[c] < 0 || next == starts.size() || (int)c == TILE8CHUNK || starts[next] <= starts[c] + 4 ||
            starts[next] > (int64_t)graph.size())
            continue;
        const uint32_t size = FG_Get32(&graph[(size_t)starts[c]]);
        const uint32_t codedLength = (uint32_t)(starts[next] - starts[c] - 4);
        // A decoded byte costs at least one bit, so 100 coded bytes yield at most 800; a size of
        // 808 or more is rejected there.
        if (size && size / 8 <= codedLength) {
            chunks.push_back({&graph[(size_t)starts[c] + 4], codedLength, size});
            total += size;
            largest = std::max(largest, size);
        }
    }
    // One buffer, sized for the largest chunk, is reused so that no allocation is timed.
    std::vector<uint8_t> out(largest);
    for (auto _ : state) {
        for (const chunk &c : chunks) {
            if (!CA_HuffmanDecode(tree.data(), c.coded, c.codedLength, out.data(), c.size)) {
                state.SkipWithError("a chunk did not decode");
                return;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * total);
    state.counters["chunks"] = (double)chunks.size();
}
BENCHMARK(BM_HuffmanDecodeArchive);

} // namespace

BENCHMARK_MAIN();
