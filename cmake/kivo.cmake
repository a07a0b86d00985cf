# The plot programs kivo, kivom and kivoed are build variants of the same
# sources. Each folder of the plot program lists its sources in a variable
# <part>_sources; kivo_variant builds one library per folder for a variant,
# compiled with KIVO_PROG. The layers link one way, each to the one below:
#   kivocmd -> kivoinput (+ the variant's bottle library)
#           -> plotcompose (+ the transformation package or its replacement)
#           -> plotdevice -> plotrecord (+ the plot stream decoder, for
#              outfiles written as pictures)
# A lower layer that must call upward declares a hook that the upper layer
# fills in.
# With MAIN, the program's entry (default: the plot program's main).
function(kivo_variant name prog zaruri mapwerk)
  cmake_parse_arguments(arg "" "" "MAIN;LIBS" ${ARGN})
  if(NOT arg_MAIN)
    set(arg_MAIN ${PROJECT_SOURCE_DIR}/kivo/cmd/main.cpp)
  endif()
  set(lower plotrecord)
  foreach(part plotdevice plotcompose kivoinput kivocmd)
    set(lib ${part}_${name})
    add_library(${lib} STATIC ${${part}_sources})
    target_compile_definitions(${lib} PUBLIC KIVO_PROG=${prog})
    target_link_libraries(${lib} PUBLIC ${lower})
    set(lower ${lib})
  endforeach()
  target_include_directories(plotdevice_${name} PUBLIC ${PROJECT_SOURCE_DIR}/plot/device)
  target_include_directories(plotcompose_${name} PUBLIC ${PROJECT_SOURCE_DIR}/plot/compose)
  target_include_directories(kivoinput_${name} PUBLIC ${PROJECT_SOURCE_DIR}/kivo/input)
  target_include_directories(kivocmd_${name} PUBLIC ${PROJECT_SOURCE_DIR}/kivo/cmd)
  target_link_libraries(plotcompose_${name} PUBLIC ${mapwerk} date)
  target_link_libraries(kivoinput_${name} PUBLIC ${zaruri} PRIVATE numfmt)
  target_link_libraries(plotdevice_${name} PUBLIC tekdecode)
  target_link_libraries(kivocmd_${name} PUBLIC about)

  add_executable(${name} ${arg_MAIN})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} kivocmd_${name} plotpause)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  install(TARGETS ${name})

  # The same program without the terminal's waits, for the tests.
  add_executable(${name}_nowait ${arg_MAIN})
  target_link_libraries(${name}_nowait PRIVATE ${arg_LIBS} kivocmd_${name} plotpause_none)
  set_target_properties(${name}_nowait PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/testbin)
endfunction()
