// Whole-file input and output for the writers and the inspector.
#include "bytes.h"

#include <cstdarg>
#include <cstdio>

// Moves whole files between disk and byte buffers, and holds the text helpers for formatting,
// UTF-8 and hex digits. Failures come back as false.
bool FG_WriteFile(const std::string &path, const FgBytes &bytes)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first so that it happens even after a short write; it also flushes, so a full
    // disk may show up only here.
    return fclose(file) == 0 && written;
}

// A file that can't be opened leaves bytes untouched; a read error leaves the part read so far.
bool FG_ReadFile(const std::string &path, FgBytes &bytes)
{
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bytes.clear();
    uint8_t chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    // Must be asked before fclose, which ends the stream.
    const bool ok = !ferror(file);
    fclose(file);
    return ok;
}

static std::string FormatList(const char *format, va_list args)
{
    va_list again;
    // Measuring uses up args, so the second pass needs its own copy.
    va_copy(again, args);
    const int length = vsnprintf(nullptr, 0, format, args);
    std::string text(length > 0 ? (size_t)length : 0, '\0');
    if (length > 0)
        vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

std::string FG_Format(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatList(format, args);
    va_end(args);
    return text;
}

bool FG_Fail(std::string &error, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    error = FormatList(format, args);
    va_end(args);
    return false;
}

// Picks the shortest form by range: 0x20AC falls below 0x10000 and becomes E2 82 AC.
void FG_PutUtf8(std::string &out, uint32_t c)
{
    if (c < 0x80)
        out += (char)c;
    else if (c < 0x800)
        out += {(char)(0xC0 | c >> 6), (char)(0x80 | (c & 63))};
    else if (c < 0x10000)
        out += {(char)(0xE0 | c >> 12), (char)(0x80 | (c >> 6 & 63)), (char)(0x80 | (c & 63))};
    else
        out += {(char)(0xF0 | c >> 18), (char)(0x80 | (c >> 12 & 63)), (char)(0x80 | (c >> 6 & 63)), (char)(0x80 | (c & 63))};
}

int FG_HexDigit(char d)
{
    return d >= '0' && d <= '9' ? d - '0' : d >= 'a' && d <= 'f' ? d - 'a' + 10 : d >= 'A' && d <= 'F' ? d - 'A' + 10 : -1;
}
