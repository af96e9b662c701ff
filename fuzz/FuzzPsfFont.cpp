// libFuzzer entry for the console font reader.
#include "fuzz/FuzzHarnesses.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SetUpOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::PsfFontInput(data, size);
}
