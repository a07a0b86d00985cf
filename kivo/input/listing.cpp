// The listing of the keywords cat and lcat: the points of the input as the
// plot would use them, one line each.
#include <cerrno>
#include <cstdio>

#include "gfmt.h"
#include "input.h"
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
// "%8g " followed by y in the given width and precision.
void list_points(int ywidth, int yprecision)
{
    if (!input_open())
        return;
    ini_get();
    static lines out;
    static pointblock b;
    for (int32_t n; (n = getpoints(b)) > 0;) {
        for (int32_t k = 0; k < n; k++) {
            const float x = b.x[k], y = b.y[k], z = b.z[k];
            // Room for the widest line.
            if (out.len > sizeof out.buf - 160)
                out.flush();
            char* const line = out.buf + out.len;
            char* e = put_g(line, x, 8, 6);
            *e++ = ' ';
            if (run.zin) {
                e = put_g(e, y, 8, 6);
                *e++ = ' ';
                e = put_g(e, z, 8, 6);
            } else {
                e = put_g(e, y, ywidth, yprecision);
            }
            *e++ = '\n';
            out.len += static_cast<size_t>(e - line);
        }
    }
    out.flush();
}

}  // namespace

// The listing of the kivo build ("%8g %15.7g"); kivom and kivoed list in
// kivo_cat's form.
void kivo_cat_no_gcvt()
{
    if constexpr (this_program != program::kivo)
        kivo_cat();
    else
        list_points(15, 7);
}

// "%8g %8g"
void kivo_cat() { list_points(8, 6); }
