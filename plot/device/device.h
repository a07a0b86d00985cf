// Graphics device output: the Tektronix 4010/4014 vector byte stream, the
// table of terminal types with device selection and scaling, and the
// calibration picture.
#pragma once

#include <cstdint>
#include <cstdio>

// ---- Terminal stream --------------------------------------------------
// Device coordinates are 12-bit (0..4095); other values wrap modulo 4096.

void openpl();
void erase();    // ESC FF, flush, wait 3 s, openpl
void repro();    // ESC ETB, flush, wait 20 s
void closepl();  // park the beam at (0, 0), alpha mode, flush
void move(int32_t x, int32_t y);
void cont(int32_t x, int32_t y);
void point(int32_t x, int32_t y);
void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void space(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void label(const char* s);

// Crosshair exchange: shows the crosshair, reads the struck key and the
// four address bytes from standard input, stores the 12-bit address, then
// parks the text cursor at (0, 500). Returns false when standard input
// ended before five bytes arrived.
bool crosshair(int32_t* x, int32_t* y);

// The stream all plot bytes go to (standard output or `outfile`).
FILE* dev_stream();

// Waits before a slow terminal operation completes (erase, hard copy).
// Its own unit, so that test builds can link one that does not wait.
void dev_pause(unsigned seconds);

// Run-state settings read by the stream (reset by kivo_init):
extern int32_t padding;  // 0 none, 1 old system, 2 new: NUL padding rule
extern int32_t fast;     // < 4: keep the low address bits exact

// ---- Device table and selection ---------------------------------------

struct devrow {
    int32_t code;
    const char* name;
    int32_t xres, yres;      // device units across the full width and height
    float width, height;     // drawing area, mm
    float charxz, charyz;    // default character width and height, mm
    float chardx, chardy;    // default text position adjustment, mm
};

// Eight rows and an end row (code 8, name null).
extern const devrow dev_dim[];

extern int32_t dev_type;            // index of the selected row
extern float dev_xsca, dev_ysca;    // device units per mm, set by mopenpl

void setdev();    // select the row matching plot_glob->devnam (7 chars)
void minit();     // device part of the plot parameter defaults
void mopenpl();   // open the device at the millimetre level
void mclosepl();

// ---- Calibration picture ----------------------------------------------
void calibrate();
