# The plot programs kivo, kivom and kivoed are build variants of the same
# sources. Each folder of the plot program lists its sources in a variable
# <part>_sources; kivo_variant builds one library per folder for a variant,
# compiled with KIVO_PROG and linked with that variant's bottle library, and
# with the transformation package ("package", built for the variant from
# mapwerk_pkg_sources) or its replacement entry points ("stub").
set(kivo_parts plotdevice plotcompose kivoinput kivocmd)
set(kivo_include_dirs
  ${PROJECT_SOURCE_DIR}/plot/device ${PROJECT_SOURCE_DIR}/plot/compose
  ${PROJECT_SOURCE_DIR}/kivo/input ${PROJECT_SOURCE_DIR}/kivo/cmd)

function(kivo_variant name prog zaruri mapwerk_kind)
  if(mapwerk_kind STREQUAL "package")
    set(mapwerk mapwerk_${name})
    add_library(${mapwerk} STATIC ${mapwerk_pkg_sources})
    target_include_directories(${mapwerk} PUBLIC ${PROJECT_SOURCE_DIR}/lib/mapwerk ${kivo_include_dirs})
    target_compile_definitions(${mapwerk} PUBLIC KIVO_PROG=${prog})
    # The package draws through the plot layers it is called from.
    target_link_libraries(${mapwerk} PUBLIC plotcompose_${name})
  else()
    set(mapwerk mapwerk_stub)
  endif()
  foreach(part ${kivo_parts})
    add_library(${part}_${name} STATIC ${${part}_sources})
    target_include_directories(${part}_${name} PUBLIC ${kivo_include_dirs})
    target_compile_definitions(${part}_${name} PUBLIC KIVO_PROG=${prog})
    target_link_libraries(${part}_${name} PUBLIC ${zaruri} ${mapwerk})
  endforeach()
  # The layers call each other both ways (the run cycle and the reader; the
  # record defaults and the device table), so the libraries link as a group.
  target_link_libraries(plotdevice_${name} PUBLIC plotcompose_${name})
  target_link_libraries(plotcompose_${name} PUBLIC plotdevice_${name})
  target_link_libraries(kivoinput_${name} PUBLIC kivocmd_${name} plotcompose_${name})
  target_link_libraries(kivocmd_${name} PUBLIC kivoinput_${name} plotcompose_${name})

  add_executable(${name} ${PROJECT_SOURCE_DIR}/kivo/cmd/main.cpp)
  target_link_libraries(${name} PRIVATE kivocmd_${name} plotpause)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  install(TARGETS ${name})

  # The same program without the terminal's waits, for the tests.
  add_executable(${name}_nowait ${PROJECT_SOURCE_DIR}/kivo/cmd/main.cpp)
  target_link_libraries(${name}_nowait PRIVATE kivocmd_${name} plotpause_none)
  set_target_properties(${name}_nowait PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/testbin)
endfunction()
