// The forge's reader of Tiled maps (TMX and the JSON Tiled exports): parsing through the strict XML
// and JSON readers, the validator on what they give, and a level written back as TMX, which must
// read again as the same level.
#include "fuzz/harness.h"

#include <cstring>
#include <string>

#include "levels/tiled_map.h"
#include "levels/validate.h"

namespace {

void Run(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    LvLevel level;
    std::string error;
    if (!LV_ParseTiledMap(text, "fuzz.tmx", &level, &error))
        return;
    for (const LvProblem &problem : LV_Validate(level))
        LV_FormatProblem(level, problem);
    const std::string written = LV_WriteTmx(level, [](int plane, int code) { return std::to_string(plane * 65536 + code); }, {});
    LvLevel again;
    if (!LV_ParseTiledMap(written, "fuzz.tmx", &again, &error))
        FZ_Finding("a written map does not parse", error.c_str());
    if (strcmp(level.name, again.name) || level.episode != again.episode || level.level != again.level ||
        level.parSeconds != again.parSeconds || memcmp(level.plane, again.plane, sizeof level.plane))
        FZ_Finding("a written map does not read back as the same level", level.name);
}

}  // namespace

extern const fuzztarget fuzz_tiledmap = {"tiledmap", nullptr, Run};
