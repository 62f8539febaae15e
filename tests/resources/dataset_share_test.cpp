// The forged one-episode set loads through every reader of the one-episode edition.
#include "dataset_check.h"
#include "resources/graphics_archive.h"

namespace {

class ForgedShareSet : public ResourceDir {};

TEST_F(ForgedShareSet, LoadsWithItsOwnNumbering)
{
    ForgeInto("bk1", "share");
    EXPECT_EQ(NUMCHUNKS, 161);
    LoadEverything(1);
}

TEST_F(ForgedShareSet, AFullEditionGraphicsHeaderIsRejected)
{
    ForgeInto("bk1", "full");
    EXPECT_FATAL(CA_OpenGraphics(), "Brakmoor was not compiled for these data files:\nvgahead.bk1 contains a wrong "
                                    "number of offsets \\(145 instead of 157\\)!");
}

} // namespace
