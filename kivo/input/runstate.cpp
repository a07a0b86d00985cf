// The run state and the reset of every record a plot cycle sets.
#include "runstate.h"

#include "device.h"
#include "plot.h"

runstate run;

void fresh_cycle()
{
    run = runstate{};
    drawopt = drawopts{};
    devopt = devopts{};
}
