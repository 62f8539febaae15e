// The libFuzzer entry points of one target, chosen by the build through FUZZ_TARGET.
#include "fuzz/harness.h"

extern const fuzztarget FUZZ_TARGET;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FZ_Begin();
    if (FUZZ_TARGET.init)
        FUZZ_TARGET.init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FUZZ_TARGET.run(data, size);
    return 0;
}
