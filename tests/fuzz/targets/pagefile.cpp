// The page file: its tables, the digitized-sound list and the sounds built from it, every wall
// page read whole as the ray caster reads it, and every sprite drawn as the scaler draws it.
#include "fuzz/harness.h"

#include "render/raycast.h"
#include "render/projection.h"
#include "render/sprites.h"
#include "resources/pagefile.h"
#include "sound/sound_manager.h"
#include "video/screen.h"

namespace {

constexpr uint32_t WALLPAGESIZE = 4096;
volatile uint32_t sink;

void Load()
{
    PM_Load();
    SD_BuildDigiList();
}

void Use()
{
    uint32_t sum = 0;
    for (uint32_t page = 0; page < spritestartpage && page < pagecount; page++) {
        const uint8_t *wall = PM_GetPage(static_cast<int32_t>(page));
        for (uint32_t i = 0; i < WALLPAGESIZE; i++)
            sum += wall[i];
    }
    sink = sum;
    viewbase = VL_LockDrawBuffer() + viewoffset;
    viewpitch = drawPitch;
    for (uint32_t page = spritestartpage; page < soundstartpage && page < pagecount; page++)
        ScaleWeapon(viewcols / 2, static_cast<int32_t>(page - spritestartpage), viewrows + 1);
    VL_UnlockDrawBuffer();
    viewbase = nullptr;
    SD_MapDigitizedSounds();
}

void Init()
{
    FZ_StartProgram();
}

void Run(const uint8_t *data, size_t size)
{
    FZ_WriteFile("vswap.bk6", data, size);
    if (FZ_Try(Load))
        FZ_Try(Use);
}

}  // namespace

extern const fuzztarget fuzz_pagefile = {"pagefile", Init, Run};
