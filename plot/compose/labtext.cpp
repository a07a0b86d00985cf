// Storage of the numeric tick label texts.
#include "labtext.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

std::vector<std::unique_ptr<char[]>> texts;

}  // namespace

char* lab_alloc(size_t n)
{
    texts.push_back(std::make_unique<char[]>(n + 1));
    return texts.back().get();
}

const char* lab_copy(const char* s)
{
    const size_t n = strlen(s);
    char* t = lab_alloc(n);
    memcpy(t, s, n);
    return t;
}

void lab_release() { texts.clear(); }
