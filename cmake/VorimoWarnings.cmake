# Every target of ours compiles warning-free under -Wall -Wextra -Wpedantic; CI makes them errors.
function(vorimo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(VORIMO_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
