// The table of terminal types, the choice of a row by the sub-device name,
// the device part of the plot parameter defaults and the millimetre level
// of opening and closing a plot.
#include <cstdlib>

#include "device.h"
#include "program.h"
#include "tekscreen.h"

namespace {

constexpr float cx = std_charxz, cy = std_charyz;
// Every window but 1 is at the origin; window 1 is 5000 units to the right.
constexpr std::array<int32_t, nwindows> wx = {0, 5000, 0, 0}, wy = {0, 0, 0, 0}, w0 = {0, 0, 0, 0};

// Name and resolution of row i, from the terminals' screens.
constexpr const char* nm(int32_t i) { return tek_screens[i].name; }
constexpr int32_t xr(int32_t i) { return tek_screens[i].xres; }
constexpr int32_t yr(int32_t i) { return tek_screens[i].yres; }

constexpr int32_t nrows = tek_nscreens + 1;

// The rows, with graphon's text adjustment (gdx, gdy).
constexpr std::array<devrow, nrows> rows(float gdx, float gdy)
{
    return {{
        {0, nm(0), xr(0), yr(0), 350.5f, 270.9f, cx, cy, 0.0f, 0.0f, pad2::three, wx, wy},
        {1, nm(1), xr(1), yr(1), 250.0f, 200.0f, cx, cy, 0.0f, 0.0f, pad2::travel, wx, wy},
        {2, nm(2), xr(2), yr(2), 250.0f, 150.0f, cx, cy, 0.0f, 0.0f, pad2::travel, wx, wy},
        {3, nm(3), xr(3), yr(3), 250.0f, 200.0f, cx, cy, 0.0f, 0.0f, pad2::three, wx, wy},
        {4, nm(4), xr(4), yr(4), 240.0f, 180.0f, cx, cy, gdx, gdy, pad2::none, wx, wy},
        {5, nm(5), xr(5), yr(5), 240.0f, 185.0f, 3.0f, 3.0f, -1.9f, -1.5f, pad2::none, wx, wy},
        {6, nm(6), xr(6), yr(6), 350.0f, 270.0f, 3.0f, 3.0f, 0.0f, -1.5f, pad2::none, wx, wy},
        {7, nm(7), xr(7), yr(7), 240.0f, 180.0f, cx, cy, 0.0f, 0.0f, pad2::none, wx, wy},
        {8, nullptr, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, pad2::none, w0, w0},
    }};
}

// The editor always draws on a tek4014, and its table gives graphon a text
// adjustment of its own.
constexpr auto plot_rows = rows(0.0f, 0.0f), editor_rows = rows(-1.0f, -1.1f);
static_assert(plot_rows[nrows - 1].name == nullptr && plot_rows[nrows - 2].name != nullptr, "a screen for every row");

}  // namespace

const devrow* const dev_dim = plot_rows.data();
const devrow* const dev_dim_editor = editor_rows.data();

const devrow* dev_table() { return this_program.editor ? dev_dim_editor : dev_dim; }

int32_t dev_type = 0;
float dev_xsca, dev_ysca;

void setdev()
{
    dev_type = 0;
    if (this_program.editor)
        return;
    const int32_t row = tek_screen_index(plot_glob ? plot_glob->devnam : nullptr);
    if (row >= 0)
        dev_type = row;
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
    p->MXA = 0;
    p->MXZ = row.width;
    p->MYA = 0;
    p->MYZ = row.height;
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
    openpl();
    const devrow& row = dev_table()[dev_type];
    const plotrec* p = plot_glob;
    dev_xsca = static_cast<float>(row.xres) / p->MXZ * p->scale;
    dev_ysca = static_cast<float>(row.yres) / p->MYZ * p->scale;
}

void mclosepl() { closepl(); }
