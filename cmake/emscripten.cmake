# Under emscripten only the compiler's own sysroot is searched, and Debian's headers must not
# leak into it. nlohmann-json is header-only: its headers are offered alone, through a
# package config of our own.
if(NOT EMSCRIPTEN)
  return()
endif()

set(_web_deps "${CMAKE_BINARY_DIR}/web-deps")
file(MAKE_DIRECTORY "${_web_deps}/include")
if(NOT EXISTS "${_web_deps}/include/nlohmann")
  file(CREATE_LINK /usr/include/nlohmann "${_web_deps}/include/nlohmann" SYMBOLIC)
endif()
file(WRITE "${_web_deps}/nlohmann_jsonConfig.cmake" "
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES \"${_web_deps}/include\"
    INTERFACE_INCLUDE_DIRECTORIES \"${_web_deps}/include\")
endif()
")
file(WRITE "${_web_deps}/nlohmann_jsonConfigVersion.cmake" "
set(PACKAGE_VERSION 3.11.2)
set(PACKAGE_VERSION_COMPATIBLE TRUE)
")
set(nlohmann_json_DIR "${_web_deps}" CACHE PATH "nlohmann-json's headers alone" FORCE)
