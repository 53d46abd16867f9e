# Every target of ours compiles warning-free under -Wall -Wextra -Wpedantic; CI makes them errors.
# -Winvalid-pch: a precompiled header the compiler cannot use is a slow build, not a quiet one.
function(vorimo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Winvalid-pch)
  if(VORIMO_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
