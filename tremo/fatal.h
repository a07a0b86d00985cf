// An ending of the run because of an error. The message, if any, is printed
// on standard error where the run ends; the private temporary directory is
// removed there too.
#pragma once

#include <string>

struct fatal {
    std::string message;  // printed as given (it carries its own line end)
    int status = 1;
};
