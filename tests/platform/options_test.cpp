#include <gtest/gtest.h>

#include "platform/options.h"

// The buffer an audio rate gets when no size is given.
TEST(Options, AudioBufferFormula)
{
    const struct {
        int32_t rate, buffer;
    } CASES[] = {{44100, 2048}, {22050, 1024}, {11025, 512}, {8000, 409}, {30000, 2048}, {44101, 2048},
                 {96000, 2048}, {0, 2048},    {-5, 2048}};
    for (const auto &c : CASES)
        EXPECT_EQ(DefaultAudioBuffer(c.rate), c.buffer) << c.rate;
}
