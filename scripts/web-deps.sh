#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, FreeType, SDL2_ttf, SDL2_mixer, zlib) with Emscripten
# from Debian's source packages, once, into a cache outside the clone:
#   ${ZARVIK_WEB_CACHE:-$HOME/.cache/zarvik-web}/<key>/prefix
# The key names the source versions, the compiler's version and this recipe's revision, so a new
# version of any of them builds afresh beside the old one and a clone reuses what another built.
# Prints the prefix on standard output (the build's progress goes to standard error).
#
# Nothing is downloaded but Debian's own source packages: Emscripten's ports would fetch theirs
# from the internet. The packages themselves (emscripten, dpkg-dev) come from scripts/web.sh.
set -euo pipefail
recipe=4
sources=(zlib libsdl2 freetype libsdl2-ttf libsdl2-mixer)
cache="${ZARVIK_WEB_CACHE:-$HOME/.cache/zarvik-web}"
jobs="${ZARVIK_WEB_JOBS:-$(nproc)}"
log() { echo "web-deps: $*" >&2; }
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# Debian's emscripten finds its JavaScript parser only where Debian keeps Node modules.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# The version `apt-get source` would fetch, from the name of its .dsc.
source_version() {
    { apt-get source --print-uris -qq "$1" 2>/dev/null || true; } | awk '{print $2}' | { grep '\.dsc$' || true; } |
        head -1 | sed -e "s/^$1_//" -e 's/\.dsc$//'
}

# A deb-src line for this machine's Debian suite, on the mirror its binary packages come from.
ensure_deb_src() {
    if [ -n "$(source_version libsdl2)" ]; then return; fi
    local suite uri
    suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    [ -n "$suite" ] || { log "cannot tell the Debian suite from /etc/os-release"; exit 1; }
    uri=$( { grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}'
             grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list | awk '{ for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; break } }'
           } | grep -v -e security -e updates | grep -i debian | head -1) || true
    [ -n "$uri" ] || { log "cannot find the Debian mirror in /etc/apt/sources.list*"; exit 1; }
    log "adding the source packages of $suite from $uri"
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$uri" "$suite" | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/zarvik-deb-src.sources > /dev/null
    "${sudo_cmd[@]}" apt-get update -qq
    [ -n "$(source_version libsdl2)" ] || { log "apt-get finds no source package libsdl2"; exit 1; }
}

ensure_deb_src
key="r$recipe-emcc$(emcc --version | head -1 | awk '{print $NF == "()" ? $(NF-1) : $NF}')"
for s in "${sources[@]}"; do key="$key-$s$(source_version "$s")"; done
key=$(echo "$key" | tr -c 'A-Za-z0-9.+\n-' '_')
root="$cache/$key"
prefix="$root/prefix"
if [ -f "$root/done" ]; then
    echo "$prefix"
    exit 0
fi

# One build of a key at a time: another clone that wants the same key waits for it.
mkdir -p "$cache"
exec 9> "$cache/$key.lock"
flock 9
if [ -f "$root/done" ]; then
    echo "$prefix"
    exit 0
fi
log "building the web libraries into $root"
rm -rf "$root"
mkdir -p "$root/src"
work="$root/src"
cd "$work"
for s in "${sources[@]}"; do
    log "apt-get source $s"
    apt-get source -qq "$s" > "$work/$s.log" 2>&1 || { cat "$work/$s.log" >&2; exit 1; }
done
dir_of() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }
stage="$prefix"
# The libraries serve the drawing, the text and the sound, none of them the game's rules: they are
# built for size (the site's download), the game's own code for speed (cmake/Web.cmake).
cmake_web() {
    local src="$1"
    shift
    emcmake cmake -S "$src" -B "$src/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        "-DCMAKE_C_FLAGS_RELEASE=-Os -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=-Os -DNDEBUG" \
        -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_PREFIX_PATH="$stage" -DCMAKE_FIND_ROOT_PATH="$stage" \
        -DBUILD_SHARED_LIBS=OFF "$@" > "$src/configure.log" 2>&1 || { cat "$src/configure.log" >&2; exit 1; }
    cmake --build "$src/build-web" -j "$jobs" > "$src/build.log" 2>&1 || { tail -50 "$src/build.log" >&2; exit 1; }
    cmake --install "$src/build-web" > /dev/null
}

# The runs' recordings travel to the games service gzipped.
log "zlib"
zlib_src="$(dir_of zlib)"
(cd "$zlib_src" && emconfigure ./configure --static --prefix="$stage" > configure.log 2>&1 &&
    emmake make -j "$jobs" libz.a > build.log 2>&1 && emmake make install > install.log 2>&1) ||
    { tail -50 "$zlib_src"/*.log >&2; exit 1; }

# The page plays with a touch screen, a mouse and keys: no joysticks, haptics, sensors or power.
log "SDL2"
cmake_web "$(dir_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF
# The game's one font is TrueType: FreeType keeps the modules that read and draw it (the TrueType
# driver and its tables, the auto-hinter, the smooth and the monochrome rasterisers, PostScript
# names), not the other formats' drivers, which the linker then leaves out.
log "FreeType"
printf '%s\n' 'FT_USE_MODULE( FT_Module_Class, autofit_module_class )' \
    'FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )' 'FT_USE_MODULE( FT_Module_Class, psnames_module_class )' \
    'FT_USE_MODULE( FT_Module_Class, sfnt_module_class )' 'FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )' \
    'FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )' > "$work/zarvik-ftmodule.h"
# Its gzip reader, which those modules leave out, is built against the zlib above, not a copy of
# its own, which would clash with that zlib at the link.
cmake_web "$(dir_of freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    "-DCMAKE_C_FLAGS=-I$work '-DFT_CONFIG_MODULES_H=<zarvik-ftmodule.h>'"
log "SDL2_ttf"
cmake_web "$(dir_of libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# Every clip is synthesised in the game: the mixer needs no decoder.
log "SDL2_mixer"
cmake_web "$(dir_of libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON

# The sources' Debian copyright files travel with the libraries built from them; the sources go.
for s in "${sources[@]}"; do cp "$(dir_of "$s")/debian/copyright" "$root/$s.copyright"; done
rm -rf "$work"
touch "$root/done"
log "done"
echo "$prefix"
