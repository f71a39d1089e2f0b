# ARV_SANITIZE=address -> AddressSanitizer + UndefinedBehaviorSanitizer (with
#                         the float-to-integer overflow check, which GCC's
#                         "undefined" leaves out)
# ARV_SANITIZE=thread  -> ThreadSanitizer
if(ARV_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
elseif(ARV_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT ARV_SANITIZE STREQUAL "")
  message(FATAL_ERROR "ARV_SANITIZE must be empty, 'address' or 'thread'")
endif()
