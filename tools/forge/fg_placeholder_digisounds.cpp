// Placeholder digitized sounds: a fading square-ish buzz per sound, its pitch and length following
// the sound's index.
#include "fg_content.h"

void FG_PlaceholderDigiSounds(const FgSet &, std::vector<FgDigiSound> &sounds)
{
    sounds.assign(FG_DIGICOUNT, FgDigiSound{});
    for (int i = 0; i < FG_DIGICOUNT; i++) {
        const int length = 2000 + 331 * i;
        const int period = 8 + i % 24;
        FgBytes &samples = sounds[(size_t)i].samples;
        for (int t = 0; t < length; t++) {
            const int amplitude = 90 * (length - t) / length;
            const int phase = t % period;
            const int wave = phase < period / 2 ? amplitude : -amplitude;
            samples.push_back((uint8_t)(128 + wave));
        }
    }
}
