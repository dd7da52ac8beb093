# One static library per subsystem: every .cpp of the folder, our warnings, src/ on the include path.
function(zarvik_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion
    -Wno-sign-conversion -Wnon-virtual-dtor -Woverloaded-virtual)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
    # GCC 12 at -O3 warns falsely of overlapping copies inside std::string's operator+ (GCC bug 105329).
    if(CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12 AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
  else()
    target_compile_options(${target} PRIVATE -Wshadow-uncaptured-local)
  endif()
  if(ZARVIK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A library's headers, for it and for what links it, and nothing else of the project: the headers
# of its folder (not of the folders below it, which are libraries of their own, unless FOLDERS
# names them: subfolders that belong to it) stand as links in a folder of its own in the build
# tree, include/<library>/<its folder>/, which is the library's one include folder. Its folder is
# named as its files include it: under src/ from there ("core"), else from the project's root
# ("app", "server/verify"). So a file sees its own library's headers and those of the libraries it
# links (its DEPS, and theirs), and an include of any other does not compile.
function(zarvik_headers name)
  cmake_parse_arguments(ARG "" "" "FOLDERS" ${ARGN})
  file(RELATIVE_PATH below_src ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  if(below_src MATCHES "^\\.\\.")
    file(RELATIVE_PATH below_src ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  foreach(sub . ${ARG_FOLDERS})
    cmake_path(SET source NORMALIZE "${CMAKE_CURRENT_SOURCE_DIR}/${sub}")
    cmake_path(SET folder NORMALIZE "${root}/${below_src}/${sub}")
    file(GLOB headers CONFIGURE_DEPENDS ${source}/*.h)
    file(MAKE_DIRECTORY ${folder})
    # A header gone or moved takes its link with it.
    file(GLOB linked ${folder}/*.h)
    foreach(link ${linked})
      get_filename_component(file ${link} NAME)
      if(NOT EXISTS ${source}/${file})
        file(REMOVE ${link})
      endif()
    endforeach()
    foreach(header ${headers})
      get_filename_component(file ${header} NAME)
      file(CREATE_LINK ${header} ${folder}/${file} SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${name} PUBLIC ${root})
endfunction()

function(zarvik_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A subsystem still without sources links as an empty library.
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${empty} "")
    set(sources ${empty})
  endif()
  add_library(${name} STATIC ${sources})
  zarvik_headers(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  zarvik_warnings(${name})
endfunction()
