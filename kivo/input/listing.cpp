// The listing of the keywords cat and lcat: the points of the input as the
// plot would use them, one line each.
#include "input.h"
#include "kivo.h"
#include "program.h"

namespace {

// xyz lines are the same in every build; x, y lines take the given format.
void list_points(const char* xyfmt)
{
    if (!input_open())
        return;
    ini_get();
    float x, y, z;
    while (xget(&x) && yget(&y) && zget(&z)) {
        if (zin)
            printf("%8g %8g %8g\n", x, y, z);
        else
            printf(xyfmt, x, y);
    }
}

}  // namespace

// The listing of the kivo build; kivom and kivoed list in kivo_cat's form.
void kivo_cat_no_gcvt()
{
    if constexpr (this_program != program::kivo)
        kivo_cat();
    else
        list_points("%8g %15.7g\n");
}

void kivo_cat() { list_points("%8g %8g\n"); }
