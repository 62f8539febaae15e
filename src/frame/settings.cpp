// The settings file: reading it at start-up, writing it at a normal quit. The file is kept whole in
// memory between the two, so that what the program does not own is written back in its place.
#include "frame/settings.h"

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/player_files.h"
#include "game/play_loop.h"
#include "input/input_manager.h"
#include "platform/files.h"
#include "platform/options.h"

namespace {

struct settingrec {
    const char *key;
    int32_t *value;
    int32_t low, high;
};

const settingrec settings[] = {
    {"widescreen", &widescreen, 0, 1},
    {"alwaysrun", &alwaysRun, 0, 1},
    {"mousemoves", &mouseMoves, 0, 1},
    {"invertmouse", &invertMouse, 0, 1},
    {"secondopenkey", &secondUseKey, 0, NUMKEYS - 1},
    {"mapkey", &mapKey, 0, NUMKEYS - 1},
};

// A settings file is a few hundred bytes; one far larger is not the program's to rewrite.
constexpr uint64_t MAXSETTINGSFILE = 16384;

// The file as it was read.
char text[MAXSETTINGSFILE];
uint32_t textsize;
// A file that was there but could not be read is left as it is.
bool keepFile;

void Trim(const char **begin, const char **end)
{
    while (*begin < *end && (**begin == ' ' || **begin == '\t' || **begin == '\r'))
        ++*begin;
    while (*end > *begin && ((*end)[-1] == ' ' || (*end)[-1] == '\t' || (*end)[-1] == '\r'))
        --*end;
}

enum linekind { LINE_OTHER, LINE_SETTING, LINE_DAMAGED };

// What one line of the file is: a setting with its value text, a line that is not "key = value",
// or a line the program leaves alone (blank, a comment, a key it does not know).
linekind ReadLine(const char *begin, const char *end, const settingrec **setting, const char **value,
                  const char **valueEnd)
{
    Trim(&begin, &end);
    if (begin == end || *begin == '#' || *begin == ';')
        return LINE_OTHER;
    const char *equals = static_cast<const char *>(memchr(begin, '=', end - begin));
    const char *keyEnd = equals ? equals : end;
    Trim(&begin, &keyEnd);
    if (!equals || begin == keyEnd)
        return LINE_DAMAGED;
    *value = equals + 1;
    *valueEnd = end;
    Trim(value, valueEnd);
    for (const settingrec &s : settings)
        if (strlen(s.key) == static_cast<size_t>(keyEnd - begin) && strncasecmp(s.key, begin, keyEnd - begin) == 0) {
            *setting = &s;
            return LINE_SETTING;
        }
    return LINE_OTHER;
}

// Sets the setting from its value text; false when the text is not a whole number in its range.
bool TakeValue(const settingrec &s, const char *value, const char *end)
{
    char number[24];
    const size_t length = static_cast<size_t>(end - value);
    if (length == 0 || length >= sizeof number)
        return false;
    memcpy(number, value, length);
    number[length] = 0;
    char *stop;
    errno = 0;
    const long n = strtol(number, &stop, 10);
    if (*stop || errno || n < s.low || n > s.high)
        return false;
    *s.value = static_cast<int32_t>(n);
    return true;
}

bool WriteSettings(FILE *file, void *)
{
    bool written[sizeof settings / sizeof settings[0]] = {};
    const char *line = text;
    const char *const end = text + textsize;
    while (line < end) {
        const char *next = static_cast<const char *>(memchr(line, '\n', end - line));
        const char *lineEnd = next ? next : end;
        const settingrec *s;
        const char *value, *valueEnd;
        if (ReadLine(line, lineEnd, &s, &value, &valueEnd) == LINE_SETTING) {
            fprintf(file, "%s = %d\n", s->key, *s->value);
            written[s - settings] = true;
        } else {
            fwrite(line, 1, lineEnd - line, file);
            fputc('\n', file);
        }
        line = next ? next + 1 : end;
    }
    for (const settingrec &s : settings)
        if (!written[&s - settings])
            fprintf(file, "%s = %d\n", s.key, *s.value);
    return true;
}

}  // namespace

void SettingsPath(char *path, uint32_t size)
{
    char name[16];
    snprintf(name, sizeof name, "settings.%s", dataExt);
    PlayerFilePath(name, path, size);
}

void LoadSettings()
{
    char path[300];
    SettingsPath(path, sizeof path);
    size_t got = 0;
    keepFile = ReadPlayerFile("settings", path, MAXSETTINGSFILE, reinterpret_cast<uint8_t *>(text), sizeof text,
                              &got) == PLAYERFILE_KEPT;
    textsize = static_cast<uint32_t>(got);

    int32_t number = 0;
    const char *line = text;
    const char *const end = text + textsize;
    while (line < end) {
        const char *next = static_cast<const char *>(memchr(line, '\n', end - line));
        const char *lineEnd = next ? next : end;
        number++;
        const settingrec *s;
        const char *value, *valueEnd;
        const linekind kind = ReadLine(line, lineEnd, &s, &value, &valueEnd);
        if (kind == LINE_DAMAGED)
            printf("%s, line %d: \"%.*s\" is not \"key = value\"; it is ignored.\n", path, number,
                   static_cast<int>(lineEnd - line), line);
        else if (kind == LINE_SETTING && !TakeValue(*s, value, valueEnd))
            printf("%s, line %d: %s takes a whole number from %d to %d, not \"%.*s\"; it is ignored.\n", path,
                   number, s->key, s->low, s->high, static_cast<int>(valueEnd - value), value);
        line = next ? next + 1 : end;
    }
    fflush(stdout);
}

bool SaveSettings(char *why, uint32_t size)
{
    char path[300];
    SettingsPath(path, sizeof path);
    if (keepFile) {
        DescribeKeptFile("settings", path, why, size);
        return false;
    }
    int cause = 0;
    if (PF_ReplaceFile(path, WriteSettings, nullptr, &cause))
        return true;
    snprintf(why, size, "The settings file \"%s\" could not be written (%s); the one before is kept.", path,
             strerror(cause));
    return false;
}
