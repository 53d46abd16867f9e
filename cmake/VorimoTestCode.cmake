# Test programs, their fixtures and the corpus replays are built without optimisation: the
# libraries under test stay optimised as shipped, while a test's own code gains nothing from
# -O2 but a third of its compile time (half the build's files are tests).
option(VORIMO_OPTIMISE_TESTS "Optimise the test programs' own code like the libraries" OFF)

function(vorimo_test_code target)
  if(NOT VORIMO_OPTIMISE_TESTS AND NOT MSVC)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# Linking the test programs, benchmarks and corpus replays against the static libraries is a large
# share of the build: mold, where installed, links each in a fraction of the default linker's time.
find_program(VORIMO_MOLD mold)
if(VORIMO_MOLD AND NOT WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # mold 1.10 can start the read-only-after-relocation range inside a page no segment maps (after
  # thread-local bss), and the loader then refuses the program ("cannot apply additional memory
  # protection after relocation"), depending only on the layout; each segment on pages of its own
  # never meets it.
  add_link_options(-fuse-ld=mold -Wl,-z,separate-loadable-segments)
endif()
