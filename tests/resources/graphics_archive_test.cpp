// The graphics archive: the forge's Huffman coder and archive writer against the engine's decoder
// and chunk loader, the offset-count check, full-screen pictures, and damaged archives.
#include "res_fixture.h"

#include "content.h"
#include "formats/graphics_archive.h"
#include "resources/graphics_archive.h"
#include "support/screen.h"
#include "video/screen.h"

namespace {

// Copies the forge's tree index for index into the decoder's node type, the first entry of each
// pair serving a 0 bit and the second a 1 bit. The order must stay as it is, because entries name
// other nodes by their number plus 256.
std::vector<huffnode> Nodes(const FgHuffTree &tree)
{
    std::vector<huffnode> nodes(255);
    for (int i = 0; i < 255; i++)
        nodes[(size_t)i] = {tree.nodes[i][0], tree.nodes[i][1]};
    return nodes;
}

// Each source gets a tree built from its own byte counts. The tree's shape is checked before the
// coded bytes go through the engine's decoder, so a malformed tree shows up as such and not only
// as wrong output.
TEST(Huffman, RoundTripWithTreesBuiltFromTheData)
{
    struct Case {
        const char *name;
        FgBytes data;
    };
    FgBytes noise, skewed, every, single(777, 42);
    uint32_t seed = 99;
    // A fixed seed gives the same bytes on every run. In `skewed`, a top byte below 200 becomes
    // 17, which covers about 78 percent of the draws; the rest take the next lower byte of the
    // seed.
    for (int i = 0; i < 5000; i++) {
        seed = seed * 1103515245 + 12345;
        noise.push_back((uint8_t)(seed >> 24));
        skewed.push_back((uint8_t)((seed >> 24) < 200 ? 17 : seed >> 16));
    }
    for (int i = 0; i < 256; i++)
        every.push_back((uint8_t)i);
    const Case cases[] = {{"noise", noise}, {"skewed", skewed}, {"every byte once", every}, {"one byte value", single}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        uint64_t counts[256] = {};
        for (uint8_t b : c.data)
            counts[b]++;
        const FgHuffTree tree = FG_BuildHuffmanTree(counts);
        // Every byte is a leaf exactly once and every node but the root is entered exactly once.
        std::vector<int> leaves(256), entered(255);
        // An entry below 256 is a byte value, anything else a node number plus 256. The 255 nodes
        // hold 510 entries: 256 leaves and one link to each of the 254 nodes below the root. Bytes
        // that never occur in the source need a leaf too, which "one byte value" puts to the test.
        for (int n = 0; n < 255; n++)
            for (uint16_t e : tree.nodes[n])
                e < 256 ? leaves[e]++ : entered[e - 256]++;
        for (int b = 0; b < 256; b++)
            EXPECT_EQ(leaves[(size_t)b], 1) << "byte " << b;
        for (int n = 0; n < 254; n++)
            EXPECT_EQ(entered[(size_t)n], 1) << "node " << n;
        EXPECT_EQ(entered[254], 0) << "the root";

        const FgBytes coded = FG_HuffmanEncode(tree, c.data.data(), c.data.size());
        const std::vector<huffnode> nodes = Nodes(tree);
        std::vector<uint8_t> out(c.data.size());
        ASSERT_TRUE(CA_HuffmanDecode(nodes.data(), coded.data(), (uint32_t)coded.size(), out.data(), (uint32_t)out.size()));
        EXPECT_EQ(out, c.data);
        // Success at full length and failure one byte shorter together show that the encoder's
        // last byte carries needed bits and is not padding.
        EXPECT_FALSE(CA_HuffmanDecode(nodes.data(), coded.data(), (uint32_t)coded.size() - 1, out.data(), (uint32_t)out.size()))
            << "one coded byte short";
    }
    uint64_t counts[256] = {};
    for (uint8_t b : skewed)
        counts[b]++;
    // If 17 takes one bit and the other values about nine, the average is near 2.8 bits per byte,
    // well below the four that this limit allows.
    EXPECT_LT(FG_HuffmanEncode(FG_BuildHuffmanTree(counts), skewed.data(), skewed.size()).size(), skewed.size() / 2)
        << "a skewed source must shrink";
}

TEST(Huffman, DecodeEndsOnTheLastBitAndRejectsBadTrees)
{
    // One bit per byte: 0 gives 'A', 1 gives 'B'.
    std::vector<huffnode> tree(255, huffnode{0, 0});
    // Node 254 is the root, where each code starts. Both of its entries are bytes, so the zeroed
    // nodes are never entered.
    tree[254] = {'A', 'B'};
    // Exactly one source byte, allocated on its own so that any further read is out of bounds.
    std::unique_ptr<uint8_t[]> source(new uint8_t[1]{0xA5});
    uint8_t out[9] = {};
    ASSERT_TRUE(CA_HuffmanDecode(tree.data(), source.get(), 1, out, 8));
    // Bits are taken from the lowest up: 0xA5 is 10100101 in binary and reads as 1,0,1,0,0,1,0,1.
    // The eighth output byte uses the last bit, so the decoder must stop there without fetching
    // another source byte. `out` has room for nine, so the failure below comes from the source
    // running out.
    EXPECT_EQ(std::string((char *)out, 8), "BABAABAB");
    EXPECT_FALSE(CA_HuffmanDecode(tree.data(), source.get(), 1, out, 9));

    // The entry names node 300, while the tree ends at 254. The first bit of 0xA5 is 1 and still
    // gives 'B'; the second is 0 and follows the bad entry.
    tree[254] = {256 + 300, 'B'};
    EXPECT_FALSE(CA_HuffmanDecode(tree.data(), source.get(), 1, out, 8)) << "a node number past the tree";
    // A zero length or a null destination ends with a fatal message, unlike damaged data, which
    // only makes the decoder return false.
    EXPECT_FATAL(CA_HuffmanDecode(tree.data(), source.get(), 1, out, 0), "length or dest is null!");
    EXPECT_FATAL(CA_HuffmanDecode(tree.data(), source.get(), 1, nullptr, 4), "length or dest is null!");
}

// A font of height 3 in which 'A' to 'Z' are 2 wide; every other character has no glyph.
FgBytes SmallFont()
{
    FgFont font{};
    font.height = 3;
    // Each glyph is 2 x 3 = 6 bytes filled with its own character code. The 26 glyphs add 156
    // bytes to the 770 of the header, 926 in all, and the font damage cases below quote offsets
    // that depend on this.
    for (int c = 'A'; c <= 'Z'; c++) {
        font.widths[c] = 2;
        font.glyphs[c].assign(6, (uint8_t)c);
    }
    return FG_EncodeFont(font);
}

// Keeps an archive both as editable chunks and as the three files made from them. A test may
// change `chunks` and call WriteArchive again, or damage copies of `dict`, `head` and `graph`,
// which hold the bytes last written.
class GraphicsArchive : public ResourceDir {
  protected:
    // A small archive in this edition's numbering: the size table, a few pictures, the tiles.
    void SetUp() override
    {
        ResourceDir::SetUp();
        chunks.assign(NUMCHUNKS, FgGrChunk{});
        FgBytes sizes;
        // Widths cycle through five values and heights through seven, so a pair repeats only after
        // 35 pictures and a shifted index shows. Picture 8, for example, is 16 wide and 2 high.
        for (int p = 0; p < PICCOUNT; p++) {
            FG_Put16(sizes, (uint32_t)(4 + 4 * (p % 5)));
            FG_Put16(sizes, (uint32_t)(1 + p % 7));
        }
        chunks[0] = {true, true, sizes};
        // Start value, step and length all depend on the chunk number, so mixing up two neighbours
        // cannot pass. Chunk 7 has 71 bytes, starting at 91 and rising by 4.
        for (int c = 1; c < NUMCHUNKS; c++) {
            FgBytes bytes;
            for (int i = 0; i < 50 + c * 3; i++)
                bytes.push_back((uint8_t)(c * 13 + i * (c % 4 + 1)));
            chunks[(size_t)c] = {true, true, bytes};
        }
        // The loader checks fonts as it reads them, so the arbitrary bytes from the loop above
        // would be refused here.
        for (int f = 0; f < FONTCOUNT; f++)
            chunks[(size_t)(FONTCHUNK + f)] = {true, true, SmallFont()};
        chunks[TILE8CHUNK] = {true, false, FgBytes(TILE8SIZE, 9)};
        for (int i = 0; i < TILE8SIZE; i++)
            chunks[TILE8CHUNK].bytes[(size_t)i] = (uint8_t)(i % 251);
        // With two absent chunks in a row, the end of chunk 4 has to come from the offset of chunk
        // 7, not from the next entry.
        chunks[5].present = false;
        chunks[6].present = false;
    }
    // The default count is one offset for each chunk plus one for the end of the last. Another
    // count changes how many entries the header gets.
    void WriteArchive(size_t offsets = NUMCHUNKS + 1)
    {
        FG_WriteGraphicsArchive(chunks, offsets, dict, head, graph);
        Write("vgadict", dict);
        Write("vgahead", head);
        Write("vgagraph", graph);
    }
    std::vector<FgGrChunk> chunks;
    FgBytes dict, head, graph;
};

TEST_F(GraphicsArchive, ChunksComeBackAsWritten)
{
    WriteArchive();
    CA_OpenGraphics();
    ASSERT_TRUE(CA_PicSizesLoaded());
    for (int p = 0; p < PICCOUNT; p++) {
        EXPECT_EQ(picsizes[p].width, 4 + 4 * (p % 5));
        EXPECT_EQ(picsizes[p].height, 1 + p % 7);
    }
    EXPECT_EQ(grstarts[5], -1);
    EXPECT_EQ(grstarts[6], -1);
    for (int c = 1; c < NUMCHUNKS; c++) {
        // Loading an absent chunk is no error: it returns and leaves the pointer null.
        CA_LoadGrChunk(c);
        if (!chunks[(size_t)c].present) {
            EXPECT_EQ(grchunks[c], nullptr) << "absent chunk " << c;
            continue;
        }
        ASSERT_NE(grchunks[c], nullptr) << c;
        EXPECT_EQ(0, memcmp(grchunks[c], chunks[(size_t)c].bytes.data(), chunks[(size_t)c].bytes.size())) << c;
    }
    // Loading again keeps the chunk; dropping frees it.
    uint8_t *before = grchunks[4];
    CA_LoadGrChunk(4);
    EXPECT_EQ(grchunks[4], before);
    CA_DropGrChunk(4);
    EXPECT_EQ(grchunks[4], nullptr);
    EXPECT_FATAL(CA_LoadGrChunk(NUMCHUNKS), "CA_LoadGrChunk: chunk .* is outside the chunk table");
    EXPECT_FATAL(CA_LoadGrChunk(-1), "CA_LoadGrChunk: chunk -1 is outside the chunk table");
    CA_Close();
    EXPECT_FALSE(CA_PicSizesLoaded());
}

TEST_F(GraphicsArchive, SizeTableDecodesExactlyItsOwnLengthWhateverItsSizeFieldSays)
{
    WriteArchive();
    // Chunk 0 starts at offset 0 of vgagraph, so this overwrites its size field. The last picture
    // is checked because its entry lies at the end of the table, where a short decode would show.
    FG_Set32(graph, 0, 12345);
    Write("vgagraph", graph);
    CA_OpenGraphics();
    EXPECT_EQ(picsizes[PICCOUNT - 1].width, 4 + 4 * ((PICCOUNT - 1) % 5));
}

TEST_F(GraphicsArchive, OffsetCountMustMatchTheDataSet)
{
    struct Case {
        int missing;
        size_t offsets;
        bool ignore;
        bool accepted;
    };
    // A header is accepted when it holds NUMCHUNKS + 1 - missing offsets: three missing allow
    // NUMCHUNKS - 2. Being one short or ignoring the missing ones is refused, while `ignore` lets
    // even 40 offsets through.
    const Case cases[] = {
        {0, NUMCHUNKS + 1, false, true},  {3, NUMCHUNKS - 2, false, true},  {5, NUMCHUNKS - 4, false, true},
        {0, NUMCHUNKS, false, false},     {5, NUMCHUNKS + 1, false, false}, {0, 40, true, true},
        {0, NUMCHUNKS + 1, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.missing << " missing, " << c.offsets << " offsets");
        missingEpisodes = c.missing;
        ignoreNumChunks = c.ignore;
        WriteArchive(c.offsets);
        if (c.accepted) {
            CA_OpenGraphics();
            // Entries the header does not hold read as absent.
            for (int i = (int)c.offsets; i <= NUMCHUNKS; i++)
                EXPECT_EQ(grstarts[i], -1) << i;
            // N offsets describe N - 1 chunks, since each needs an end. With 40 offsets the last
            // usable chunk is 38, which ends at entry 39.
            CA_LoadGrChunk((int)c.offsets - 2);
            ASSERT_NE(grchunks[c.offsets - 2], nullptr) << "the last chunk the header holds";
            CA_Close();
        } else {
            // The expected text is matched as a pattern, hence the escaped parentheses.
            const std::string expected = "Brakmoor was not compiled for these data files:\nvgahead.bk6 contains a wrong "
                                         "number of offsets \\(" +
                                         std::to_string(c.offsets) + " instead of " +
                                         std::to_string(NUMCHUNKS + 1 - c.missing) + "\\)!\n\nPlease check";
            EXPECT_FATAL(CA_OpenGraphics(), expected);
        }
    }
}

TEST_F(GraphicsArchive, DamagedArchivesEndWithAMessage)
{
    EXPECT_FATAL(CA_OpenGraphics(), "Can't open vgadict.bk6!");
    WriteArchive();
    struct Case {
        const char *name;
        void (*damage)(FgBytes &dict, FgBytes &head, FgBytes &graph);
        int chunk; // chunk to load, or -1 when opening fails
        const char *message;
    };
    // Header entries are three bytes, low byte first, and a chunk ends where the next present one
    // starts. Changing entry 8 therefore breaks chunk 7, and entry 10 breaks chunk 9. A code has
    // at least one bit, so a chunk cannot decode to more than eight times its coded bytes: 1 << 30
    // fails that bound, while exactly eight times passes it and then runs out of bits. The tree
    // needs 255 nodes of 4 bytes, 1020 in all, and an offset of 0xFFFFFF marks an absent chunk.
    const Case cases[] = {
        {"offsets decrease", [](FgBytes &, FgBytes &h, FgBytes &) { FG_Set16(h, 3 * 8, 1); h[3 * 8 + 2] = 0; }, 7,
         "vgagraph.bk6: chunk 7 ends at 1, before its start"},
        {"offset past the file", [](FgBytes &, FgBytes &h, FgBytes &) { h[3 * 10 + 2] = 0x7F; }, 9,
         "vgagraph.bk6: chunk 9 .* runs past the end of the file"},
        {"size field larger than the coded bytes allow", [](FgBytes &, FgBytes &h, FgBytes &g) { FG_Set32(g, FG_Get24(&h[3 * 7]), 1u << 30); }, 7,
         "vgagraph.bk6: chunk 7 claims 1073741824 decoded bytes from"},
        {"coded bytes cut short", [](FgBytes &, FgBytes &h, FgBytes &g) { FG_Set32(g, FG_Get24(&h[3 * 7]), (FG_Get24(&h[3 * 8]) - FG_Get24(&h[3 * 7]) - 4) * 8); }, 7,
         "vgagraph.bk6: chunk 7 does not decode with the tree in vgadict.bk6"},
        {"tree leads outside itself", [](FgBytes &d, FgBytes &, FgBytes &) { FG_Set16(d, 4 * 254, 256 + 999); FG_Set16(d, 4 * 254 + 2, 256 + 999); }, -1,
         "the picture-size table does not decode with the tree in vgadict.bk6"},
        {"empty tree file", [](FgBytes &d, FgBytes &, FgBytes &) { d.clear(); }, -1,
         "vgadict.bk6 is too short: 0 bytes, its Huffman tree needs 1020"},
        {"tree cut short", [](FgBytes &d, FgBytes &, FgBytes &) { d.resize(1019); }, -1,
         "vgadict.bk6 is too short: 1019 bytes, its Huffman tree needs 1020"},
        {"size table absent", [](FgBytes &, FgBytes &h, FgBytes &) { FG_Set16(h, 0, 0xFFFF); h[2] = 0xFF; }, -1,
         "vgagraph.bk6: the picture-size table \\(chunk 0\\) is absent"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages fresh copies, so no damage carries over into the next one.
        FgBytes d = dict, h = head, g = graph;
        c.damage(d, h, g);
        Write("vgadict", d);
        Write("vgahead", h);
        Write("vgagraph", g);
        // Opening already reads the tree and decodes the size table, so damage to either is
        // reported there; damage to another chunk waits until that chunk is loaded.
        if (c.chunk < 0) {
            EXPECT_FATAL(CA_OpenGraphics(), c.message);
        } else {
            CA_OpenGraphics();
            EXPECT_FATAL(CA_LoadGrChunk(c.chunk), c.message);
            CA_Close();
        }
    }
}

TEST_F(GraphicsArchive, DamagedFontsEndWithAMessageAsTheyAreLoaded)
{
    const FgBytes font = SmallFont();
    const uint32_t glyphA = FG_Get16(&font[FONTOFFSETS + 2 * 'A']);
    struct Case {
        const char *name;
        FgBytes bytes;
        const char *message; // null: the font loads
    };
    // The glyph of 'Z' starts at 770 + 25 * 6 = 920 and ends at 926. Dropping one byte or raising
    // the height to 4, which needs 928, pushes only this last glyph out of bounds.
    std::vector<Case> cases = {
        {"header cut short", FgBytes(font.begin(), font.begin() + FONTGLYPHS - 1),
         "font chunk 1 is 769 bytes long, too short for its header of 770"},
        {"negative height", font, "font chunk 1 has a negative height \\(-2\\)"},
        {"glyph inside the header", font, "font chunk 1: the glyph of character 65 \\(offset 10, 2 x 3\\) lies outside"},
        {"glyph offset read as negative", font, "font chunk 1: the glyph of character 90 \\(offset -32768, 2 x 3\\) lies outside"},
        {"last glyph one byte short", FgBytes(font.begin(), font.end() - 1),
         "font chunk 1: the glyph of character 90 \\(offset 920, 2 x 3\\) lies outside the glyphs of its 925 bytes"},
        {"taller than the glyphs hold", font, "font chunk 1: the glyph of character 90 \\(offset 920, 2 x 4\\) lies outside"},
        {"characters without width may point anywhere", font, nullptr},
    };
    // The indices follow the order of `cases`, so a case inserted above must shift them. Heights
    // and offsets are read as signed 16-bit values: 0xFFFE is -2 and 0x8000 is -32768. The digit
    // '0' has no width, so its wild offset must be ignored.
    FG_Set16(cases[1].bytes, 0, 0xFFFE);
    FG_Set16(cases[2].bytes, FONTOFFSETS + 2 * 'A', 10);
    FG_Set16(cases[3].bytes, FONTOFFSETS + 2 * 'Z', 0x8000);
    FG_Set16(cases[5].bytes, 0, 4);
    FG_Set16(cases[6].bytes, FONTOFFSETS + 2 * '0', 0xFFFF);
    ASSERT_EQ(glyphA, (uint32_t)FONTGLYPHS);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        chunks[FONTCHUNK].bytes = c.bytes;
        WriteArchive();
        CA_OpenGraphics();
        if (c.message) {
            EXPECT_FATAL(CA_LoadGrChunk(FONTCHUNK), std::string("vgagraph.bk6: ") + c.message);
        } else {
            CA_LoadGrChunk(FONTCHUNK);
            EXPECT_EQ(grchunksizes[FONTCHUNK], c.bytes.size());
        }
        CA_Close();
    }
}

TEST_F(GraphicsArchive, ReadingAChunkWithTheArchiveClosedEndsWithAMessage)
{
    // Nothing has been opened yet at this point; the checks after CA_Close cover the other way of
    // being closed.
    EXPECT_FATAL(CA_LoadGrChunk(FONTCHUNK), "The graphics archive is not open: chunk 1 cannot be read");
    WriteArchive();
    CA_OpenGraphics();
    CA_Close();
    EXPECT_FATAL(CA_LoadGrChunk(TILE8CHUNK), "The graphics archive is not open");
    uint8_t picture[SCREENPICSIZE];
    EXPECT_FATAL(CA_DrawFullScreenPic(TITLEPIC, picture), "The graphics archive is not open");
}

TEST_F(GraphicsArchive, FullScreenPictureIsDrawnScaledAndNotKept)
{
    FgBytes pixels(320 * 200);
    // The pattern runs from 0 to 39 + 39 = 78, so the 0xEE that fills the buffer beforehand cannot
    // pass for a drawn pixel.
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            pixels[(size_t)(y * 320 + x)] = (uint8_t)((x / 8 + y / 5) % 256);
    chunks[TITLEPIC] = {true, true, FG_Planarize(pixels.data(), 320, 200)};
    // One byte more than the 320 x 200 = 64000 of a screen, for the refusal at the end of the
    // test.
    chunks[CREDITSPIC] = {true, true, FgBytes(64001, 1)};
    WriteArchive();
    OpenTestScreen(640, 400, 8);
    CA_OpenGraphics();
    std::vector<uint8_t> picture(SCREENPICSIZE, 0xEE);
    CA_DrawFullScreenPic(TITLEPIC, picture.data());
    EXPECT_EQ(grchunks[TITLEPIC], nullptr);
    // Drawn as the title screen draws it.
    VL_MemToScreenScaledCoord(picture.data(), 320, 200, 0, 0);
    // The screen is twice the picture in both directions, so each source pixel must fill a 2 x 2
    // block: (319, 199) covers columns 638 and 639 of rows 398 and 399.
    for (auto [x, y] : {std::pair{0, 0}, {319, 199}, {100, 37}, {255, 128}})
        for (int dy = 0; dy < 2; dy++)
            for (int dx = 0; dx < 2; dx++)
                EXPECT_EQ(VL_GetPixel(2 * x + dx, 2 * y + dy), pixels[(size_t)(y * 320 + x)]) << x << "," << y;
    EXPECT_FATAL(CA_DrawFullScreenPic(CREDITSPIC, picture.data()),
                 "vgagraph.bk6: full-screen picture chunk .* claims 64001 bytes, more than the 64000 of a screen");
}

} // namespace
