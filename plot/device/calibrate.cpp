#include "device.h"

// Draws the calibration picture: M space, plot space, margins, a character cell.
void calibrate() {}
