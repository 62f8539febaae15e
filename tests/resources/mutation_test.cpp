// Damaged data files of the full edition: flipped bytes, files cut short or running on.
#include "mutation_check.h"

namespace {

class Mutation : public ResourceDir {};

TEST_F(Mutation, FlippedBytesNeverCrashALoader)
{
    mutation::FlipBytesInEveryFile("full");
}

TEST_F(Mutation, FilesCutShortOrRunOnNeverCrashALoader)
{
    mutation::CutEveryFile("full");
}

} // namespace
