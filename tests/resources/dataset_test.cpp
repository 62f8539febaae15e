// The forged data sets of the full edition load through every reader, and forging is repeatable.
#include "dataset_check.h"

namespace {

class ForgedSet : public ResourceDir {};

TEST_F(ForgedSet, EverySetOfTheFullEditionLoads)
{
    for (auto [name, episodes] : {std::pair{"bk6", 6}, {"bk3", 3}, {"bk1", 1}}) {
        SCOPED_TRACE(name);
        ForgeInto(name, "full");
        LoadEverything(episodes);
        CA_Close();
        PM_Release();
    }
}

// Opening the archives of a second set over the first replaces everything the first held: its
// later episodes' maps must not linger, and under the sanitizers nothing of it may leak.
TEST_F(ForgedSet, ASetLoadedOverAnotherReplacesIt)
{
    ForgeInto("bk3", "full");
    LoadEverything(3);
    CA_LoadGrChunk(STATUSBARPIC);
    ForgeInto("bk1", "full");
    LoadEverything(1);
    EXPECT_EQ(grchunks[STATUSBARPIC], nullptr) << "a chunk of the first set";
}

TEST(Forge, SameContentGivesTheSameBytes)
{
    FgSet set;
    std::string error;
    ASSERT_TRUE(FG_ParseSet("bk6", "full", set, error));
    FgDataFiles first, second;
    ASSERT_TRUE(FG_BuildDataSet(set, fgProviders, first, error)) << error;
    ASSERT_TRUE(FG_BuildDataSet(set, fgProviders, second, error)) << error;
    EXPECT_EQ(first.vswap, second.vswap);
    EXPECT_EQ(first.gamemaps, second.gamemaps);
    EXPECT_EQ(first.vgagraph, second.vgagraph);
    EXPECT_EQ(first.audiot, second.audiot);
}

TEST(Forge, SetAndEditionNames)
{
    struct Case {
        const char *set, *edition;
        bool ok;
        const char *error;
    };
    const Case cases[] = {
        {"bk6", "full", true, ""},
        {"bk1", "share", true, ""},
        {"bk3", "share", false, "the one-episode edition reads only bk1, not bk3"},
        {"bk2", "full", false, "unknown data set \"bk2\" (bk1, bk3 or bk6)"},
        {"bk1", "demo", false, "unknown edition \"demo\" (full or share)"},
    };
    for (const Case &c : cases) {
        FgSet set;
        std::string error;
        EXPECT_EQ(FG_ParseSet(c.set, c.edition, set, error), c.ok) << c.set << " " << c.edition;
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
