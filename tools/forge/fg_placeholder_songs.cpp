// Placeholder songs: an instrument on melodic channel 1, then a short rising figure of notes that
// depends on the song number, each note keyed on and off.
#include "fg_content.h"

void FG_PlaceholderSongs(const FgSet &, std::vector<FgSong> &songs)
{
    songs.assign(FG_SONGCOUNT, FgSong{});
    static const uint8_t setup[][2] = {{0x21, 0x01}, {0x24, 0x01}, {0x41, 0x18}, {0x44, 0x00}, {0x61, 0xF4},
                                       {0x64, 0xF4}, {0x81, 0x55}, {0x84, 0x55}, {0xE1, 0x00}, {0xE4, 0x00},
                                       {0xC1, 0x00}};
    static const uint16_t fnums[] = {0x157, 0x181, 0x1B0, 0x1CA, 0x202, 0x241, 0x287, 0x2AE};
    for (int s = 0; s < FG_SONGCOUNT; s++) {
        std::vector<FgOplEvent> &events = songs[(size_t)s].events;
        for (const auto &write : setup)
            events.push_back({write[0], write[1], 0});
        for (int note = 0; note < 16; note++) {
            const uint16_t fnum = fnums[(note * (s % 5 + 1) + s) % 8];
            const uint8_t block = (uint8_t)(3 + (note / 8));
            events.push_back({0xA1, (uint8_t)(fnum & 0xFF), 0});
            events.push_back({0xB1, (uint8_t)(0x20 | block << 2 | fnum >> 8), 140});
            events.push_back({0xB1, (uint8_t)(block << 2 | fnum >> 8), 35});
        }
    }
}
