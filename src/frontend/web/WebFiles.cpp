/*
 * Passes file bytes between the game and the page's Module.zarvikFiles script: offers and pick
 * requests go out, and picked files queue up in a static list until TakePicked empties it.
 */
#include "frontend/web/WebFiles.h"

#include <emscripten.h>

#include <utility>

namespace zarvik {

namespace {

std::vector<std::vector<uint8_t>>& PickedFiles() {
    static std::vector<std::vector<uint8_t>> files;
    return files;
}

// slice copies the bytes out of the heap, so the caller's vector need not outlive the call.
EM_JS(void, zarvik_offer_file, (const char* name, const uint8_t* bytes, int size),
      { Module.zarvikFiles.offer(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size)); });
EM_JS(void, zarvik_pick_file, (), { Module.zarvikFiles.pick(); });

}  // namespace

void WebFiles::Offer(const std::string& name, const std::vector<uint8_t>& bytes) {
    zarvik_offer_file(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

void WebFiles::Pick() {
    zarvik_pick_file();
}

std::vector<std::vector<uint8_t>> WebFiles::TakePicked() {
    return std::exchange(PickedFiles(), {});
}

void WebFiles::Picked(const uint8_t* bytes, size_t size) {
    PickedFiles().emplace_back(bytes, bytes + size);
}

}  // namespace zarvik

// Unmangled and kept by the linker so that the page can call it by name.
extern "C" EMSCRIPTEN_KEEPALIVE void zarvik_file_picked(const uint8_t* bytes, int size) {
    if (bytes && size >= 0) zarvik::WebFiles::Picked(bytes, static_cast<size_t>(size));
}
