// kivo's ASCII reader: the input read through getascii with x, y and z in
// turn until the end or the first item that does not convert, once from a
// memory stream (read with the stream functions) and once from a regular
// file (read a block at a time, as a named input is). The two readings must
// give the same values and stop at a bad item alike. The first byte chooses
// date items for x and y and string words for z; the seeds hold separated
// values, header and comment lines and ISO dates with offsets.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzzinput.h"
#include "input.h"

namespace {

// The values read, and last the count of bad items reported.
std::vector<uint32_t> read_all(FILE* f)
{
    const int32_t bad = ascii_bad_items();
    fp = f;
    run.in_type = 1;
    ascii_rewind();
    // String words are kept for the life of the program: bound how many one
    // input may add.
    const int limit = run.zstring ? 48 : 1 << 20;
    std::vector<uint32_t> got;
    float v;
    for (int i = 0; i < limit; ++i) {
        in_get = i % 3;
        if (getascii(&v) != 1)
            break;
        uint32_t bits;
        memcpy(&bits, &v, sizeof bits);
        got.push_back(bits);
    }
    got.push_back(static_cast<uint32_t>(ascii_bad_items() - bad));
    ascii_forget();
    fp = nullptr;
    in_get = 0;
    fclose(f);
    return got;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    run.xdate = mode & 1;
    run.ydate = (mode >> 1) & 1;
    run.zstring = (mode >> 2) & 1;
    FILE* mem = rest_as_stream(data, size);
    FILE* file = tmpfile();
    if (!mem || !file)
        abort();
    if (fwrite(data + 1, 1, size - 1, file) != size - 1)
        abort();
    rewind(file);
    const std::vector<uint32_t> from_stream = read_all(mem);
    const std::vector<uint32_t> from_file = read_all(file);
    // A string word's value is its place in the program's word table, which
    // differs between the readings; the other values must be the same bits.
    if (from_stream.size() != from_file.size())
        abort();
    for (size_t i = 0; i < from_stream.size(); i++)
        if (!(run.zstring && i % 3 == 2 && i + 1 < from_stream.size()) && from_stream[i] != from_file[i])
            abort();
    return 0;
}
