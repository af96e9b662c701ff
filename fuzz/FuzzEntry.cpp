// libFuzzer's entry points for one harness of FuzzHarnesses.h: every fuzz
// program is built from this file, VELTRIN_FUZZ_HARNESS naming its harness
// function (fuzz/CMakeLists.txt).
#include "fuzz/FuzzHarnesses.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SetUpOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::VELTRIN_FUZZ_HARNESS(data, size);
}
