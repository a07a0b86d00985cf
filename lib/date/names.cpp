// Weekday, month and zone names.
#include "date.h"

namespace {

constexpr const char* dname[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* Dname[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* mname[13] = {"000", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* Mname[13] = {"000",  "January", "February",  "March",   "April",    "May",     "June",
                                   "July", "August",  "September", "October", "November", "December"};
constexpr const char* zname[9] = {"***", "GMT", "EST", "CST", "MST", "PST", "YST", "AST", "BST"};
constexpr const char* znamd[9] = {"***", "GMT", "EDT", "CDT", "MDT", "PDT", "YDT", "ADT", "BDT"};

int32_t wday(int32_t d) { return ((d % 7) + 7) % 7; }

// Months outside 0..12 name nothing; they read as month 0.
int32_t month(int32_t m) { return (m >= 0 && m <= 12) ? m : 0; }

}  // namespace

const char* dw_name(int32_t d) { return dname[wday(d)]; }
const char* Dw_name(int32_t d) { return Dname[wday(d)]; }
const char* mo_name(int32_t m) { return mname[month(m)]; }
const char* Mo_name(int32_t m) { return Mname[month(m)]; }

const char* znam(const calrec* t)
{
    const int32_t dl = daylit(t);
    int32_t i = 0;
    if (zone >= -11 && zone <= -5)
        i = -3 - zone;
    else if (zone == 0)
        i = 1;
    return dl ? znamd[i] : zname[i];
}
