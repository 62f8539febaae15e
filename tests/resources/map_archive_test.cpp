// The map archive: both compression stages of the forge against the engine's expanders, the archive
// files, and damaged planes.
#include "res_fixture.h"

#include "formats/map_archive.h"

namespace {

// Expands a stream that must succeed. The extra word at the end holds a marker that shows any
// write past the stated length. The engine takes that length in bytes, hence `words * 2`, and
// returns null when it finds no fault.
std::vector<uint16_t> Expand(const FgBytes &stream, size_t words)
{
    std::vector<uint16_t> out(words + 1, 0xEEEE);
    EXPECT_EQ(CA_NearFarExpand(stream.data(), (uint32_t)stream.size(), out.data(), (uint32_t)(words * 2)), nullptr);
    EXPECT_EQ(out[words], 0xEEEE) << "wrote past the stated length";
    out.resize(words);
    return out;
}

TEST(MapStages, NearFarRoundTrip)
{
    struct Case {
        const char *name;
        std::vector<uint16_t> words;
    };
    std::vector<uint16_t> noise, repeats, tags, farAway;
    uint32_t seed = 12345;
    for (int i = 0; i < 3000; i++) {
        seed = seed * 1103515245 + 12345;
        noise.push_back((uint16_t)(seed >> 16));
    }
    // Runs of twenty equal words alternate with seventeen small mixed ones, which gives near
    // references plenty to find.
    for (int i = 0; i < 2000; i++)
        repeats.push_back((uint16_t)(i % 37 < 20 ? 108 : i % 5));
    // The high bytes cycle through both reference tags and an ordinary value, while the low bytes
    // pass through the whole range. Literals that look like tags must be escaped, including those
    // with a low byte of 0, such as 0xA800 at index 256.
    for (int i = 0; i < 600; i++)
        tags.push_back((uint16_t)((i % 3 == 0 ? 0xA700 : i % 3 == 1 ? 0xA800 : 0x1200) | (i & 0xFF)));
    // A block repeated more than 255 words later can only be reached by a far reference.
    for (int i = 0; i < 300; i++)
        farAway.push_back((uint16_t)(i * 31));
    for (int i = 0; i < 300; i++)
        farAway.push_back((uint16_t)(i * 31));
    const Case cases[] = {{"noise", noise}, {"repeats", repeats}, {"tag bytes", tags}, {"far block", farAway}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FgBytes stream = FG_NearFarCompress(c.words.data(), c.words.size());
        EXPECT_EQ(Expand(stream, c.words.size()), c.words);
    }
    const FgBytes farStream = FG_NearFarCompress(farAway.data(), farAway.size());
    // The first 300 words cost 600 bytes as literals, and none has a tag as its high byte. That
    // leaves 40 bytes for the whole second block, far too few to store it again.
    EXPECT_LT(farStream.size(), 300 * 2 + 40u) << "the repeated block should be one far reference";
}

TEST(MapStages, StreamEdgeCases)
{
    struct Case {
        const char *name;
        FgBytes stream;
        std::vector<uint16_t> expected;
    };
    // Words are stored low byte first. A reference is a count, a tag and then a distance back
    // (0xA7, one byte) or a word index from the start (0xA8, two bytes). At distance 1 the copy
    // reads words it has just written, so one word becomes six. A count of 0 marks a literal whose
    // low byte follows: 00 A7 42 gives 0xA742.
    const Case cases[] = {
        {"near reference, distance 1, count 5", {0x34, 0x12, 0x05, 0xA7, 0x01}, {0x1234, 0x1234, 0x1234, 0x1234, 0x1234, 0x1234}},
        {"escaped 0xA7 literal", {0x00, 0xA7, 0x42}, {0xA742}},
        {"escaped 0xA8 literal", {0x00, 0xA8, 0x42}, {0xA842}},
        {"far reference", {0x01, 0x00, 0x02, 0x00, 0x02, 0xA8, 0x00, 0x00}, {1, 2, 1, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Expand(c.stream, c.expected.size()), c.expected);
    }
    // A count larger than what remains stops the stage without copying.
    std::vector<uint16_t> out(3, 0);
    // Six bytes are three words, and after the 7 only two remain, so a count of 9 does not fit.
    // The expander reports no fault here, and the rest of the output keeps what the caller put
    // there.
    const FgBytes overlong = {0x07, 0x00, 0x09, 0xA7, 0x01};
    EXPECT_EQ(CA_NearFarExpand(overlong.data(), (uint32_t)overlong.size(), out.data(), 6), nullptr);
    EXPECT_EQ(out, (std::vector<uint16_t>{7, 0, 0}));
}

TEST(MapStages, DamagedStreamsAreReported)
{
    struct Case {
        const char *name;
        FgBytes stream;
        uint32_t length;
        const char *fault;
    };
    // With one word written, distance 2 would reach before the start, and distance 0 is refused
    // with the same message. A far index of 1 names a word not yet written. In the last case the
    // second byte of the far index is lacking.
    const Case cases[] = {
        {"near before the start", {0x01, 0x00, 0x02, 0xA7, 0x02}, 6, "a near reference points before the start of the output"},
        {"near distance 0", {0x01, 0x00, 0x02, 0xA7, 0x00}, 6, "a near reference points before the start of the output"},
        {"far past the written words", {0x01, 0x00, 0x02, 0xA8, 0x01, 0x00}, 6, "a far reference points past the words already written"},
        {"stream too short", {0x01, 0x00}, 6, "the compressed stream ends before its output is complete"},
        {"cut inside a reference", {0x01, 0x00, 0x01, 0xA8, 0x00}, 6, "the compressed stream ends before its output is complete"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // `length` counts bytes, while the output is made of 16-bit words.
        std::vector<uint16_t> out(c.length / 2);
        const char *fault = CA_NearFarExpand(c.stream.data(), (uint32_t)c.stream.size(), out.data(), c.length);
        ASSERT_NE(fault, nullptr);
        EXPECT_STREQ(fault, c.fault);
    }
}

TEST(MapStages, RunLengthRoundTripAndEdges)
{
    // CA_RunLengthExpand takes no tag argument and reads this global, so it must equal the tag
    // given to the compressor.
    rlewtag = 0xFEED;
    std::vector<uint16_t> plane(4096);
    // A long run comes first, then words equal to the tag itself, which cannot stand as plain data
    // and have to be stored as runs.
    for (size_t i = 0; i < plane.size(); i++)
        plane[i] = (uint16_t)(i < 1000 ? 1 : i % 7 == 0 ? 0xFEED : i % 3);
    const FgBytes runs = FG_RunLengthCompress(plane.data(), plane.size(), 0xFEED);
    std::vector<uint16_t> out(4096);
    ASSERT_EQ(CA_RunLengthExpand(runs.data(), (uint32_t)runs.size(), out.data()), nullptr);
    EXPECT_EQ(out, plane);

    // A run of 0 writes nothing; the next word is data.
    FgBytes zero = {0xED, 0xFE, 0x00, 0x00, 0x05, 0x00, 0x09, 0x00, 0xED, 0xFE, 0xFF, 0x0F, 0x02, 0x00};
    ASSERT_EQ(CA_RunLengthExpand(zero.data(), (uint32_t)zero.size(), out.data()), nullptr);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[4095], 2);

    // The count 0x1001 is 4097, one more than the plane holds; the next stream gives only 0x0100 =
    // 256 words and then stops.
    FgBytes past = {0xED, 0xFE, 0x01, 0x10, 0x05, 0x00};
    EXPECT_STREQ(CA_RunLengthExpand(past.data(), (uint32_t)past.size(), out.data()), "a run goes past the 4096th word");
    FgBytes shortStream = {0xED, 0xFE, 0x00, 0x01, 0x05, 0x00};
    EXPECT_STREQ(CA_RunLengthExpand(shortStream.data(), (uint32_t)shortStream.size(), out.data()),
                 "the run-length stream ends before the plane is complete");
}

class MapArchive : public ResourceDir {
  protected:
    // Puts 1 along the top row and left column of a 64 x 64 plane and values from 107 to 122
    // elsewhere, taken from the top four bits of the seed.
    static void Fill(uint16_t *plane, uint32_t seed)
    {
        for (int i = 0; i < 4096; i++) {
            seed = seed * 1103515245 + 12345;
            plane[i] = (uint16_t)(i % 64 == 0 || i < 64 ? 1 : 107 + (seed >> 28));
        }
    }
    // Writes both files from the slots, so a test can change compressed planes first and have them
    // stored as they are.
    void WriteArchive(const std::vector<FgMapSlot> &slots, uint16_t tag = 0xFEED)
    {
        FgBytes head, maps;
        FG_WriteMapArchive(slots, tag, head, maps);
        Write("maphead", head);
        Write("gamemaps", maps);
    }
};

TEST_F(MapArchive, LoadsPresentSlotsAndSkipsAbsentOnes)
{
    std::vector<FgMapSlot> slots(60);
    uint16_t planes[3][2][4096];
    // The first and last of the 60 slots and one between, with gaps of absent slots around them.
    const int present[] = {0, 7, 59};
    for (int k = 0; k < 3; k++) {
        Fill(planes[k][0], (uint32_t)k);
        Fill(planes[k][1], (uint32_t)k + 100);
        planes[k][1][5] = 0xA7A8; // a tag word must survive both stages
        planes[k][0][9] = 0xFEED; // so must a word equal to the run tag
        FgMapSlot &slot = slots[(size_t)present[k]];
        slot.present = true;
        slot.name = "room";
        for (int p = 0; p < 2; p++)
            slot.planes[p] = FG_CompressPlane(planes[k][p], 0xFEED);
    }
    WriteArchive(slots);
    CA_OpenMaps();
    EXPECT_EQ(rlewtag, 0xFEED);
    for (int i = 0; i < 60; i++)
        EXPECT_EQ(mapheaders[i] != nullptr, i == 0 || i == 7 || i == 59) << "slot " << i;
    for (int k = 0; k < 3; k++) {
        // The maps are loaded one after another without closing, so each must fully replace the
        // planes of the one before. A plane is 4096 words, or 8192 bytes.
        CA_LoadMap(present[k]);
        EXPECT_EQ(curmapnum, present[k]);
        for (int p = 0; p < 2; p++)
            EXPECT_EQ(0, memcmp(mapplanes[p], planes[k][p], 8192)) << "map " << present[k] << " plane " << p;
    }
    EXPECT_FATAL(CA_LoadMap(3), "CA_LoadMap: gamemaps.bk6 holds no map 3");
}

TEST_F(MapArchive, CompressedPlanesAroundTheStaticBufferSize)
{
    // Padding after the stream is read but never used; it moves the plane across the 4096-byte
    // size up to which the shared buffer is used.
    uint16_t plane[4096];
    // Only nine different values in long runs, so the compressed plane stays below the smallest
    // size tried.
    for (int i = 0; i < 4096; i++)
        plane[i] = (uint16_t)(i % 64 == 0 ? 1 : 108 + i / 512);
    for (size_t size : {4095u, 4096u, 4097u, 9000u}) {
        SCOPED_TRACE(size);
        std::vector<FgMapSlot> slots(1);
        slots[0].present = true;
        for (int p = 0; p < 2; p++) {
            slots[0].planes[p] = FG_CompressPlane(plane, 0xFEED);
            // Without this check the resize below could cut off part of the stream instead of
            // padding it.
            ASSERT_LE(slots[0].planes[p].size(), size);
            slots[0].planes[p].resize(size, 0x55);
        }
        WriteArchive(slots);
        CA_OpenMaps();
        CA_LoadMap(0);
        EXPECT_EQ(0, memcmp(mapplanes[0], plane, 8192));
        EXPECT_EQ(0, memcmp(mapplanes[1], plane, 8192));
        CA_Close();
    }
}

TEST_F(MapArchive, DamagedArchivesEndWithAMessage)
{
    EXPECT_FATAL(CA_OpenMaps(), "Can't open maphead.bk6!");
    // Replaces the absent file with one that opens but is too short, to reach the next check.
    Write("maphead", FgBytes(100, 0));
    EXPECT_FATAL(CA_OpenMaps(), "maphead.bk6 is too short: 100 bytes");

    uint16_t plane[4096];
    Fill(plane, 5);
    std::vector<FgMapSlot> slots(1);
    slots[0].present = true;
    slots[0].planes[0] = FG_CompressPlane(plane, 0xFEED);
    slots[0].planes[1] = FG_CompressPlane(plane, 0xFEED);
    struct Case {
        const char *name;
        void (*damage)(FgBytes &plane);
        const char *message;
    };
    // The handmade planes begin with the byte length of the first stage's output, followed by
    // 0x2000 = 8192, the size of the plane. A length of 8 means four words, the 0x2000 among them,
    // so the count of 3 in both bad references fits exactly and the overlong-count stop cannot
    // hide the fault. The run case asks for 0x1001 = 4097 words. The one after it has a length of
    // 6, which leaves a tag and a count without a value.
    const Case cases[] = {
        {"stream cut short", [](FgBytes &p) { p.resize(p.size() / 2); },
         "gamemaps.bk6: plane 0 of map 0 is damaged: the compressed stream ends before its output is complete"},
        {"near reference before the start", [](FgBytes &p) { p = {0x08, 0x00, 0x00, 0x20, 0x03, 0xA7, 0x09}; },
         "plane 0 of map 0 is damaged: a near reference points before the start of the output"},
        {"far reference past the output", [](FgBytes &p) { p = {0x08, 0x00, 0x00, 0x20, 0x03, 0xA8, 0x05, 0x00}; },
         "plane 0 of map 0 is damaged: a far reference points past the words already written"},
        {"run past the 4096th word", [](FgBytes &p) { p = {0x08, 0x00, 0x00, 0x20, 0xED, 0xFE, 0x01, 0x10, 0x01, 0x00}; },
         "plane 0 of map 0 is damaged: a run goes past the 4096th word"},
        {"intermediate shorter than the plane", [](FgBytes &p) { p = {0x06, 0x00, 0x00, 0x20, 0xED, 0xFE, 0x00, 0x10}; },
         "plane 0 of map 0 is damaged: the run-length stream ends before the plane is complete"},
        {"empty plane", [](FgBytes &p) { p.clear(); }, "gamemaps.bk6: plane 0 of map 0 is empty"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FgMapSlot> damaged = slots;
        // Only plane 0 of a copy is damaged; plane 1 stays whole, and the next case starts again
        // from the intact slots.
        c.damage(damaged[0].planes[0]);
        WriteArchive(damaged);
        // Opening must still succeed, since the fault is expected only once CA_LoadMap reads the
        // plane.
        CA_OpenMaps();
        EXPECT_FATAL(CA_LoadMap(0), c.message);
        CA_Close();
    }
    // A header whose plane offset lies beyond the file.
    FgBytes head, maps;
    FG_WriteMapArchive(slots, 0xFEED, head, maps);
    // In maphead the two-byte tag comes first and the offset of map 0's header follows at byte 2.
    // That header begins with the offset of plane 0, which becomes 1 << 30 = 1073741824.
    const uint32_t header = FG_Get32(&head[2]);
    FG_Set32(maps, header, 1u << 30);
    Write("maphead", head);
    Write("gamemaps", maps);
    CA_OpenMaps();
    EXPECT_FATAL(CA_LoadMap(0), "gamemaps.bk6: plane 0 of map 0 \\(.* bytes at offset 1073741824\\) lies outside the file");
}

} // namespace
