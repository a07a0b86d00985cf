// Coordinate transformation package: the map parameters that the plot
// program's keywords set.
#pragma once

#include <cstdint>

// Map parameter vector (unset slots hold the missing value) and its set flags: slot 0 mid longitude, 1 mid
// latitude, 2 lower and 3 upper standard parallel, 7 viewer elevation.
extern float trans[9];
extern int32_t settrans[9];

// The two points and the length of the distance scale (`dscale`).
extern float dsca_x0, dsca_y0, dsca_x1, dsca_y1;

// The dispatcher: direction 1 maps a data point to the plot window in
// place, 2 maps back, 3 initialises, 4 and above initialise for digitising.
void mwtran_(int32_t* direction, float* point);
void mw_init();

// Scale forcing and the scale report.
void forcescale(float s, int32_t earth);
void distscale(float x0, float y0, float x1, float y1, float mm);
void dumpscale();
double earthdist(double lon0, double lat0, double lon1, double lat1);
void pshrink(float f);
void dshrink(float f);
void refpt(double lat, double lon);
void delaz(double lat, double lon, float* dist, float* az, float* baz);
void cvrtop(float x, float y, float* r, float* theta);
