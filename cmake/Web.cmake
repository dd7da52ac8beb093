# The web build (Emscripten, preset `web`): the same game code, compiled to WebAssembly. Its
# libraries come from scripts/web-deps.sh (SDL2, FreeType, SDL2_ttf and SDL2_mixer built from
# Debian's source packages) through CMAKE_PREFIX_PATH; the header-only JSON library and
# GoogleTest come from Debian's own packages on this machine. Nothing is fetched: Emscripten's
# ports (-sUSE_SDL=2 and friends) are never used.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/Web.cmake is for the Emscripten toolchain")
endif()

if(NOT CMAKE_PREFIX_PATH)
  message(FATAL_ERROR "zarvik: the web build needs the libraries scripts/web-deps.sh builds (ZARVIK_WEB_PREFIX): "
                      "build it with bash scripts/web.sh build")
endif()

# The rules read saves and scripts with exceptions for their errors. WebAssembly's own exceptions
# (every browser since 2022) cost nothing until one is thrown; Emscripten's JavaScript ones sent
# every call that may throw through JavaScript: a bot game ran about a quarter slower, and the
# code was 3% larger (bench/web/README.md).
set(ZARVIK_WEB_EXCEPTIONS "-fwasm-exceptions" CACHE STRING "How the web build compiles exceptions")
add_compile_options(${ZARVIK_WEB_EXCEPTIONS})
add_link_options(${ZARVIK_WEB_EXCEPTIONS})
# What this Emscripten's C++ library lacks of C++20, ahead of every source.
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/src/frontend/web/StdGaps.h")

# Debian's nlohmann-json3-dev: only its headers, copied out of /usr/include so that the host's C
# headers stay out of the WebAssembly build's include path.
set(ZARVIK_JSON_HEADERS /usr/include/nlohmann CACHE PATH "nlohmann/json.hpp's folder (Debian's nlohmann-json3-dev)")
if(NOT EXISTS ${ZARVIK_JSON_HEADERS}/json.hpp)
  message(FATAL_ERROR "zarvik: ${ZARVIK_JSON_HEADERS}/json.hpp is missing (Debian: nlohmann-json3-dev)")
endif()
file(COPY ${ZARVIK_JSON_HEADERS} DESTINATION ${PROJECT_BINARY_DIR}/web-include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${PROJECT_BINARY_DIR}/web-include)

# GoogleTest from Debian's sources, built with the game (the engine and rules tests run under Node).
if(ZARVIK_BUILD_TESTS)
  set(ZARVIK_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian: googletest)")
  if(NOT EXISTS ${ZARVIK_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "zarvik: no GoogleTest sources in ${ZARVIK_GTEST_SOURCE} (Debian: googletest)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${ZARVIK_GTEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # GoogleTest's own build names them GTest::gtest and so on already.
endif()
