#include "savefile/NrbfReader.h"

#include <array>
#include <exception>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "savefile/NrbfFormat.h"

namespace zarvik {

namespace {

using nrbf::BinaryArrayType;
using nrbf::BinaryType;
using nrbf::MemberLayout;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// A real save holds 219 objects (board, two grids, card array, five cards, 210 enumeration
// values) and one library; these caps leave room for other writers' choices and no more.
constexpr size_t kMaxObjects = 512;
constexpr size_t kMaxSlots = 4096;
constexpr size_t kMaxLibraries = 16;
// Board -> card -> enumeration value is the deepest legitimate nesting of inline records.
constexpr int kMaxInlineDepth = 4;

// What a record is, decided by its class name or its array item type.
enum class Kind : uint8_t {
    Board,
    Card,
    ObjectsValue,
    CardTypeValue,
    CardSubjectValue,
    Grid,
    CardArray
};

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Board:
            return "a saved board";
        case Kind::Card:
            return "a card";
        case Kind::ObjectsValue:
            return "an object kind";
        case Kind::CardTypeValue:
            return "a card type";
        case Kind::CardSubjectValue:
            return "a card subject";
        case Kind::Grid:
            return "a grid";
        case Kind::CardArray:
            return "a card array";
    }
    return "?";
}

struct ClassShape {
    Kind kind;
    std::string_view name;
    std::span<const MemberLayout> members;
};

constexpr std::array<ClassShape, 5> kClasses = {{
    {Kind::Board, nrbf::kBoardClass, nrbf::kBoardMembers},
    {Kind::Card, nrbf::kCardClass, nrbf::kCardMembers},
    {Kind::ObjectsValue, nrbf::kObjectsClass, nrbf::kEnumMembers},
    {Kind::CardTypeValue, nrbf::kCardTypeClass, nrbf::kEnumMembers},
    {Kind::CardSubjectValue, nrbf::kCardSubjectClass, nrbf::kEnumMembers},
}};

const ClassShape& ShapeOf(Kind kind) {
    for (const ClassShape& shape : kClasses) {
        if (shape.kind == kind) return shape;
    }
    return kClasses[0];
}

// One member value or array item as it stood in the stream.
struct Slot {
    enum class Tag : uint8_t { Null, Reference, Inline, Int32, Boolean };
    Tag tag = Tag::Null;
    int32_t value = 0;  // referenced id, inline object index, or the primitive value
    size_t offset = 0;
};

struct Object {
    Kind kind;
    int32_t id;
    size_t offset;
    size_t firstSlot;
    size_t slotCount;
    int32_t libraryId;
    bool reached = false;
};

struct Metadata {
    Kind kind;
    int32_t libraryId;
};

struct ReadFailure {
    size_t offset;
    std::string message;
};

class StreamParser {
  public:
    explicit StreamParser(std::span<const uint8_t> bytes) : bytes_(bytes) {
        objects_.reserve(kMaxObjects);
        ids_.reserve(kMaxObjects);
        slots_.reserve(kMaxSlots);
    }

    NrbfReadResult Run() {
        ReadHeader();
        for (;;) {
            const size_t start = pos_;
            const uint8_t type = Byte("a record type");
            switch (static_cast<RecordType>(type)) {
                case RecordType::BinaryLibrary:
                    ReadLibrary(start);
                    continue;
                case RecordType::ClassWithMembersAndTypes:
                case RecordType::ClassWithId:
                    ReadClass(static_cast<RecordType>(type), start, 0);
                    continue;
                case RecordType::BinaryArray:
                    ReadArray(start);
                    continue;
                case RecordType::MessageEnd:
                    break;
                case RecordType::MemberReference:
                case RecordType::ObjectNull:
                case RecordType::ObjectNullMultiple:
                case RecordType::ObjectNullMultiple256:
                    Fail(start, RecordName(type) + " outside an object");
                default:
                    FailRecordType(type, start);
            }
            break;
        }
        if (pos_ != bytes_.size()) {
            Fail(pos_, std::to_string(bytes_.size() - pos_) + " trailing bytes after MessageEnd");
        }
        NrbfReadResult result;
        result.board = Resolve(result.libraryName);
        return result;
    }

