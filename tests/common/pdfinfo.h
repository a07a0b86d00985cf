// PDF pictures read back by poppler-utils: what pdfinfo says of a file (its
// page count and the first page's size, as it prints them: "1024 x 780
// pts"). The tests that need the tools skip where the build found none;
// scripts/test.sh installs them.
#pragma once

#include <sstream>
#include <string>

#include "runner.h"

struct pdf_facts {
    int status = -1;  // pdfinfo's: 0 when it read the file
    std::string pages, page_size;
};

inline pdf_facts pdf_info(const std::string& pdfinfo, const std::string& path)
{
    const run_result r = run(pdfinfo, {path});
    pdf_facts f;
    f.status = r.status;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string key = line.substr(0, colon);
        const std::string value = line.substr(line.find_first_not_of(' ', colon + 1));
        if (key == "Pages")
            f.pages = value;
        else if (key == "Page size")
            f.page_size = value;
    }
    return f;
}
