// Waits before a slow terminal operation completes (erase, hard copy).
// Its own unit, linked by each program, so that test builds can link one
// that does not wait.
#pragma once

void dev_pause(unsigned seconds);
