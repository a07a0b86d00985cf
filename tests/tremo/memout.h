// What a unit of the front end writes to a stream, caught in memory.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

struct memout {
    char* buf = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buf, &size);
    std::string text()
    {
        fflush(f);
        return std::string(buf, size);
    }
    ~memout()
    {
        fclose(f);
        free(buf);
    }
};
