// tremo's answer reader: the input (after a byte that chooses the questions)
// as standard input of the dialogue, asked until the answers run out.
#include <cstdint>
#include <cstdio>

#include "answers.h"
#include "fatal.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FILE* sink = fopen("/dev/null", "w");
    if (size < 1 || !sink)
        return 0;
    const uint8_t plan = data[0];
    FILE* f = rest_as_stream(data, size);
    if (!f)
        return 0;
    answers a;
    a.in = f;
    a.out = sink;
    a.err = sink;
    try {
        for (unsigned i = 0; i < 100000; ++i) {
            switch ((plan >> (2 * (i % 4))) & 3) {
            case 0: (void)ask_int(a, "n? "); break;
            case 1: (void)ask_real(a, "x? "); break;
            case 2: (void)ask_pair(a, "x y? "); break;
            default:
                if (i & 4)
                    (void)ask_line(a, "line? ");
                else
                    (void)ask_word(a, "word? ");
                break;
            }
        }
    } catch (const fatal&) {
    }
    fclose(f);
    return 0;
}
