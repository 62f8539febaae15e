// Placeholder sound effects: a short falling sweep per effect, its pitch and length following the
// effect number, on a plain sine-like instrument; PC-speaker forms carry a few bytes of tone.
#include "fg_content.h"

void FG_PlaceholderEffects(const FgSet &, std::vector<FgPcSound> &pc, std::vector<FgAdlibSound> &adlib)
{
    pc.assign(FG_EFFECTCOUNT, FgPcSound{});
    adlib.assign(FG_EFFECTCOUNT, FgAdlibSound{});
    static const uint8_t instrument[16] = {0x01, 0x01, 0x10, 0x00, 0xF2, 0xF2, 0x54, 0x54, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int e = 0; e < FG_EFFECTCOUNT; e++) {
        const int steps = 14 + e % 21;
        pc[(size_t)e].priority = 10;
        adlib[(size_t)e].priority = 10;
        for (int s = 0; s < steps; s++)
            pc[(size_t)e].data.push_back((uint8_t)(40 + e + s));
        for (int k = 0; k < 16; k++)
            adlib[(size_t)e].instrument[k] = instrument[k];
        adlib[(size_t)e].block = (uint8_t)(3 + e % 3);
        for (int s = 0; s < steps; s++)
            adlib[(size_t)e].steps.push_back((uint8_t)(250 - (e * 3) % 80 - s * 2));
    }
}
