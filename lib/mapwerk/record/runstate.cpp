#include "runstate.h"

runstate run;
