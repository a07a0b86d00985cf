// The listing of the keywords cat and lcat: the points of the input as the
// plot would use them, one line each.
#include <cerrno>
#include <cstdio>

#include "input.h"
#include "numfmt.h"
#include "plot.h"
#include "program.h"

namespace {

// The lines, gathered into a large block before they go to standard output.
struct lines {
    char buf[1 << 16];
    size_t len = 0;

    void flush()
    {
        if (len && fwrite(buf, 1, len, stdout) != len)
            out_failed(errno);
        len = 0;
    }
};

// xyz lines ("%8g %8g %8g") are the same in every build; x, y lines are
// "%8g " followed by y in the width YW and precision YP.
template <int YW, int YP>
void list_points()
{
    if (!input_open())
        return;
    ini_get_once();
    static lines out;
    static pointblock b;
    for (int32_t n; (n = getpoints(b)) > 0;) {
        // The buffer is written through a local pointer: stores of
        // characters could alias out.len and run.
        const bool xyz = run.zin;
        char* e = out.buf + out.len;
        char* const room = out.buf + sizeof out.buf - 160;  // room for the widest line
        for (int32_t k = 0; k < n; k++) {
            if (e > room) {
                out.len = static_cast<size_t>(e - out.buf);
                out.flush();
                e = out.buf;
            }
            e = numfmt::put_gf<8, 6>(e, b.x[k]);
            *e++ = ' ';
            if (xyz) {
                e = numfmt::put_gf<8, 6>(e, b.y[k]);
                *e++ = ' ';
                e = numfmt::put_gf<8, 6>(e, b.z[k]);
            } else {
                e = numfmt::put_gf<YW, YP>(e, b.y[k]);
            }
            *e++ = '\n';
        }
        out.len = static_cast<size_t>(e - out.buf);
    }
    out.flush();
}

}  // namespace

// The listing of the kivo build ("%8g %15.7g"); kivom and kivoed list in
// kivo_cat's form.
void kivo_cat_no_gcvt()
{
    if (this_program.wide_listing)
        list_points<15, 7>();
    else
        kivo_cat();
}

// "%8g %8g"
void kivo_cat() { list_points<8, 6>(); }
