# Puts the site together (cmake -P, from web/CMakeLists.txt): the program's files, the page, the
# icons, the licences, and last the service worker, which names every file with its SHA-256 and
# takes its version from them all, so any change to any file is a new version.
file(MAKE_DIRECTORY ${SITE})
foreach(f zarvik.js zarvik.wasm zarvik.data)
  file(COPY_FILE ${BIN}/${f} ${SITE}/${f} ONLY_IF_DIFFERENT)
endforeach()
foreach(f boot.js manifest.webmanifest)
  file(COPY_FILE ${PAGE}/${f} ${SITE}/${f} ONLY_IF_DIFFERENT)
endforeach()
# The page names the games service's server (the build's setting, empty for none).
set(ZARVIK_GAMES_SERVICE_URL "${GAMES_SERVICE_URL}")
configure_file(${PAGE}/index.html ${SITE}/index.html @ONLY)
foreach(size 180 192 512)
  if(NOT EXISTS ${SITE}/icon-${size}.png OR ${ASSETS}/sprites/icon.txt IS_NEWER_THAN ${SITE}/icon-${size}.png
     OR ${ASSETS}/palette.txt IS_NEWER_THAN ${SITE}/icon-${size}.png)
    execute_process(COMMAND ${ICON_TOOL} ${ASSETS} icon ${size} ${SITE}/icon-${size}.png RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "zarvik: the ${size} px icon could not be drawn")
    endif()
  endif()
endforeach()

# What the site is made of and under which terms.
set(notice "Zarvik's site holds the game and these, each under its own terms:\n\n")
get_filename_component(font_dir ${FONT} DIRECTORY)
foreach(copyright ${LICENSES}/libsdl2.copyright ${LICENSES}/freetype.copyright ${LICENSES}/libsdl2-ttf.copyright
                  ${LICENSES}/libsdl2-mixer.copyright /usr/share/doc/fonts-dejavu-core/copyright)
  if(EXISTS ${copyright})
    get_filename_component(name ${copyright} NAME_WE)
    file(READ ${copyright} text)
    string(APPEND notice "==== ${name}\n\n${text}\n")
  endif()
endforeach()
file(WRITE ${SITE}/licenses.txt.new "${notice}")
file(COPY_FILE ${SITE}/licenses.txt.new ${SITE}/licenses.txt ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/licenses.txt.new)

set(files index.html boot.js manifest.webmanifest zarvik.js zarvik.wasm zarvik.data icon-180.png icon-192.png
          icon-512.png licenses.txt)
set(list "")
set(all "")
foreach(f ${files})
  file(SHA256 ${SITE}/${f} sha)
  string(APPEND list "\n  '${f}': '${sha}',")
  string(APPEND all "${f}:${sha}\n")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 ZARVIK_SITE_VERSION)
set(ZARVIK_SITE_FILES "{${list}\n}")
configure_file(${PAGE}/sw.js.in ${SITE}/sw.js @ONLY)
file(WRITE ${SITE}/version.txt "${ZARVIK_SITE_VERSION}\n")
