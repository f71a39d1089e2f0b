# Warnings for the project's own targets: call arv_warnings(<target>).
add_library(arv_warnings INTERFACE)
target_compile_options(arv_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wcast-align -Wformat=2
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> $<$<CXX_COMPILER_ID:Clang>:-Wshadow>
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual>)
# GCC 12 reports std::string concatenations as overlapping copies at -O2
# (a false positive of its -Wrestrict, fixed in GCC 13).
target_compile_options(arv_warnings INTERFACE
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
# FFmpeg's AV_TIME_BASE_Q is a C compound literal; clang reports it in C++
# where GCC, for a system header's macro, does not.
target_compile_options(arv_warnings INTERFACE $<$<CXX_COMPILER_ID:Clang>:-Wno-c99-extensions>)
if(ARV_WERROR)
  target_compile_options(arv_warnings INTERFACE -Werror)
endif()

function(arv_warnings target)
  target_link_libraries(${target} PRIVATE arv_warnings)
endfunction()
