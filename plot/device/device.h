// Graphics device output: the Tektronix 4010/4014 vector byte stream, the
// table of terminal types with device selection and scaling, and the
// calibration picture.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "pause.h"
#include "record.h"

// ---- Terminal stream --------------------------------------------------
// What the keywords of one plot cycle ask of the stream. The command layer
// sets it and resets it with the run state.
struct devopts {
    int32_t fast = 4;     // below 4: keep the two lowest address bits exact
    int32_t padding = 1;  // 0 none, 1 old system, 2 new: the NUL padding rule
};
extern devopts devopt;

// Device coordinates are 12-bit (0..4095); other values wrap modulo 4096.

// openpl opens plot_glob->outfile anew when one is named (an open outfile
// is closed first); one that cannot be opened ends the program. An outfile
// named *.svg, *.png or *.pdf (in any case) holds the SVG, PNG or PDF
// picture of the bytes instead of the bytes, as of the last flush; where
// the build has no cairo, a PNG or PDF name ends the program.
void openpl();
void erase();    // ESC FF, flush, wait 3 s, openpl
void repro();    // ESC ETB, flush, wait 20 s
void closepl();  // park the beam at (0, 0), alpha mode, flush
void move(int32_t x, int32_t y);
// A move that puts the beam exactly on (x, y): the two lowest address bits
// go out even where `fast` leaves them out of other addresses.
void move_exact(int32_t x, int32_t y);
void cont(int32_t x, int32_t y);
// cont for each of the n addresses (x[k], y[k]).
void cont_run(const int32_t* x, const int32_t* y, int32_t n);
void point(int32_t x, int32_t y);
void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void space(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void label(const char* s);
// Flushes the stream and closes an outfile, standard output taking its
// place; the program's last act on the plot stream.
void dev_close();

// Crosshair exchange: shows the crosshair, reads the struck key and the
// four address bytes from standard input, stores the 12-bit address, then
// parks the text cursor at (0, 500). Returns false when standard input
// ended before five bytes arrived.
bool crosshair(int32_t* x, int32_t* y);

// The stream all plot bytes go to (standard output, `outfile`, or for a
// picture outfile the memory stream its picture is made from).
FILE* dev_stream();

// ---- Device table and selection ---------------------------------------

// NULs after each address in padding mode 2: none, a fixed three, or one
// per 2048 units of travel and one more.
enum class pad2 : int32_t { none, three, travel };

// Device windows 0..3: offsets added to every device coordinate drawn in
// millimetre space.
constexpr int32_t nwindows = 4;

// How the stream reaches the terminal: as it is; as it is, in xterm's Tek
// window (entered with DECSET 38 at the open, left with ESC ETX at the
// close); or kept and shown as a sixel or a kitty graphics image of the
// screen it leaves at every flush.
enum class delivery : int32_t { tek, tek_window, sixel, kitty };

// The waits, in seconds, that let a storage tube finish: after an erase,
// after a hard copy, the editor's box and its next section.
struct devwaits {
    unsigned erase, repro, box, section;
};

struct devrow {
    int32_t code;
    const char* name;
    int32_t xres, yres;                            // device units across the full width and height
    float width, height;                           // drawing area, mm
    float charxz, charyz;                          // default character width and height, mm
    float chardx, chardy;                          // default text position adjustment, mm
    pad2 padding2;                                 // padding rule of padding mode 2
    std::array<int32_t, nwindows> wind_x, wind_y;  // window offsets, device units
    delivery how;
    devwaits waits;
};

// The standard character cell, mm: most rows' default, and the fixed size
// the plot frame is lettered in.
constexpr float std_charxz = 3.4f, std_charyz = 5.7f;

// Eleven rows and an end row (code 11, name null): the plot programs' table
// and the editor's, which gives graphon a text adjustment of its own.
extern const devrow* const dev_dim;
extern const devrow* const dev_dim_editor;
// The table of this program.
const devrow* dev_table();

extern int32_t dev_type;          // index of the selected row
extern float dev_xsca, dev_ysca;  // device units per mm, set by mopenpl
// Whether the picture is turned a quarter turn on the device (xchgxy not 0
// when the plot opened): the page's x runs up the screen, its y from the
// right edge to the left; dev_xsca and dev_ysca are then the units per mm
// along the device's y and x, and dev_foot is the device x of the page's
// foot (y = 0).
extern bool dev_turned;
extern float dev_foot;

// Selects the row matching plot_glob->devnam over 7 characters; a name
// taken from TERM selects only among the rows that send the stream as it
// is. The editor takes only rows of the tek4014's screen.
void setdev();
void minit();    // device part of the plot parameter defaults
void mopenpl();  // open the device at the millimetre level
void mclosepl();

// The row's wait of that kind (&devwaits::erase, ...), unless the row has
// none.
void dev_wait(unsigned devwaits::*which);

// ---- Calibration picture ----------------------------------------------
void calibrate();
