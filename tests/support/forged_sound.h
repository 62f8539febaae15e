// A fixture for tests of the sound manager on the full data set the build forges into
// build/data/bk6: the test runs in the data set's folder with the sound manager started on the
// audio driver and the digitized sounds mapped; the device stays paused, so that the test runs
// the mixer's hook itself.
#pragma once

#include <gtest/gtest.h>

class ForgedSoundTest : public testing::Test {
protected:
    // Enters the data set's folder and starts the sound manager at `rate` samples a second.
    void StartSound(int rate);
    // Stops the sound manager, closes the data files and goes back to the test programs.
    void TearDown() override;

private:
    char previous[4096];
};
