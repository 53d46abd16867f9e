# The build of the README's two commands (scripts/run.sh, scripts/test.sh), given to CMake as
# `cmake -C cmake/QuickBuild.cmake`: a fresh machine builds everything once, so what counts is how
# long that takes.
# Optimised as shipped (-O2, where g++ finds its flow warnings) but without debug information: with
# it every program links hundreds of megabytes, most of the build's time and disk.
# scripts/sanitize.sh is the build with line tables for tracing a failure.
# The test command (scripts/test.sh) asks for -O1 through VORIMO_QUICK_OPTIMISATION: the suite
# checks behaviour, not speed, and a two-core machine builds it in a fifth less time; the
# program of scripts/run.sh stays at -O2.
if(NOT DEFINED VORIMO_QUICK_OPTIMISATION)
  set(VORIMO_QUICK_OPTIMISATION -O2)
endif()
set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_RELEASE "${VORIMO_QUICK_OPTIMISATION} -DNDEBUG" CACHE STRING "" FORCE)
# The files compile in batches of 16 (a unity build): most of a file's time goes on the headers and
# templates it shares with its neighbours, so a batch costs little more than a file. The external
# headers each library shares are precompiled too (cmake/VorimoPrecompiledHeaders.cmake).
set(CMAKE_UNITY_BUILD ON CACHE BOOL "" FORCE)
set(CMAKE_UNITY_BUILD_BATCH_SIZE 16 CACHE STRING "" FORCE)
