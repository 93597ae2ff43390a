# AddressSanitizer and UndefinedBehaviorSanitizer for every target when asked.
if(BODYWORDS_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# ThreadSanitizer, for the code that runs on more than one thread (the window renders the first
# scene's texts on a thread of its own while it opens).
# It cannot be combined with AddressSanitizer.
option(BODYWORDS_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)
if(BODYWORDS_SANITIZE_THREAD)
  if(BODYWORDS_SANITIZE)
    message(FATAL_ERROR "BODYWORDS_SANITIZE_THREAD cannot be combined with BODYWORDS_SANITIZE")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
