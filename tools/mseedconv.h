// The conversion of miniSEED 2 records into bottles, one per channel, that
// ms2bot runs on its files and the fuzz target on its inputs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct mseed_input {
    std::string name;   // for messages
    std::string bytes;  // the file's contents
};

struct mseed_opts {
    std::string channel;              // "NET.STA.LOC.CHA"; empty: every channel
    std::string prefix;               // bottles are PREFIX.NET.STA.LOC.CHA.bot
    int64_t max_samples = INT32_MAX;  // most samples one bottle may hold
};

// Whether text has the form NET.STA.LOC.CHA (four fields, LOC may be empty).
bool mseed_channel_name(const std::string& text);

// Reads the records of every input in order and writes one bottle per
// channel; prints a summary line per bottle made on out and every message
// on err. Returns 0, or 1 when any input or channel had an error. The
// inputs' bytes are parsed in place.
int mseed_convert(std::vector<mseed_input>& inputs, const mseed_opts& opts, FILE* out, FILE* err);
