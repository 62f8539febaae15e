// The built-in demos played back, and recording, saving and asking for demos.
#include "game/demos.h"

#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "game/game_loop.h"
#include "game/level_setup.h"
#include "game/play_loop.h"
#include "platform/fatal.h"
#include "platform/options.h"
#include "render/compose.h"
#include "render/playscreen.h"
#include "resources/graphics_chunks.h"
#include "resources/map_archive.h"
#include "sound/sound_manager.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "video/text_window.h"
#include "world/gamerec.h"

// Plays built-in demos and records new ones through the same two cursors, demoptr and lastdemoptr,
// which bound either a graphics chunk or this heap buffer. Playback checks the header before it
// starts a game, and lets go of the chunk only after PlayLevel returns. A recording has to be
// begun, played, ended, written and freed in that order, because its length is read from how far
// demoptr has moved.
static uint8_t *demobuffer;

void PlayDemoGame(int32_t n)
{
    const int32_t chunk = DEMOCHUNK + n;
    CA_LoadGrChunk(chunk);
    uint8_t *demo = grchunks[chunk];
    const uint32_t size = demo ? grchunksizes[chunk] : 0;
    // Bytes 1 and 2 give the whole length, header included, low byte first: 0x34 then 0x12 is
    // 0x1234, or 4660.
    const uint32_t length = size >= DEMOHEADER ? static_cast<uint32_t>(demo[1] | demo[2] << 8) : 0;
    // The shortest demo accepted has 7 bytes. Without a chunk the length is 0, so the first test
    // decides and demo[0] is not read through a null pointer.
    if (length < DEMOHEADER + 3 || length > size || demo[0] >= 60)
        PF_Fatal("Demo %d is damaged: level %d, %u of %u bytes.", n, size ? demo[0] : -1, length, size);

    StartNewGame(DIFF_EASY, 0);
    // Written after StartNewGame, which was given DIFF_EASY, and before SetupLevel, so the level
    // is set up at this difficulty.
    gamerec.difficulty = DIFF_HARD;
    gamerec.levelIndex = demo[0];
    demoptr = demo + DEMOHEADER;
    lastdemoptr = demo + length;

    VL_FadeDown(0, 30);
    inkcolour = 0;
    papercolour = 15;
    DrawGameScreen();
    newGameStarted = false;
    demoPlaying = true;
    SetupLevel();
    const int32_t song = StartLevelMusic();
    PlayLevel();

    CA_DropGrChunk(chunk);
    demoptr = lastdemoptr = nullptr;
    demoPlaying = false;
    StopLevelMusic(song);
    SD_HaltDigitized();
}

void BeginDemoRecording(int32_t level)
{
    // Frees a buffer left by an earlier recording, whose address the next line would overwrite.
    FreeDemoBuffer();
    demobuffer = static_cast<uint8_t *>(std::calloc(DEMOBUFFERSIZE, 1));
    if (!demobuffer)
        PF_Fatal("Out of memory at %s:%i", "bk_game", 1012);
    demobuffer[0] = static_cast<uint8_t>(level);
    demoptr = demobuffer + DEMOHEADER;
    lastdemoptr = demobuffer + DEMOBUFFERSIZE;
    demoRecording = true;
}

uint32_t EndDemoRecording()
{
    demoRecording = false;
    if (!demobuffer)
        return 0;
    // Includes the four header bytes, so a recording in which demoptr has not moved is 4 bytes
    // long.
    const uint32_t length = static_cast<uint32_t>(demoptr - demobuffer);
    demobuffer[1] = static_cast<uint8_t>(length);
    demobuffer[2] = static_cast<uint8_t>(length >> 8);
    demobuffer[3] = 0;
    return length;
}

const uint8_t *DemoBuffer()
{
    return demobuffer;
}

void FreeDemoBuffer()
{
    std::free(demobuffer);
    demobuffer = nullptr;
    demoptr = lastdemoptr = nullptr;
}

bool WriteDemoFile(int32_t n, uint32_t length)
{
    if (!demobuffer || n < 0 || n > 9 || length > DEMOBUFFERSIZE)
        return false;
    char name[sizeof demoFileName];
    std::memcpy(name, demoFileName, sizeof name);
    // Index 4 is the place of the digit; the change goes into a local copy, so demoFileName itself
    // stays as it was.
    name[4] = static_cast<char>('0' + n);
    // No O_TRUNC: a longer old file keeps its tail.
    const int fd = open(name, O_WRONLY | O_CREAT, 0644);
    if (fd < 0)
        return false;
    const bool written = write(fd, demobuffer, length) == static_cast<ssize_t>(length);
    close(fd);
    return written;
}

int32_t AskNumber(int32_t width, const char *prompt, int32_t digits, bool fadeIn)
{
    US_CenterWindow(width, 3);
    texty = static_cast<uint16_t>(texty + 6);
    curfont = 0;
    inkcolour = 0;
    papercolour = 15;
    US_Write(prompt);
    VH_Present();
    if (fadeIn)
        VL_FadeUp(30);
    return US_ReadNumber(digits);
}

void RecordDemoGame()
{
    const int32_t levels = BK_SHARE ? 10 : 60;
    // The player counts from 1 and the code from 0. A cancelled prompt gives -1, here -2, which
    // the range check turns away.
    const int32_t level = AskNumber(26, BK_SHARE ? "  Demo which level(1-10): " : "  Demo which level(1-60): ", 2, true) - 1;
    if (level < 0 || level >= levels)
        return;
    VL_FadeDown(0, 30);
    StartNewGame(DIFF_HARD, level / 10);
    gamerec.levelIndex = static_cast<int16_t>(level % 10);
    BeginDemoRecording(level);

    DrawGameScreen();
    VL_FadeUp(30);
    newGameStarted = false;
    SetupLevel();
    const int32_t song = StartLevelMusic();
    if (flipBuffered)
        VH_Present();
    dissolvenext = true;
    PlayLevel();

    demoPlaying = false;
    StopLevelMusic(song);
    VL_FadeDown(0, 30);
    SD_HaltDigitized();
    SaveRecordedDemo();
}

void SaveRecordedDemo()
{
    // The length is fixed before the prompt. An answer outside 0 to 9 writes no file, but the
    // buffer is freed all the same.
    const uint32_t length = EndDemoRecording();
    VL_FadeUp(30);
    const int32_t n = AskNumber(24, " Demo number (0-9): ", 1, false);
    if (n >= 0 && n <= 9)
        WriteDemoFile(n, length);
    FreeDemoBuffer();
}
