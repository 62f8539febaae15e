// The map archive: the levels, each expanded from its two compression stages into two resident
// planes when it is loaded. Owns the archive file while it is open, the map headers and the
// planes. CA_Close closes it together with the graphics and audio archives.
#pragma once

#include <cstdint>

inline constexpr int NUMMAPS = 60;
inline constexpr int MAPPLANES = 2;
inline constexpr int MAPSIZE = 64;

#pragma pack(push, 1)
struct maphdr {
    int32_t planeoffset[3];
    uint16_t planesize[3];
    uint8_t spare[20];
};
#pragma pack(pop)
static_assert(sizeof(maphdr) == 38);

extern uint16_t rlewtag;
extern maphdr *mapheaders[NUMMAPS];
extern uint16_t *mapplanes[MAPPLANES]; // MAPSIZE * MAPSIZE words each, row-major
extern int32_t curmapnum;

void CA_OpenMaps();
void CA_LoadMap(int32_t mapnum);
// Expands a map's planes into `planes` (MAPSIZE * MAPSIZE words each) and leaves the loaded map as
// it is; ends the program as CA_LoadMap does on a map that is absent or damaged.
void CA_ExpandMap(int32_t mapnum, uint16_t *const planes[MAPPLANES]);
// The map archive's data file and a map's name from its header, for messages.
const char *CA_MapFileName();
const char *CA_MapName(int32_t mapnum);

// Both stages take the size of their source so that no stream, however damaged, is read past its
// end. They report what is wrong through the return value (null when the data is sound) so that the
// caller can name the file; the output never exceeds its stated size.
const char *CA_NearFarExpand(const uint8_t *source, uint32_t sourceLength, uint16_t *dest, uint32_t length);
const char *CA_RunLengthExpand(const uint8_t *source, uint32_t sourceLength, uint16_t *dest);

// Closes all three archives.
void CA_Close();
