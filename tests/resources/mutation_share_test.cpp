// Damaged data files of the one-episode edition, read with its own chunk numbering.
#include "mutation_check.h"

namespace {

class ShareMutation : public ResourceDir {};

TEST_F(ShareMutation, FlippedBytesNeverCrashALoader)
{
    mutation::FlipBytesInEveryFile("share");
}

TEST_F(ShareMutation, FilesCutShortOrRunOnNeverCrashALoader)
{
    mutation::CutEveryFile("share");
}

} // namespace
