# Warning level shared by every target of ours. KEYBURN_WERROR turns warnings into
# errors; the test preset switches it on so that a new warning fails the run.
option(KEYBURN_WERROR "Treat compiler warnings as errors" OFF)

function(keyburn_set_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                                             -Wconversion -Wsign-conversion)
    if(KEYBURN_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()
