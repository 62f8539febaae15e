// Placeholder demos: the player stands still on one of the first maps for a few seconds.
#include "content.h"

void FG_PlaceholderDemos(const FgSet &, const std::vector<FgLevel> &levels, std::vector<FgDemo> &demos)
{
    demos.assign(FG_DEMOCOUNT, FgDemo{});
    const int passes = 70;
    for (int d = 0; d < FG_DEMOCOUNT; d++) {
        FgBytes &bytes = demos[(size_t)d].bytes;
        FG_Put8(bytes, (uint32_t)((size_t)d % levels.size()));
        FG_Put16(bytes, 4 + 3 * passes);
        FG_Put8(bytes, 0);
        bytes.resize(4 + 3 * passes, 0);
    }
}
