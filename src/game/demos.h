// The demos: the built-in ones played back, and recording one into the 8192-byte buffer and
// saving it under the number the player gives. Owns the recording buffer.
#pragma once

#include <cstdint>

constexpr int32_t DEMOBUFFERSIZE = 8192;
// Bytes before the passes: the level, the length (little-endian) and a 0.
constexpr int32_t DEMOHEADER = 4;

// A centred window `width` x 3 cells with the prompt on its print line, in font 0 black on white
// (faded in once drawn when fadeIn is set); reads a number of at most `digits` digits. -1 when
// cancelled or not a number.
int32_t AskNumber(int32_t width, const char *prompt, int32_t digits, bool fadeIn);

// Plays built-in demo n (0..3) at difficulty 3 until it ends, the player dies or a key stops it
// (levelend 7).
void PlayDemoGame(int32_t n);
// Asks for a level and records the player's play on it.
void RecordDemoGame();
// Asks for a demo number and writes the recording to its file; frees the buffer.
void SaveRecordedDemo();

// The recording buffer: allocated with the level in byte 0 and writing at the first pass, and
// demoRecording set. EndDemoRecording clears demoRecording and writes the length into the header;
// it returns the length. The bytes stay valid until FreeDemoBuffer.
void BeginDemoRecording(int32_t level);
uint32_t EndDemoRecording();
const uint8_t *DemoBuffer();
void FreeDemoBuffer();
// Writes `length` bytes of the buffer to demoFileName with digit n; false when the file cannot be
// opened. An existing longer file keeps its tail.
bool WriteDemoFile(int32_t n, uint32_t length);
