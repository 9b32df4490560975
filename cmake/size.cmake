# A smaller release binary: every function and object in a section of its
# own so the linker drops the ones nothing calls (--gc-sections), and, where
# gold links, identical functions folded into one (--icf=safe: only those
# whose address is never taken). Sanitizer and fuzz builds keep everything.
include(CheckLinkerFlag)
if(NOT EMSCRIPTEN AND NOT FIZZ_SANITIZE AND NOT FIZZ_TSAN AND NOT FIZZ_FUZZ)
  target_compile_options(fizz_options INTERFACE $<$<CONFIG:Release>:-ffunction-sections -fdata-sections>)
  target_link_options(fizz_options INTERFACE $<$<CONFIG:Release>:LINKER:--gc-sections>)
  check_linker_flag(CXX "-fuse-ld=gold;LINKER:--icf=safe" FIZZ_HAS_GOLD_ICF)
  if(FIZZ_HAS_GOLD_ICF)
    target_link_options(fizz_options INTERFACE $<$<CONFIG:Release>:-fuse-ld=gold LINKER:--icf=safe>)
  endif()
endif()
