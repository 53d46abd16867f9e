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
  add_link_options(-fuse-ld=mold)
endif()
