# Every target of ours compiles warning-free under -Wall -Wextra -Wpedantic; CI makes them errors.
function(vorimo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(VORIMO_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A unity build includes each source into a batch file, where g++ takes a coroutine frame that
# holds a file-private type for a header's type and warns; the names stay file-private all the same.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-subobject-linkage)
endif()
