# ARV_SANITIZE=address -> AddressSanitizer + UndefinedBehaviorSanitizer
# ARV_SANITIZE=thread  -> ThreadSanitizer
if(ARV_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(ARV_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT ARV_SANITIZE STREQUAL "")
  message(FATAL_ERROR "ARV_SANITIZE must be empty, 'address' or 'thread'")
endif()
