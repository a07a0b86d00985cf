// What a terminal sends back: its replies split into sequences, and a
// mouse pick read from them. Whatever the bytes, the split ends, and a
// pick gives an address of the screen in steps of 4.
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "mousepick.h"
#include "ttyin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ttyseq seq;
    for (size_t i = 0; i < size; i++)
        if (seq.feed(data[i]) == ttyseq::csi && seq.nparams > ttyseq::max_params)
            abort();

    // The same bytes as the input of a pick on a 1000 x 761 picture; the
    // pipe's end is the end of input.
    if (size > 4096)
        return 0;
    int p[2];
    if (pipe(p) != 0)
        return 0;
    if (write(p[1], data, size) != static_cast<ssize_t>(size))
        abort();
    close(p[1]);
    const int out = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const picture_place place{1000, 761, 10, 20, 3120};
    char key = 0;
    int32_t x = -1, y = -1;
    if (mouse_pick(p[0], out, place, &key, &x, &y) && (x < 0 || x > 4092 || x % 4 || y < 0 || y > 4092 || y % 4))
        abort();
    close(p[0]);
    close(out);
    return 0;
}
