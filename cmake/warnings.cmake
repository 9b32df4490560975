# Project-wide warning and sanitizer flags, applied through fizz_target_defaults().
add_library(fizz_options INTERFACE)
target_compile_options(fizz_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
  -Wno-missing-field-initializers)
if(FIZZ_WERROR)
  target_compile_options(fizz_options INTERFACE -Werror)
endif()
if(FIZZ_SANITIZE)
  target_compile_options(fizz_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(fizz_options INTERFACE -fsanitize=address,undefined)
endif()
