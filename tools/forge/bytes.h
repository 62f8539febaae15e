// Little-endian byte buffers and whole-file output, the common ground of every format writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using FgBytes = std::vector<uint8_t>;

inline void FG_Put8(FgBytes &out, uint32_t v) { out.push_back((uint8_t)v); }
inline void FG_Put16(FgBytes &out, uint32_t v)
{
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)(v >> 8));
}
inline void FG_Put24(FgBytes &out, uint32_t v)
{
    FG_Put16(out, v);
    out.push_back((uint8_t)(v >> 16));
}
inline void FG_Put32(FgBytes &out, uint32_t v)
{
    FG_Put16(out, v);
    FG_Put16(out, v >> 16);
}
inline void FG_Set16(FgBytes &out, size_t at, uint32_t v)
{
    out[at] = (uint8_t)v;
    out[at + 1] = (uint8_t)(v >> 8);
}
inline void FG_Set32(FgBytes &out, size_t at, uint32_t v)
{
    FG_Set16(out, at, v);
    FG_Set16(out, at + 2, v >> 16);
}
inline uint32_t FG_Get16(const uint8_t *p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8; }
inline uint32_t FG_Get24(const uint8_t *p) { return FG_Get16(p) | (uint32_t)p[2] << 16; }
inline uint32_t FG_Get32(const uint8_t *p) { return FG_Get16(p) | FG_Get16(p + 2) << 16; }
inline void FG_Append(FgBytes &out, const FgBytes &more) { out.insert(out.end(), more.begin(), more.end()); }

// Writes `bytes` to `path`; returns false (with errno set) when the file cannot be written.
bool FG_WriteFile(const std::string &path, const FgBytes &bytes);
// Reads a whole file; returns false when it cannot be read.
bool FG_ReadFile(const std::string &path, FgBytes &bytes);
// printf into a string of whatever length the text needs.
std::string FG_Format(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Appends code point c as UTF-8, for the readers of text formats that escape characters.
void FG_PutUtf8(std::string &out, uint32_t c);
// The value of hex digit d, or -1.
int FG_HexDigit(char d);
// Formats a message into `error` and returns false, so a reader can say what is wrong in one line.
bool FG_Fail(std::string &error, const char *format, ...) __attribute__((format(printf, 2, 3)));
