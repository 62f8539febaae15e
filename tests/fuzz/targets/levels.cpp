// The forge's level sources: parsing, the validator, and writing a parsed level back, which must
// read again as the same text.
#include "fuzz/harness.h"

#include <string>

#include "levels/level_source.h"
#include "levels/validate.h"

namespace {

void Run(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    LvLevel level;
    std::string error;
    if (!LV_ParseText(text, "fuzz.txt", &level, &error))
        return;
    for (const LvProblem &problem : LV_Validate(level))
        LV_FormatProblem(level, problem);
    std::string written;
    if (!LV_WriteText(level, &written, &error))
        return;
    LvLevel again;
    if (!LV_ParseText(written, "fuzz.txt", &again, &error))
        FZ_Finding("a written level does not parse", error.c_str());
    std::string rewritten;
    if (!LV_WriteText(again, &rewritten, &error) || rewritten != written)
        FZ_Finding("a written level does not read back as the same text", error.c_str());
}

}  // namespace

extern const fuzztarget fuzz_levels = {"levels", nullptr, Run};
