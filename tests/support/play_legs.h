// Play for tests through the real play loop: legs of passes, each with keys held and the mouse
// read to the right of the screen's middle, one after another from wherever the level stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct leg {
    int passes;             // how many passes the leg lasts; with a facing, ignored
    std::vector<int> keys;  // held through the leg
    int mouse = 0;          // pixels right of the middle the mouse is read at on every pass
    int facing = -1;        // the leg ends once the player faces within 2 degrees of this
};

// Plays `legs` with PlayLevel, calling `afterFrame` once each pass has drawn its frame and
// `legEnded` with a leg's index as it ends, and sets levelend to `end` after the last leg. The
// mouse is read only while the program uses it (usemouse and mousegrabbed).
void PlayLegs(std::vector<leg> legs, int32_t end, void (*afterFrame)() = nullptr,
              void (*legEnded)(size_t) = nullptr);
