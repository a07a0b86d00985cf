// The system clock in whole seconds.
#include "date.h"

#include <ctime>

int32_t date::clock()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const double now = static_cast<double>(ts.tv_sec) + (ts.tv_nsec / 1000000) / 1000.0;
    return static_cast<int32_t>(now);
}
