# Compiles go through ccache where it is installed (the test setup installs it), so a fresh
# clone builds in a fraction of the time from what another checkout compiled before. Paths under
# the checkout count relative to it, so a clone in another folder finds the same entries.
if(NOT ZARVIK_CCACHE OR EMSCRIPTEN)
  return()
endif()
find_program(ZARVIK_CCACHE_PROGRAM ccache)
if(NOT ZARVIK_CCACHE_PROGRAM)
  return()
endif()
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true
    ${ZARVIK_CCACHE_PROGRAM})
message(STATUS "zarvik: compiling through ${ZARVIK_CCACHE_PROGRAM}")
