// The table of terminal types, the choice of a row by the sub-device name,
// the device part of the plot parameter defaults and the millimetre level
// of opening and closing a plot.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unistd.h>

#include "device.h"
#include "program.h"
#include "tekscreen.h"
#include "termview.h"

namespace {

constexpr float cx = std_charxz, cy = std_charyz;
// Every window but 1 is at the origin; window 1 is 5000 units to the right.
constexpr std::array<int32_t, nwindows> wx = {0, 5000, 0, 0}, wy = {0, 0, 0, 0}, w0 = {0, 0, 0, 0};

// A row of a terminal type: its name and resolution are those of its
// screen, the window offsets those of every device.
// The storage tubes' waits, and none.
constexpr devwaits tube = {3, 20, 2, 10}, none = {0, 0, 0, 0};

constexpr devrow terminal(int32_t code, tekscreen s, float width, float height, float charxz, float charyz,
                          float chardx, float chardy, pad2 padding2, delivery how = delivery::tek,
                          devwaits waits = tube)
{
    return {code, s.name, s.xres, s.yres, width, height, charxz, charyz, chardx, chardy, padding2, wx, wy, how, waits};
}

// Today's terminals show the tek4014's screen and wait for nothing.
constexpr devrow today(int32_t code, tekscreen s, delivery how)
{
    return terminal(code, s, 350.5f, 270.9f, cx, cy, 0.0f, 0.0f, pad2::three, how, none);
}

constexpr int32_t nrows = tek_nscreens + 1;
using devrows = std::array<devrow, nrows>;

// The rows, with graphon's text adjustment (gdx, gdy).
constexpr devrows rows(float gdx, float gdy)
{
    return {{
        terminal(0, tek_screen("tek4014"), 350.5f, 270.9f, cx, cy, 0.0f, 0.0f, pad2::three),
        terminal(1, tek_screen("tek4010"), 250.0f, 200.0f, cx, cy, 0.0f, 0.0f, pad2::travel),
        terminal(2, tek_screen("tek4025"), 250.0f, 150.0f, cx, cy, 0.0f, 0.0f, pad2::travel),
        terminal(3, tek_screen("retrogr"), 250.0f, 200.0f, cx, cy, 0.0f, 0.0f, pad2::three),
        terminal(4, tek_screen("graphon"), 240.0f, 180.0f, cx, cy, gdx, gdy, pad2::none),
        terminal(5, tek_screen("envision"), 240.0f, 185.0f, 3.0f, 3.0f, -1.9f, -1.5f, pad2::none),
        terminal(6, tek_screen("oldenvis"), 350.0f, 270.0f, 3.0f, 3.0f, 0.0f, -1.5f, pad2::none),
        terminal(7, tek_screen("laser"), 240.0f, 180.0f, cx, cy, 0.0f, 0.0f, pad2::none),
        today(8, tek_screen("xterm"), delivery::tek_window),
        today(9, tek_screen("sixel"), delivery::sixel),
        today(10, tek_screen("kitty"), delivery::kitty),
        {11, nullptr, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, pad2::none, w0, w0, delivery::tek, none},
    }};
}

// The editor always draws on a tek4014, and its table gives graphon a text
// adjustment of its own.
constexpr devrows plot_rows = rows(0.0f, 0.0f), editor_rows = rows(-1.0f, -1.1f);

// Every screen has exactly one row, the codes count the rows from 0, and
// the end row closes the table.
constexpr bool a_row_for_every_screen(const devrows& t)
{
    if (t[nrows - 1].name)
        return false;
    for (int32_t i = 0; i < nrows; i++)
        if (t[i].code != i)
            return false;
    for (const tekscreen& s : tek_screens) {
        int32_t n = 0;
        for (int32_t i = 0; i < nrows - 1; i++)
            n += std::string_view(t[i].name) == s.name;
        if (n != 1)
            return false;
    }
    return true;
}
static_assert(a_row_for_every_screen(plot_rows) && a_row_for_every_screen(editor_rows));

}  // namespace

const devrow* const dev_dim = plot_rows.data();
const devrow* const dev_dim_editor = editor_rows.data();

const devrow* dev_table() { return this_program.editor ? dev_dim_editor : dev_dim; }

int32_t dev_type = 0;
float dev_xsca, dev_ysca;
bool dev_turned;
float dev_foot;

namespace {

// Whether a row shows the tek4014's screen, as every row the editor takes.
bool tek4014_screen(const devrow& r)
{
    const devrow& t = dev_dim[0];
    return r.xres == t.xres && r.yres == t.yres && r.width == t.width && r.height == t.height;
}

// The row the device name selects, the last of several; -1 for none. A
// TERM of today's terminals (xterm, kitty) names no terminal type: output
// that is not a terminal keeps the tek4014's bytes, and a terminal is asked
// what it shows when the plot opens.
int32_t named_row(const char* name)
{
    const bool from_term = name && name == getenv("TERM");
    int32_t row = -1;
    for (int32_t i = 0; name && dev_dim[i].name; i++)
        if (tek_selects(name, dev_dim[i].name) && (!from_term || dev_dim[i].how == delivery::tek) &&
            (!this_program.editor || tek4014_screen(dev_dim[i])))
            row = i;
    return row;
}

// Whether the terminal is asked which row to take: a plot that opens on a
// terminal with KIVODEV=auto, or with no name but a TERM that names none.
bool asks_terminal()
{
    const plotrec* p = plot_glob;
    if (p->outfile || !isatty(fileno(stdout)))
        return false;
    const char* name = p->devnam;
    if (name && strcmp(name, "auto") == 0)
        return true;
    return (!name || name == getenv("TERM")) && named_row(name) < 0;
}

}  // namespace

void setdev()
{
    const int32_t row = named_row(plot_glob ? plot_glob->devnam : nullptr);
    dev_type = row < 0 ? 0 : row;
}

void minit()
{
    make_glob();
    plotrec* p = plot_glob;
    p->scale = 1.0f;
    if (!p->devnam)
        p->devnam = getenv("KIVODEV");
    if (!p->devnam)
        p->devnam = getenv("TERM");
    setdev();
    const devrow& row = dev_table()[dev_type];
    p->softlt = row.code == 2 ? 1 : 0;  // tek4025 letters in software
    // A turned page is as wide as the screen is high.
    const bool turned = p->xchgxy != 0;
    p->MXA = 0;
    p->MXZ = turned ? row.height : row.width;
    p->MYA = 0;
    p->MYZ = turned ? row.width : row.height;
    p->charxz = row.charxz;
    p->charyz = row.charyz;
    p->chardx = row.chardx;
    p->chardy = row.chardy;
}

void mopenpl()
{
    if (!plot_glob)
        minit();
    else
        setdev();
    if (asks_terminal())
        dev_type = auto_row();
    openpl();
    const devrow& row = dev_table()[dev_type];
    const plotrec* p = plot_glob;
    // Turned, the page's x runs up the screen and its y across it.
    dev_turned = p->xchgxy != 0;
    dev_xsca = static_cast<float>(dev_turned ? row.yres : row.xres) / p->MXZ * p->scale;
    dev_ysca = static_cast<float>(dev_turned ? row.xres : row.yres) / p->MYZ * p->scale;
    dev_foot = dev_turned ? static_cast<float>(row.xres) * p->scale : 0;
}

void mclosepl() { closepl(); }

void dev_wait(unsigned devwaits::*which) { dev_pause(dev_table()[dev_type].waits.*which); }
