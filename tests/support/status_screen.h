// Test helper: the screen variables and per-column tables the video layer would set up for a
// screen of the given size, restored when the helper goes out of scope.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/options.h"
#include "video/screen.h"

class TestScreen {
public:
    TestScreen(uint32_t width, uint32_t height)
        : angles(width), heights(width), savedWidth(screenWidth), savedHeight(screenHeight),
          savedScale(scaleFactor), savedPitch(drawPitch), savedAngles(columnAngle), savedHeights(columnHeight)
    {
        screenWidth = width;
        screenHeight = height;
        scaleFactor = std::min(width / 320, height / 200);
        drawPitch = width;
        columnAngle = angles.data();
        columnHeight = heights.data();
    }
    ~TestScreen()
    {
        screenWidth = savedWidth;
        screenHeight = savedHeight;
        scaleFactor = savedScale;
        drawPitch = savedPitch;
        columnAngle = savedAngles;
        columnHeight = savedHeights;
    }
    TestScreen(const TestScreen &) = delete;
    TestScreen &operator=(const TestScreen &) = delete;

private:
    std::vector<int16_t> angles;
    std::vector<int32_t> heights;
    uint32_t savedWidth, savedHeight, savedScale, savedPitch;
    int16_t *savedAngles;
    int32_t *savedHeights;
};