  private:
    [[noreturn]] static void Fail(size_t offset, std::string message) {
        throw ReadFailure{offset, std::move(message)};
    }

    static std::string RecordName(uint8_t type) {
        switch (static_cast<RecordType>(type)) {
            case RecordType::SerializedStreamHeader:
                return "SerializedStreamHeader";
            case RecordType::ClassWithId:
                return "ClassWithId";
            case RecordType::SystemClassWithMembers:
                return "SystemClassWithMembers";
            case RecordType::ClassWithMembers:
                return "ClassWithMembers";
            case RecordType::SystemClassWithMembersAndTypes:
                return "SystemClassWithMembersAndTypes";
            case RecordType::ClassWithMembersAndTypes:
                return "ClassWithMembersAndTypes";
            case RecordType::BinaryObjectString:
                return "BinaryObjectString";
            case RecordType::BinaryArray:
                return "BinaryArray";
            case RecordType::MemberPrimitiveTyped:
                return "MemberPrimitiveTyped";
            case RecordType::MemberReference:
                return "MemberReference";
            case RecordType::ObjectNull:
                return "ObjectNull";
            case RecordType::MessageEnd:
                return "MessageEnd";
            case RecordType::BinaryLibrary:
                return "BinaryLibrary";
            case RecordType::ObjectNullMultiple256:
                return "ObjectNullMultiple256";
            case RecordType::ObjectNullMultiple:
                return "ObjectNullMultiple";
            case RecordType::ArraySinglePrimitive:
                return "ArraySinglePrimitive";
            case RecordType::ArraySingleObject:
                return "ArraySingleObject";
            case RecordType::ArraySingleString:
                return "ArraySingleString";
            case RecordType::MethodCall:
                return "MethodCall";
            case RecordType::MethodReturn:
                return "MethodReturn";
        }
        return "record type " + std::to_string(type);
    }

    [[noreturn]] static void FailRecordType(uint8_t type, size_t offset) {
        const std::string name = RecordName(type);
        if (name.rfind("record type", 0) == 0) Fail(offset, "unknown " + name);
        Fail(offset, name + " record is not part of a saved board");
    }

    void Need(size_t count, const char* what) const {
        if (bytes_.size() - pos_ < count) {
            Fail(pos_, std::string("stream ends inside ") + what);
        }
    }

    uint8_t Byte(const char* what) {
        Need(1, what);
        return bytes_[pos_++];
    }

