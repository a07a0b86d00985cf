// Usage texts of the programs, as they print them, for the tests that
// check them.
#pragma once

#include <string>

inline const std::string kivo_usage =
    "Usage: kivo [options]                29 Jan 87\n"
    "\n"
    "   Examples of use of kivo quick-plot program:\n"
    "\n"
    "      kivo file xxxx         plot the entire file xxxx\n"
    "      kivo file xxxx top     plot file xxxx on top of screen\n"
    "      kivo file xxxx show    show information about file xxxx\n"
    "      kivo file xxxx cat     print out values in xxxx\n"
    "      kivo f xxxx            cmds may be abbrieviated, f=file\n"
    "      kivo xxxx top          if unambiguous 'f' may be omited\n"
    "      kivo xxxx fro 870101   plot file starting at Jan 1 1987\n"
    "\n"
    "      kivo help top bot      print out doc on cmds top & bot\n"
    "      kivo help              print out more doc on all cmds\n"
    "\n";

inline const std::string bdump_usage =
    "bdump: print out data values from a bottle type file\n"
    "        syntax: bdump file start end [x]\n"
    "        example: bdump /sat/logco/sen/xmm1 880104 880107\n"
    "                 prints out data, one sample per line\n"
    "                 bdump /sat/logco/sen/xmm1 880104 880105 2\n"
    "                 prints out date data, one sample per line\n"
    "                 example: 8801010020 823\n"
    "                 bdump /sat/logco/sen/xmm1 880104 880105 3\n"
    "                 prints out date data, one sample per line\n"
    "                 example: 88j0010020 823\n";

inline const std::string kivoed_usage =
    "Usage: kivoed f input output [plot commands ...] [edl logfile]\n"
    "       output \".\" edits the input in place\n";
