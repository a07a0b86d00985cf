// The deferred drawing queue: strings, lines and boxes given on the command
// line are pushed here and drawn after the data of the cycle.
#include <new>

#include "input.h"
#include "plot.h"

doit_rec* d_root;

// Forgets the queue. The records are freed here: nothing else points to
// them, and the editor runs many cycles in one process.
void init_doit()
{
    while (d_root) {
        doit_rec* next = d_root->next;
        delete d_root;
        d_root = next;
    }
}

void new_doit(int32_t kind, double x0, double y0, double x1, double y1, const char* s, int32_t space)
{
    doit_rec* r = new (std::nothrow) doit_rec;
    if (!r)
        ierr("Can't alloc new string");
    const auto f = [](double v) { return static_cast<float>(v); };
    *r = {kind, f(x0), f(y0), f(x1), f(y1), s, space, d_root};
    d_root = r;
}

void new_string(double x, double y, const char* s, int32_t space) { new_doit(0, x, y, x, y, s, space); }

void new_line(double x0, double y0, double x1, double y1, int32_t space)
{
    new_doit(1, x0, y0, x1, y1, nullptr, space);
}

void new_box(double x0, double y0, double x1, double y1, int32_t space) { new_doit(2, x0, y0, x1, y1, nullptr, space); }

// Draws the queue, the most recently given command first.
void doit()
{
    for (const doit_rec* r = d_root; r; r = r->next) {
        switch (r->kind) {
        case 0: glabel(r->space, r->x0, r->y0, r->strg); break;
        case 1:
            gmove(r->space, r->x0, r->y0);
            gcont(r->space, r->x1, r->y1);
            break;
        case 2: plotbox(r->space, r->x0, r->y0, r->x1, r->y1); break;
        default: break;
        }
    }
}
