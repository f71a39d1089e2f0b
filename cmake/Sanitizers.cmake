# ARV_SANITIZE=address -> AddressSanitizer + UndefinedBehaviorSanitizer (with
#                         the float-to-integer overflow check, which GCC's
#                         "undefined" leaves out)
# ARV_SANITIZE=thread  -> ThreadSanitizer
# ARV_SANITIZE=fuzzer  -> see below (the fuzz preset)
if(ARV_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
elseif(ARV_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(ARV_SANITIZE STREQUAL "fuzzer")
  # ARV_SANITIZE=fuzzer -> ASan + UBSan with libFuzzer's coverage (clang);
  # the fuzz targets link libFuzzer's main themselves.
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ARV_SANITIZE=fuzzer needs clang (cmake --preset fuzz)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(NOT ARV_SANITIZE STREQUAL "")
  message(FATAL_ERROR "ARV_SANITIZE must be empty, 'address', 'thread' or 'fuzzer'")
endif()
