// Tests on the full data set the build forges into build/data/bk6. The fixtures run a test in the
// data set's folder, and skip it when the build has not forged one; the frames it saves go beside
// the test programs for a look. StartProgramOnce starts the whole program on it instead.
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
// page file, the maps, the sound effects, the view's tables and the game's hooks.
class ForgedPlayTest : public ForgedDataSetTest {
protected:
    void SetUp() override;
};

// Starts the program on a forged data set (a folder of build/data) once per test process through
// the real start-up, headless at 320 x 200 without the intro, and shuts it down at exit as the
// program would, so that the modules hand back what they hold. The working directory stays the
// test's.
void StartProgramOnce(const char *setDir = "bk6");
