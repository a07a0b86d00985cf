// mkbot's number reader: the input as a stream of integers or of reals
// (chosen by the first byte), read until the first item that is no number,
// through separators, comment lines and a header line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzzinput.h"
#include "numscan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    FILE* f = rest_as_stream(data, size);
    if (!f)
        return 0;
    numscan ns(f);
    for (;;) {
        bool ok;
        if (mode & 1) {
            double v;
            ok = ns.next_real(v);
        } else {
            int64_t v;
            ok = ns.next_int(v);
        }
        if (!ok)
            break;
    }
    if (!ns.at_end())
        (void)strlen(ns.bad_item());
    if (ns.line() < 1 || ns.header().size() > 64)
        abort();
    (void)ns.too_long();
    fclose(f);
    return 0;
}
