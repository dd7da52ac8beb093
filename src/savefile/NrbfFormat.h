#pragma once

// Record layout shared by the saved-board writer and reader: the record tags, type tags and the
// names the saved board's classes carry in the stream.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zarvik::nrbf {

// The values are the bytes that open each record. With uint8_t fixed underneath, a raw byte such
// as 18 can be cast to this type before it is known to be valid, and then falls to a switch's
// default.
enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Int32 = 8,
};

enum class BinaryArrayType : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

inline constexpr std::string_view kBoardClass = "SaveManager+SavedGameboard";
inline constexpr std::string_view kCardClass = "SaveManager+Card";
inline constexpr std::string_view kObjectsClass = "SaveManager+Objects";
inline constexpr std::string_view kCardTypeClass = "CardController+CardType";
inline constexpr std::string_view kCardSubjectClass = "CardController+CardSubject";
// The two array names stand as a member's declared class. The array record itself is recognized by
// its item class and rank instead.
inline constexpr std::string_view kGridArrayClass = "SaveManager+Objects[,]";
inline constexpr std::string_view kCardArrayClass = "SaveManager+Card[]";
// The one member of a serialized enumeration value.
inline constexpr std::string_view kEnumValueMember = "value__";

// A member's declared type: a primitive, or a class of the record types' library.
struct MemberLayout {
    std::string_view name;
    BinaryType binaryType;
    PrimitiveType primitive;     // when binaryType is Primitive
    std::string_view className;  // when binaryType is Class
};

// Order matters: the reader takes values by position, so level is slot 2 and actionCard slot 8. In
// Class rows the primitive column is filler that the reader does not look at.
inline constexpr MemberLayout kBoardMembers[] = {
    {"characters", BinaryType::Class, PrimitiveType::Int32, kGridArrayClass},
    {"world", BinaryType::Class, PrimitiveType::Int32, kGridArrayClass},
    {"level", BinaryType::Primitive, PrimitiveType::Int32, {}},
    {"stamina", BinaryType::Primitive, PrimitiveType::Int32, {}},
    {"lifes", BinaryType::Primitive, PrimitiveType::Int32, {}},
    {"points", BinaryType::Primitive, PrimitiveType::Int32, {}},
    {"shield", BinaryType::Primitive, PrimitiveType::Boolean, {}},
    {"cards", BinaryType::Class, PrimitiveType::Int32, kCardArrayClass},
    {"actionCard", BinaryType::Class, PrimitiveType::Int32, kCardClass},
};

inline constexpr MemberLayout kCardMembers[] = {
    {"effectbound", BinaryType::Primitive, PrimitiveType::Int32, {}},
    {"staminaSub", BinaryType::Primitive, PrimitiveType::Int32, {}},
    {"type", BinaryType::Class, PrimitiveType::Int32, kCardTypeClass},
    {"subject", BinaryType::Class, PrimitiveType::Int32, kCardSubjectClass},
};

inline constexpr MemberLayout kEnumMembers[] = {
    {kEnumValueMember, BinaryType::Primitive, PrimitiveType::Int32, {}},
};

// Sizes of records as the saved board's writer lays them out (the reader's quick path for the
// game's own layout skips them by these).
constexpr size_t StringSize(std::string_view text) {
    size_t prefix = 1;
    for (size_t length = text.size(); length >= 0x80; length >>= 7) ++prefix;
    return prefix + text.size();
}
// ClassWithMembersAndTypes: tag, id, name, member count, names, binary types, additional type
// infos (a primitive's type, or a class name and its library), library id.
template <size_t N>
constexpr size_t ClassMetadataSize(std::string_view className, const MemberLayout (&members)[N]) {
    size_t size = 1 + 4 + StringSize(className) + 4 + N + 4;
    for (const MemberLayout& m : members)
        size += StringSize(m.name) + (m.binaryType == BinaryType::Primitive ? 1 : StringSize(m.className) + 4);
    return size;
}
// BinaryArray of one class: tag, id, array type, rank, lengths, item type, class name, library id.
constexpr size_t ClassArrayHeaderSize(int32_t rank, std::string_view className) {
    return 1 + 4 + 1 + 4 + 4 * static_cast<size_t>(rank) + 1 + StringSize(className) + 4;
}
// ClassWithId with one 32-bit member: tag, id, metadata id, the value.
inline constexpr size_t kClassWithIdValueSize = 13;

}  // namespace zarvik::nrbf
