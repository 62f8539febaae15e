// The test programs' entry. Every test runs headless on SDL's dummy drivers whatever the caller's
// environment says: a distribution's build runs a plain `ctest` on a machine with no display and
// no sound card, and a test that meant to open the dummy device must not find a real one, or none.
// Children the tests start inherit the setting; a test that wants another driver sets it itself.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