    int32_t Int32(const char* what) {
        Need(4, what);
        uint32_t bits = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            bits |= static_cast<uint32_t>(bytes_[pos_++]) << shift;
        }
        return static_cast<int32_t>(bits);
    }

    // Length in up to five 7-bit groups, low group first; then that many UTF-8 bytes.
    std::string_view String(const char* what) {
        const size_t start = pos_;
        uint32_t length = 0;
        for (int group = 0;; ++group) {
            const uint8_t part = Byte(what);
            if (group == 4 && part > 0x07) Fail(start, std::string("bad length prefix of ") + what);
            length |= static_cast<uint32_t>(part & 0x7f) << (7 * group);
            if ((part & 0x80) == 0) break;
        }
        if (length > NrbfReader::kMaxStringBytes) {
            Fail(start, std::string(what) + " of " + std::to_string(length) +
                            " bytes is longer than " + std::to_string(NrbfReader::kMaxStringBytes));
        }
        Need(length, what);
        const auto* data = reinterpret_cast<const char*>(bytes_.data() + pos_);
        pos_ += length;
        return {data, length};
    }

    void ReadHeader() {
        if (bytes_.size() > NrbfReader::kMaxStreamBytes) {
            Fail(0, "stream of " + std::to_string(bytes_.size()) +
                        " bytes is too large for a saved board");
        }
        if (bytes_.empty()) Fail(0, "empty stream");
        if (Byte("the header") != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
            Fail(0, "not a serialization stream: no SerializedStreamHeader");
        }
        rootId_ = Int32("the header");
        Int32("the header");  // header id: remoting headers play no part in a save
        const size_t versionAt = pos_;
        const int32_t major = Int32("the header");
        const int32_t minor = Int32("the header");
        if (major != 1 || minor != 0) {
            Fail(versionAt, "unsupported stream version " + std::to_string(major) + "." +
                                std::to_string(minor));
        }
        if (rootId_ == 0) Fail(1, "root id 0");
    }

    void ReadLibrary(size_t start) {
        const int32_t id = Int32("a library record");
        const std::string_view name = String("a library name");
        if (libraries_.count(id) != 0) Fail(start, "duplicate library id " + std::to_string(id));
        if (libraries_.size() >= kMaxLibraries) Fail(start, "too many library records");
        libraries_.emplace(id, std::string(name));
    }

    void ExpectLibrary(int32_t id, size_t offset) const {
        if (libraries_.count(id) == 0) Fail(offset, "unknown library id " + std::to_string(id));
    }

    void ExpectMemberType(const MemberLayout& member, BinaryType type, size_t offset) {
        if (type != member.binaryType) {
            Fail(offset, "member \"" + std::string(member.name) + "\" has binary type " +
                             std::to_string(static_cast<int>(type)) + ", expected " +
                             std::to_string(static_cast<int>(member.binaryType)));
        }
    }

    // Object ids name one record each; 0 means no object.
    size_t AddObject(Kind kind, int32_t id, size_t offset, int32_t libraryId) {
        if (id == 0) Fail(offset, "object id 0");
        if (ids_.count(id) != 0) Fail(offset, "duplicate object id " + std::to_string(id));
        if (objects_.size() >= kMaxObjects) Fail(offset, "too many records for a saved board");
        ids_.emplace(id, objects_.size());
        objects_.push_back(Object{kind, id, offset, 0, 0, libraryId});
        return objects_.size() - 1;
    }

    // An object's values go in one run once all are read: inline records inside it take
    // their own runs first.
    void CommitSlots(size_t objectIndex, std::span<const Slot> values) {
        if (slots_.size() + values.size() > kMaxSlots)
            Fail(objects_[objectIndex].offset, "too many values for a saved board");
        objects_[objectIndex].firstSlot = slots_.size();
        objects_[objectIndex].slotCount = values.size();
        slots_.insert(slots_.end(), values.begin(), values.end());
    }

    size_t ReadClass(RecordType type, size_t start, int depth) {
        if (depth > kMaxInlineDepth) Fail(start, "records nested too deeply");
        const int32_t objectId = Int32("a class record");
        Kind kind;
        int32_t libraryId;
        if (type == RecordType::ClassWithId) {
            const int32_t metadataId = Int32("a class record");
            const auto found = metadata_.find(metadataId);
            if (found == metadata_.end()) {
                Fail(start, "ClassWithId refers to unknown class metadata id " +
                                std::to_string(metadataId));
            }
            kind = found->second.kind;
            libraryId = found->second.libraryId;
        } else {
            ReadMetadata(kind, libraryId);
            metadata_.emplace(objectId, Metadata{kind, libraryId});
        }
        const size_t index = AddObject(kind, objectId, start, libraryId);
        const std::span<const MemberLayout> members = ShapeOf(kind).members;
        std::array<Slot, std::size(nrbf::kBoardMembers)> values{};
        for (size_t i = 0; i < members.size(); ++i) {
            const MemberLayout& member = members[i];
            const size_t at = pos_;
            if (member.binaryType == BinaryType::Class) {
                values[i] = ReadValue(depth, false).slot;
            } else if (member.primitive == PrimitiveType::Int32) {
                values[i] = Slot{Slot::Tag::Int32, Int32("a member value"), at};
            } else {
                const uint8_t flag = Byte("a member value");
                if (flag > 1)
                    Fail(at, "Boolean member \"" + std::string(member.name) + "\" holds " +
                                 std::to_string(flag));
                values[i] = Slot{Slot::Tag::Boolean, flag, at};
            }
        }
        CommitSlots(index, std::span(values.data(), members.size()));
        return index;
    }

    // ClassInfo and MemberTypeInfo of a ClassWithMembersAndTypes: only the five known shapes pass.
    void ReadMetadata(Kind& kind, int32_t& libraryId) {
        const size_t nameAt = pos_;
        const std::string_view name = String("a class name");
        const ClassShape* shape = nullptr;
        for (const ClassShape& candidate : kClasses) {
            if (candidate.name == name) shape = &candidate;
        }
        if (shape == nullptr)
            Fail(nameAt, "class \"" + std::string(name) + "\" is not part of a saved board");
        const size_t countAt = pos_;
        const int32_t count = Int32("a member count");
        if (count != static_cast<int32_t>(shape->members.size())) {
            Fail(countAt, "class \"" + std::string(name) + "\" has " + std::to_string(count) +
                              " members, expected " + std::to_string(shape->members.size()));
        }
        for (const MemberLayout& member : shape->members) {
            const size_t at = pos_;
            const std::string_view memberName = String("a member name");
            if (memberName != member.name) {
                Fail(at, "class \"" + std::string(name) + "\" has member \"" +
                             std::string(memberName) + "\" where \"" + std::string(member.name) +
                             "\" belongs");
            }
        }
        for (const MemberLayout& member : shape->members) {
            const size_t at = pos_;
            ExpectMemberType(member, static_cast<BinaryType>(Byte("member types")), at);
        }
        for (const MemberLayout& member : shape->members) {
            const size_t at = pos_;
            if (member.binaryType == BinaryType::Primitive) {
                const uint8_t primitive = Byte("member types");
                if (primitive != static_cast<uint8_t>(member.primitive)) {
                    Fail(at, "member \"" + std::string(member.name) + "\" has primitive type " +
                                 std::to_string(primitive) + ", expected " +
                                 std::to_string(static_cast<int>(member.primitive)));
                }
            } else {
                const std::string_view typeName = String("a member class name");
                if (typeName != member.className) {
                    Fail(at, "member \"" + std::string(member.name) + "\" has class \"" +
                                 std::string(typeName) + "\", expected \"" +
                                 std::string(member.className) + "\"");
                }
                const size_t libraryAt = pos_;
                ExpectLibrary(Int32("a library id"), libraryAt);
            }
        }
        const size_t libraryAt = pos_;
        libraryId = Int32("a library id");
        ExpectLibrary(libraryId, libraryAt);
        kind = shape->kind;
    }

    struct Value {
        Slot slot;
        int32_t items = 1;  // array items the record stands for: more than one for a null run
    };

    // A member value or array item: a reference, a null (or run of nulls inside arrays), or an
    // inline record; library records may come first.
    Value ReadValue(int depth, bool inArray) {
        for (;;) {
            const size_t start = pos_;
            const uint8_t type = Byte("a member value");
            switch (static_cast<RecordType>(type)) {
                case RecordType::BinaryLibrary:
                    ReadLibrary(start);
                    continue;
                case RecordType::MemberReference: {
                    const int32_t id = Int32("a member reference");
                    if (id == 0) Fail(start, "reference to object id 0");
                    return {Slot{Slot::Tag::Reference, id, start}};
                }
                case RecordType::ObjectNull:
                    return {Slot{Slot::Tag::Null, 0, start}};
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (!inArray) Fail(start, RecordName(type) + " outside an array");
                    const int32_t count =
                        static_cast<RecordType>(type) == RecordType::ObjectNullMultiple
                            ? Int32("a null run")
                            : Byte("a null run");
                    if (count <= 0) Fail(start, "null run of " + std::to_string(count));
                    return {Slot{Slot::Tag::Null, 0, start}, count};
                }
                case RecordType::ClassWithMembersAndTypes:
                case RecordType::ClassWithId: {
                    const size_t index = ReadClass(static_cast<RecordType>(type), start, depth + 1);
                    return {Slot{Slot::Tag::Inline, static_cast<int32_t>(index), start}};
                }
                case RecordType::MessageEnd:
                    Fail(start, "MessageEnd inside an object");
                default:
                    FailRecordType(type, start);
            }
        }
    }

    void ReadArray(size_t start) {
        const int32_t objectId = Int32("an array record");
        const size_t typeAt = pos_;
        const uint8_t arrayType = Byte("an array record");
        const int32_t rank = Int32("an array rank");
        if (arrayType != static_cast<uint8_t>(BinaryArrayType::Single) &&
            arrayType != static_cast<uint8_t>(BinaryArrayType::Rectangular)) {
            Fail(typeAt,
                 "array type " + std::to_string(arrayType) + " is not used by a saved board");
        }
        const int32_t expectedRank =
            arrayType == static_cast<uint8_t>(BinaryArrayType::Single) ? 1 : 2;
        if (rank != expectedRank) {
            Fail(typeAt + 1, "array of rank " + std::to_string(rank) + ", expected " +
                                 std::to_string(expectedRank));
        }
        std::array<int32_t, 2> lengths{};
        const size_t lengthsAt = pos_;
        for (int32_t axis = 0; axis < rank; ++axis)
            lengths[static_cast<size_t>(axis)] = Int32("array lengths");
        const size_t itemTypeAt = pos_;
        if (Byte("an array item type") != static_cast<uint8_t>(BinaryType::Class)) {
            Fail(itemTypeAt, "array items are not of a class type");
        }
        const size_t classAt = pos_;
        const std::string_view itemClass = String("an array item class");
        const size_t libraryAt = pos_;
        const int32_t libraryId = Int32("a library id");
        ExpectLibrary(libraryId, libraryAt);

        Kind kind;
        if (itemClass == nrbf::kObjectsClass && rank == 2) {
            kind = Kind::Grid;
            if (lengths[0] != kSaveGrid || lengths[1] != kSaveGrid) {
                Fail(lengthsAt, "grid of " + std::to_string(lengths[0]) + " x " +
                                    std::to_string(lengths[1]) + ", expected 10 x 10");
            }
        } else if (itemClass == nrbf::kCardClass && rank == 1) {
            kind = Kind::CardArray;
            if (lengths[0] != kSaveHandSlots) {
                Fail(lengthsAt,
                     "card array of length " + std::to_string(lengths[0]) + ", expected 4");
            }
        } else {
            Fail(classAt, "array of \"" + std::string(itemClass) + "\" with rank " +
                              std::to_string(rank) + " is not part of a saved board");
        }
        const size_t index = AddObject(kind, objectId, start, libraryId);
        const int32_t items = kind == Kind::Grid ? kSaveGrid * kSaveGrid : kSaveHandSlots;
        std::array<Slot, kSaveGrid * kSaveGrid> values{};
        for (int32_t item = 0; item < items;) {
            const Value value = ReadValue(0, true);
            if (value.items > items - item) {
                Fail(value.slot.offset,
                     "null run of " + std::to_string(value.items) + " overruns the array");
            }
            for (int32_t i = 0; i < value.items; ++i)
                values[static_cast<size_t>(item++)] = value.slot;
        }
        CommitSlots(index, std::span(values.data(), static_cast<size_t>(items)));
    }

    // --- after the last record: follow the references from the root and build the board ---

    // `describe` names the value for a message; it runs only when reading fails.
    template <typename Describe>
    const Object& Target(const Slot& slot, Kind expected, const Describe& describe) {
        size_t index = 0;
        if (slot.tag == Slot::Tag::Inline) {
            index = static_cast<size_t>(slot.value);
        } else if (slot.tag == Slot::Tag::Reference) {
            const auto found = ids_.find(slot.value);
            if (found == ids_.end()) {
                Fail(slot.offset, describe() + " refers to object id " +
                                      std::to_string(slot.value) +
                                      ", which the stream does not hold");
            }
            index = found->second;
        } else {
            Fail(slot.offset, describe() + " is null");
        }
        Object& object = objects_[index];
        if (object.kind != expected) {
            Fail(slot.offset,
                 describe() + " is " + KindName(object.kind) + ", expected " + KindName(expected));
        }
        object.reached = true;
        return object;
    }

    const Slot& SlotOf(const Object& object, size_t member) const {
        return slots_[object.firstSlot + member];
    }

    template <typename Describe>
    int32_t EnumValue(const Slot& slot, Kind kind, const Describe& describe) {
        return SlotOf(Target(slot, kind, describe), 0).value;
    }

    static auto Named(const std::string& name) {
        return [&name] { return name; };
    }

    // Cells are enumeration values, which BinaryFormatter never writes as null: a null cell is
    // a damaged file, not an empty cell.
    SavedLayer Layer(const Slot& slot, const char* name) {
        const Object& grid = Target(slot, Kind::Grid, [name] { return std::string(name); });
        SavedLayer layer{};
        for (size_t x = 0; x < layer.size(); ++x) {
            for (size_t y = 0; y < layer[x].size(); ++y) {
                const Slot& item = SlotOf(grid, x * static_cast<size_t>(kSaveGrid) + y);
                const auto where = [name, x, y] {
                    return std::string(name) + "[" + std::to_string(x) + "," + std::to_string(y) +
                           "]";
                };
                const int32_t value = EnumValue(item, Kind::ObjectsValue, where);
                const auto kind = ObjectsFromValue(value);
                if (!kind)
                    Fail(item.offset, where() + " holds " + std::to_string(value) +
                                          ", not an object kind (0..20)");
                layer[x][y] = *kind;
            }
        }
        return layer;
    }

    std::optional<SavedCard> Card(const Slot& slot, const std::string& what) {
        if (slot.tag == Slot::Tag::Null) return std::nullopt;
        const Object& object = Target(slot, Kind::Card, Named(what));
        SavedCard card;
        card.effectbound = SlotOf(object, 0).value;
        card.staminaSub = SlotOf(object, 1).value;
        card.type =
            EnumValue(SlotOf(object, 2), Kind::CardTypeValue, [&what] { return what + ".type"; });
        card.subject = EnumValue(SlotOf(object, 3), Kind::CardSubjectValue,
                                 [&what] { return what + ".subject"; });
        if (auto problem = SavedCardProblem(card)) Fail(object.offset, what + ": " + *problem);
        return card;
    }

    SavedGameboard Resolve(std::string& libraryName) {
        const auto found = ids_.find(rootId_);
        if (found == ids_.end()) Fail(1, "root id " + std::to_string(rootId_) + " names no record");
        Object& root = objects_[found->second];
        if (root.kind != Kind::Board) {
            Fail(root.offset,
                 std::string("root record is ") + KindName(root.kind) + ", expected a saved board");
        }
        root.reached = true;
        libraryName = libraries_.at(root.libraryId);

        SavedGameboard board;
        board.characters = Layer(SlotOf(root, 0), "characters");
        board.world = Layer(SlotOf(root, 1), "world");
        board.level = SlotOf(root, 2).value;
        board.stamina = SlotOf(root, 3).value;
        board.lifes = SlotOf(root, 4).value;
        board.points = SlotOf(root, 5).value;
        board.shield = SlotOf(root, 6).value != 0;
        const Object& cards =
            Target(SlotOf(root, 7), Kind::CardArray, [] { return std::string("cards"); });
        for (size_t slot = 0; slot < board.cards.size(); ++slot) {
            board.cards[slot] = Card(SlotOf(cards, slot), "cards[" + std::to_string(slot) + "]");
        }
        board.actionCard = Card(SlotOf(root, 8), "actionCard");

        for (const Object& object : objects_) {
            if (!object.reached) {
                Fail(object.offset, "record id " + std::to_string(object.id) + " (" +
                                        KindName(object.kind) + ") is not part of the saved board");
            }
        }
        return board;
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    int32_t rootId_ = 0;
    std::map<int32_t, std::string> libraries_;
    std::map<int32_t, Metadata> metadata_;
    std::unordered_map<int32_t, size_t> ids_;
    std::vector<Object> objects_;
    std::vector<Slot> slots_;
};

}  // namespace

NrbfReadResult NrbfReader::Read(std::span<const uint8_t> bytes) {
    NrbfReadResult result;
    try {
        result = StreamParser(bytes).Run();
    } catch (const ReadFailure& failure) {
        result = NrbfReadResult{};
        result.errorOffset = failure.offset;
        result.error = "at byte " + std::to_string(failure.offset) + ": " + failure.message;
    } catch (const std::exception& failure) {
        result = NrbfReadResult{};
        result.error = std::string("cannot read the saved board: ") + failure.what();
    }
    return result;
}

}  // namespace zarvik
