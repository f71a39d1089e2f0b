# Warnings for the project's own targets: call arv_warnings(<target>).
add_library(arv_warnings INTERFACE)
target_compile_options(arv_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wcast-align -Wformat=2
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual>)
if(ARV_WERROR)
  target_compile_options(arv_warnings INTERFACE -Werror)
endif()

function(arv_warnings target)
  target_link_libraries(${target} PRIVATE arv_warnings)
endfunction()
