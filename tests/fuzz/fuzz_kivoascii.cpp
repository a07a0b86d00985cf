// kivo's ASCII reader: the input as the open stream, read through getascii
// with x, y and z in turn until the end or the first item that does not
// convert. The first byte chooses date words for x and y and string words
// for z.
#include <cstdint>
#include <cstdio>

#include "fuzzinput.h"
#include "input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    FILE* f = rest_as_stream(data, size);
    if (!f)
        return 0;
    run.xdate = mode & 1;
    run.ydate = (mode >> 1) & 1;
    run.zstring = (mode >> 2) & 1;
    fp = f;
    // String words are kept for the life of the program: bound how many one
    // input may add.
    const int limit = run.zstring ? 48 : 1 << 20;
    float v;
    for (int i = 0; i < limit; ++i) {
        in_get = i % 3;
        if (getascii(&v) != 1)
            break;
    }
    fp = nullptr;
    in_get = 0;
    fclose(f);
    return 0;
}
