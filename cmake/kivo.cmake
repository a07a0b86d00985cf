# The plot programs kivo, kivom and kivoed are built from the same sources.
# The plot layers are libraries built once, each linking the one below:
#   kivocmd -> kivoinput -> plotcompose -> plotdevice -> plotrecord
# They reach the bottle library and the transformation package through
# their headers only. kivo_variant makes, for one program:
#   program_<name>  the record of how the program differs (traits.cpp,
#                   compiled with KIVO_PROG);
#   variant_<name>  what a program or a test of its build links after the
#                   layers: that record, its bottle library (full or
#                   reduced) and the package or its replacement;
#   <name>, and <name>_nowait without the terminal's waits for the tests.
# MAIN gives the program's entry (default: kivomain, the plot program's
# main), LIBS more libraries of its own.
function(kivo_variant name prog zaruri mapwerk)
  cmake_parse_arguments(arg "" "" "MAIN;LIBS" ${ARGN})
  add_library(program_${name} STATIC ${PROJECT_SOURCE_DIR}/plot/device/traits.cpp)
  target_compile_definitions(program_${name} PRIVATE KIVO_PROG=${prog})
  target_include_directories(program_${name} PUBLIC ${PROJECT_SOURCE_DIR}/plot/device)
  add_library(variant_${name} INTERFACE)
  target_link_libraries(variant_${name} INTERFACE program_${name} ${zaruri} ${mapwerk})

  if(arg_MAIN)
    add_library(${name}_main OBJECT ${arg_MAIN})
    target_link_libraries(${name}_main PUBLIC kivocmd ${arg_LIBS})
    set(main ${name}_main)
  else()
    set(main kivomain)
  endif()
  foreach(exe ${name} ${name}_nowait)
    add_executable(${exe})
    target_link_libraries(${exe} PRIVATE ${main} kivocmd ${arg_LIBS} variant_${name})
  endforeach()
  target_link_libraries(${name} PRIVATE plotpause)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  install(TARGETS ${name})
  target_link_libraries(${name}_nowait PRIVATE plotpause_none)
  set_target_properties(${name}_nowait PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/testbin)
endfunction()
