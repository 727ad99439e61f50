# AddressSanitizer and UndefinedBehaviorSanitizer for the whole build. Every
# sanitizer report aborts the process, so a finding fails the test that caused it.
option(KEYBURN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(KEYBURN_SANITIZE AND NOT MSVC)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
