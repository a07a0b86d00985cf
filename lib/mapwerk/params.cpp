#include "mapwerk.h"

float trans[9] = {999999, 999999, 999999, 999999, 999999, 999999, 999999, 999999, 999999};
int32_t settrans[9];
float dsca_x0, dsca_y0, dsca_x1, dsca_y1;
