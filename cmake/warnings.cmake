# Strict warnings for the project's own targets.
add_library(bodywords_warnings INTERFACE)
target_compile_options(bodywords_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
  -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wdouble-promotion
  -Wformat=2 -Wimplicit-fallthrough)
if(BODYWORDS_WARNINGS_AS_ERRORS)
  target_compile_options(bodywords_warnings INTERFACE -Werror)
endif()
