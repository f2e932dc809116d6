// libFuzzer's start-up for a target: the Qt application object the code under test expects, and, when
// KORVANE_FUZZ_SEEDS names a folder (the run's corpus), the target's seeds written into it first.
#include "FuzzTarget.h"

#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    MakeFuzzApplication(*argc, *argv);
    const QString seeds = qEnvironmentVariable("KORVANE_FUZZ_SEEDS");
    if (!seeds.isEmpty() && !WriteFuzzSeeds(seeds))
        std::fprintf(stderr, "could not write the seeds into %s\n", qPrintable(seeds));
    return 0;
}
