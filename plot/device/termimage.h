// The screen shown as an image on a sixel or kitty terminal: the plot's
// stream is kept in memory and, at every flush, the screen it leaves is
// drawn at the terminal's size and sent to the top-left of the terminal's
// screen when it changed. Internal to the device layer.
#pragma once

#include <cstdio>

#include "device.h"
#include "mousepick.h"

// Whether the program was built with the image encoders (cairo, libsixel).
bool images_built();
// Starts keeping the stream for the delivery (sixel or kitty); returns the
// memory stream the plot's bytes go to, or null when it cannot.
FILE* image_open(delivery how);
bool image_active();
// Forgets what an erase cleared: the stream starts anew.
void image_restart();
// Sends the picture of the kept stream when it changed since the last.
void image_show();
// Sends a last picture and stops keeping the stream.
void image_close();
// Where the picture lies on the screen, for the mouse.
picture_place image_place();
