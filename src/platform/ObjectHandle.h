#pragma once
#include <cstdint>
#include <functional>

namespace zarvik {

// A weak reference to a game object: a slot index plus the object's unique serial. Once the
// object is destroyed (or its world is gone) the handle reads as none everywhere.
struct ObjectHandle {
    uint32_t index = 0;
    uint64_t serial = 0;  // 0 = none; serials are unique across every world of the process
    explicit operator bool() const { return serial != 0; }
    friend bool operator==(ObjectHandle, ObjectHandle) = default;
};

}  // namespace zarvik

template <>
struct std::hash<zarvik::ObjectHandle> {
    size_t operator()(const zarvik::ObjectHandle& h) const noexcept { return std::hash<uint64_t>()(h.serial); }
};
