# Tests and benchmarks need Debian packages that playing does not, and
# ./test.sh installs them. A plain configure (./play.sh) takes each group
# in only when its packages are there; asked for outright with
# -DBUILD_TESTING=ON or -DCORVANE_BENCHMARKS=ON, a missing package stops
# the configure step with its name.

# corvane_missing_packages(<out> <found?> <package>...): appends the
# packages to the list <out> when the variable <found?> is false.
macro(corvane_missing_packages out found)
  if(NOT ${found})
    list(APPEND ${out} ${ARGN})
  endif()
endmacro()

# corvane_choose_group(<option> <description> <missing list>): decides the
# option when it was not given, or fails when it was given and cannot be met.
function(corvane_choose_group option description missing)
  if(DEFINED CACHE{${option}})
    if(${option} AND missing)
      string(REPLACE ";" " " names "${missing}")
      message(FATAL_ERROR "${description} need Debian packages that are not installed: "
                          "${names} (./test.sh installs them)")
    endif()
  elseif(missing)
    string(REPLACE ";" " " names "${missing}")
    message(STATUS "${description} left out, for want of the Debian packages: ${names}")
    set(${option} OFF PARENT_SCOPE)
  else()
    set(${option} ON PARENT_SCOPE)
  endif()
endfunction()

set(corvane_test_missing)
find_package(GTest QUIET)
corvane_missing_packages(corvane_test_missing GTest_FOUND libgtest-dev libgmock-dev)
find_package(Python3 QUIET COMPONENTS Interpreter)
corvane_missing_packages(corvane_test_missing Python3_FOUND python3)
find_package(X11 QUIET)
corvane_missing_packages(corvane_test_missing X11_FOUND libx11-dev)
foreach(tool Xvfb:xvfb xdotool:xdotool xwd:x11-apps valgrind:valgrind)
  string(REPLACE ":" ";" tool ${tool})
  list(GET tool 0 program)
  list(GET tool 1 package)
  find_program(CORVANE_TOOL_${program} ${program})
  corvane_missing_packages(corvane_test_missing CORVANE_TOOL_${program} ${package})
endforeach()
corvane_choose_group(BUILD_TESTING "The tests" "${corvane_test_missing}")

set(corvane_bench_missing)
find_package(benchmark QUIET)
corvane_missing_packages(corvane_bench_missing benchmark_FOUND libbenchmark-dev)
corvane_choose_group(CORVANE_BENCHMARKS "The benchmarks" "${corvane_bench_missing}")
