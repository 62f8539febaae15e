// Fixtures for tests on the full data set the build forges into build/data/bk6: the test runs in
// the data set's folder, and is skipped when the build has not forged one; the frames it saves
// go beside the test programs for a look.
#pragma once

#include <gtest/gtest.h>

#include <string>

class ForgedDataSetTest : public testing::Test {
protected:
    void SetUp() override;
    // Closes the archives and the page file, quits SDL and goes back to the test programs.
    void TearDown() override;
    // True once the test has entered the data set's folder: a fixture built on this one stops its
    // set-up and tear-down where this is false.
    bool Entered() const { return entered; }
    // Saves the draw buffer as the BMP file `name` beside the test programs.
    void Save(const std::string &name);

private:
    char previous[4096];
    bool entered = false;
};

// The data set opened for play at 640 x 400 in a window, with a full-screen view: the screen, the
// page file, the maps, the sound effects and the view's tables.
class ForgedPlayTest : public ForgedDataSetTest {
protected:
    void SetUp() override;
};
