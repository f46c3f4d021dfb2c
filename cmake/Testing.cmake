# Helpers for the test groups.
find_package(GTest REQUIRED)
include(GoogleTest)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Tests that talk to SDL in-process run on its dummy drivers: the display
# surface is plain memory and the audio device a silent sink.
set(CORVANE_DUMMY_ENV SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy)

# corvane_gtest(<name> LABEL <label> SOURCES <files...> LIBS <targets...>
#               [WORKDIR <dir>] [ENV <VAR=value...>])
# An in-process GoogleTest binary; every test case becomes a CTest test.
function(corvane_gtest name)
  cmake_parse_arguments(T "" "LABEL;WORKDIR" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(NOT T_WORKDIR)
    set(T_WORKDIR ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  # The discovered tests' ENVIRONMENT property loses all but its first
  # entry on the way through CMake's generated script, so the environment
  # goes on the command line instead, through env(1), for discovery and runs.
  set_target_properties(${name} PROPERTIES
    CROSSCOMPILING_EMULATOR "/usr/bin/env;${CORVANE_DUMMY_ENV};${T_ENV}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${T_WORKDIR}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${T_LABEL}")
endfunction()

# corvane_pytest(<name> LABEL <label> SCRIPT <file.py> [ENV <VAR=value...>] [TIMEOUT <s>])
# An end-to-end test script run with the system's Python 3; it finds the
# built programs, data and test tools through the environment given here.
function(corvane_pytest name)
  cmake_parse_arguments(T "" "LABEL;SCRIPT;TIMEOUT" "ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${Python3_EXECUTABLE} ${T_SCRIPT})
  set_tests_properties(${name} PROPERTIES
    LABELS "${T_LABEL}"
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "CORVANE_BIN=${CMAKE_BINARY_DIR}/bin;CORVANE_DATA=${CORVANE_DATA_DIR};CORVANE_TESTS_BIN=${CMAKE_BINARY_DIR}/tests;CORVANE_PRELOAD=${CMAKE_BINARY_DIR}/tests/libcorvane_preload.so;PYTHONPATH=${PROJECT_SOURCE_DIR}/tests/support;PYTHONDONTWRITEBYTECODE=1;${T_ENV}")
endfunction()
