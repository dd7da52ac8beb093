/*
 * Turns the bytes of a saved game into a SavedGameboard, or into an error text that names the byte
 * where reading stopped. Read first tries OwnLayout, which picks values from fixed places and
 * accepts them when writing the board again gives the same bytes. Whatever it declines goes
 * through ReadFully to StreamParser, which works in two passes: it first checks every record up to
 * MessageEnd and stores it in flat tables, then follows the references from the root id and builds
 * the board. The second pass has to wait for the first, since a reference may name a record that
 * comes later in the stream. Faults in the parser travel as a thrown ReadFailure and become the
 * result's error in ReadFully. The parser's tables belong to the thread and are reused, so each
 * parse begins by emptying the id table.
 */
#include "savefile/NrbfReader.h"

#include <array>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>
#include <vector>

#include "savefile/NrbfFormat.h"
#include "savefile/NrbfWriter.h"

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
// One slot is one member value or array item. A real save fills 443 of them: 9 for the board, 200
// cells, 4 hand places, 20 card members and 210 enumeration values.
constexpr size_t kMaxSlots = 4096;
// Small enough that FindLibrary can search the list from the start each time.
constexpr size_t kMaxLibraries = 16;
// Board -> card -> enumeration value is the deepest legitimate nesting of inline records.
constexpr int kMaxInlineDepth = 4;

// Little-endian, put together byte by byte, so neither the alignment of `p` nor the machine's byte
// order matters: 01 02 00 00 gives 1 + 2 * 256 = 513. Each byte is widened to unsigned before its
// shift, because a top byte of 0x80 or more would not fit a signed int shifted by 24. The caller
// has made sure that four bytes are there.
int32_t Le32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// What a record is, decided by its class name or its array item type.
enum class Kind : uint8_t {
    Board,
    Card,
    ObjectsValue,
    CardTypeValue,
    CardSubjectValue,
    // The array kinds have no entry in kClasses. A new class kind goes before them, since ShapeOf
    // uses the kind's number as an index into that table.
    Grid,
    CardArray
};

// Wording for error messages. The switch has no default, so a compiler that warns about unhandled
// enumerators can point here when a kind is added.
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

// What a class must look like in the stream. The order of `members` is binding twice over:
// ReadMetadata demands the names in this order, and Resolve and Card fetch the values by their
// position in it.
struct ClassShape {
    Kind kind;
    std::string_view name;
    std::span<const MemberLayout> members;
};

// ReadMetadata looks a class up here by name, and ShapeOf by position.
constexpr std::array<ClassShape, 5> kClasses = {{
    {Kind::Board, nrbf::kBoardClass, nrbf::kBoardMembers},
    {Kind::Card, nrbf::kCardClass, nrbf::kCardMembers},
    {Kind::ObjectsValue, nrbf::kObjectsClass, nrbf::kEnumMembers},
    {Kind::CardTypeValue, nrbf::kCardTypeClass, nrbf::kEnumMembers},
    {Kind::CardSubjectValue, nrbf::kCardSubjectClass, nrbf::kEnumMembers},
}};

// Only the class kinds have a shape; they lead the kinds, in the order of kClasses.
const ClassShape& ShapeOf(Kind kind) {
    // This pins the numbers of the enumerators, not the rows of kClasses. A row moved there breaks
    // the lookup unnoticed: CardTypeValue is 3 and has to find the fourth row.
    static_assert(static_cast<size_t>(Kind::Board) == 0 && static_cast<size_t>(Kind::Card) == 1 &&
                  static_cast<size_t>(Kind::ObjectsValue) == 2 &&
                  static_cast<size_t>(Kind::CardTypeValue) == 3 &&
                  static_cast<size_t>(Kind::CardSubjectValue) == 4);
    const auto i = static_cast<size_t>(kind);
    // An array kind would index past the table and gets the board's shape instead. ReadClass, the
    // one caller, passes kinds that came from class metadata, so it stays within the five rows.
    return kClasses[i < kClasses.size() ? i : 0];
}

// One member value or array item as it stood in the stream. Left unset until read: a record's
// values are written one by one, and only those written are used.
struct Slot {
    // Null, Reference and Inline stand for members and items of a class type, which Target
    // resolves later; Int32 and Boolean already hold their final value.
    enum class Tag : uint8_t { Null, Reference, Inline, Int32, Boolean };
    Tag tag;
    int32_t value;    // referenced id, inline object index, or the primitive value
    uint32_t offset;  // streams are far shorter than 4 GB (kMaxStreamBytes)
};

// One record of the stream, found by its index in the store. Its members or items are the
// `slotCount` slots from `firstSlot` on. `reached` starts false and is set when the board being
// built uses the record, and `id` and `offset` serve the error messages.
struct Object {
    Kind kind;
    bool metadata;  // a ClassWithMembersAndTypes record, which ClassWithId records may name
    bool reached;
    int32_t value;  // an enumeration value's value__
    int32_t id;
    int32_t libraryId;
    uint32_t offset;
    uint32_t firstSlot;
    uint32_t slotCount;
};

// Object ids to record indexes: open addressing over a fixed table that a new read empties by
// moving its generation on, so no read clears or allocates it.
class IdTable {
  public:
    // Must run before the first Find or Insert: at generation 0 the untouched entries all look
    // taken, and a probe for an id other than 0 would find no free place to stop at.
    void Clear() {
        if (++generation_ == 0) {  // once in four billion reads
            // After the counter wraps, entries of very old reads could carry a number that comes
            // round again and pass for current ones. They are wiped, and 0 stays the mark of an
            // entry that was not used.
            entries_.fill({});
            generation_ = 1;
        }
    }
    // The record index of `id`, or -1.
    int32_t Find(int32_t id) const {
        // Probes one entry after another from the id's home, wrapping at the end of the table. An
        // entry of an older generation counts as free and ends the search, which is sound because
        // single ids are never removed.
        for (size_t at = Home(id);; at = (at + 1) & kMask) {
            const Entry& e = entries_[at];
            if (e.generation != generation_) return -1;
            if (e.id == id) return static_cast<int32_t>(e.index);
        }
    }
    // False when `id` is taken already. At most kMaxObjects + 1 ids go in (the one past the cap
    // fails the read): the table stays half empty, so a probe always ends.
    bool Insert(int32_t id, uint32_t index) {
        for (size_t at = Home(id);; at = (at + 1) & kMask) {
            Entry& e = entries_[at];
            if (e.generation != generation_) {
                // Overwrites whatever an earlier read left in this place.
                e = Entry{generation_, id, index};
                return true;
            }
            if (e.id == id) return false;
        }
    }

  private:
    static constexpr size_t kBits = 10;
    static constexpr size_t kMask = (size_t{1} << kBits) - 1;
    static_assert((size_t{1} << kBits) >= 2 * kMaxObjects);
    // Multiplies modulo 2^32 and keeps the top 10 bits as the index, which scatters ids that
    // follow one another: id 1 starts at entry 632 and id 2 at entry 241. The unsigned cast makes
    // negative ids work as well.
    static size_t Home(int32_t id) {
        return (static_cast<uint32_t>(id) * 0x9E3779B1u) >> (32 - kBits);
    }
    // In use only while `generation` equals the table's own; otherwise the other two fields are
    // leftovers.
    struct Entry {
        uint32_t generation;
        int32_t id;
        uint32_t index;
    };
    std::array<Entry, size_t{1} << kBits> entries_{};
    uint32_t generation_ = 0;
};

// The name is a view, so the stream's bytes must outlive the parser. Resolve copies the name into
// the result.
struct Library {
    int32_t id;
    std::string_view name;  // in the stream's own bytes
};

// What a read fills, kept from read to read on each thread: reading allocates nothing.
struct ReadStore {
    // Emptied by the StreamParser constructor. The two arrays below keep their old contents, and
    // the parser's counts say how much of them belongs to the current read.
    IdTable ids;
    std::array<Object, kMaxObjects> objects;
    std::array<Slot, kMaxSlots> slots;
};

// Thrown by StreamParser::Fail and caught in ReadFully; it does not leave this source file.
// `offset` counts bytes from the start of the stream.
struct ReadFailure {
    size_t offset;
    std::string message;
};

// Reads one stream once. Positions and counts start at zero with each instance, while the tables
// are borrowed from the store, so two parsers must not work on the same store at the same time.
class StreamParser {
  public:
    StreamParser(std::span<const uint8_t> bytes, ReadStore& store)
        : bytes_(bytes), ids_(store.ids), objects_(store.objects.data()), slots_(store.slots.data()) {
        ids_.Clear();
    }

    // Handles the records that stand on their own between the header and MessageEnd; records
    // nested in a member or an array are consumed by ReadValue. A `continue` fetches the next
    // record, and the one case that breaks out of the switch, MessageEnd, reaches the `break`
    // behind it and ends the loop. The failing cases need no break, since Fail does not return.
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
                    // Depth 0 is a record that stands on its own; ReadValue adds one for each
                    // level of inline record.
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
        // MessageEnd has to be the last byte. Anything behind it makes the stream invalid, even
        // when the records before it are complete.
        if (pos_ != bytes_.size()) {
            Fail(pos_, std::to_string(bytes_.size() - pos_) + " trailing bytes after MessageEnd");
        }
        NrbfReadResult result;
        // Resolve fills in the library name through its parameter and returns the board. If it
        // fails, the exception leaves before `result` can be returned half filled.
        result.board = Resolve(result.libraryName);
        return result;
    }

  private:
    // Being [[noreturn]], it lets the code after a failed check rely on what was checked, and lets
    // switch cases end without a break.
    [[noreturn]] static void Fail(size_t offset, std::string message) {
        throw ReadFailure{offset, std::move(message)};
    }

    // Any byte may be passed. One that matches no enumerator falls out of the switch and is named
    // by its number, so 30 gives "record type 30".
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

    // Tells unknown tags from known but unwelcome ones by the text RecordName falls back to, so
    // the two must change together. Byte 30 is reported as "unknown record type 30", byte 6 as
    // "BinaryObjectString record is not part of a saved board".
    [[noreturn]] static void FailRecordType(uint8_t type, size_t offset) {
        const std::string name = RecordName(type);
        if (name.rfind("record type", 0) == 0) Fail(offset, "unknown " + name);
        Fail(offset, name + " record is not part of a saved board");
    }

    // The bound check behind Byte, Int32 and String. It compares with the bytes that are left
    // instead of adding to `pos_`: since `pos_` does not pass the end, the subtraction cannot
    // wrap, whereas a sum with a huge count could.
    void Need(size_t count, const char* what) const {
        if (bytes_.size() - pos_ < count) {
            Fail(pos_, std::string("stream ends inside ") + what);
        }
    }

    uint8_t Byte(const char* what) {
        Need(1, what);
        return bytes_[pos_++];
    }

    // Checks all four bytes before it moves, so a number cut short is reported at its first byte.
    int32_t Int32(const char* what) {
        Need(4, what);
        const int32_t value = Le32(bytes_.data() + pos_);
        pos_ += 4;
        return value;
    }

    // Length in up to five 7-bit groups, low group first; then that many UTF-8 bytes.
    std::string_view String(const char* what) {
        const size_t start = pos_;
        uint32_t length = 0;
        for (int group = 0;; ++group) {
            const uint8_t part = Byte(what);
            // Four groups give 28 bits, so the fifth may add three more, for a length of at most
            // 2^31 - 1. The same test refuses a continuation bit in the fifth byte, which is what
            // ends the loop.
            if (group == 4 && part > 0x07) Fail(start, std::string("bad length prefix of ") + what);
            // For example 0x85 0x01: the first byte gives 5, the second 1 << 7 = 128, together
            // 133.
            length |= static_cast<uint32_t>(part & 0x7f) << (7 * group);
            if ((part & 0x80) == 0) break;
        }
        // Tested before Need, so an absurd length is reported as too long and not as a stream that
        // ends early.
        if (length > NrbfReader::kMaxStringBytes) {
            Fail(start, std::string(what) + " of " + std::to_string(length) +
                            " bytes is longer than " + std::to_string(NrbfReader::kMaxStringBytes));
        }
        Need(length, what);
        const auto* data = reinterpret_cast<const char*>(bytes_.data() + pos_);
        pos_ += length;
        // The text is not copied: it points into the stream and is valid only as long as that is.
        return {data, length};
    }

    // The header takes 17 bytes: the tag, then root id, header id, major and minor version at 4
    // bytes each. The root id is only remembered here, because its record has not been read yet;
    // Resolve looks it up.
    void ReadHeader() {
        // Comes first because offsets are stored in 32 bits from here on, which this limit makes
        // wide enough.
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
        // Id 0 means no object, so no record could answer to it. Offset 1 is where the root id
        // stands, right after the tag.
        if (rootId_ == 0) Fail(1, "root id 0");
    }

    // Returns null for an unknown id. The pointer leads into the parser's own array and stays good
    // while more libraries are added.
    const Library* FindLibrary(int32_t id) const {
        for (size_t i = 0; i < libraryCount_; ++i)
            if (libraries_[i].id == id) return &libraries_[i];
        return nullptr;
    }

    // `start` is the record's type byte, already consumed. The name may be any text within the
    // length limit, and it ends up in the result's `libraryName`.
    void ReadLibrary(size_t start) {
        const int32_t id = Int32("a library record");
        const std::string_view name = String("a library name");
        if (FindLibrary(id) != nullptr) Fail(start, "duplicate library id " + std::to_string(id));
        if (libraryCount_ >= kMaxLibraries) Fail(start, "too many library records");
        libraries_[libraryCount_++] = Library{id, name};
    }

    // A library record has to come before the first record that uses its id, since the lookup
    // covers only the libraries read so far.
    void ExpectLibrary(int32_t id, size_t offset) const {
        if (FindLibrary(id) == nullptr) Fail(offset, "unknown library id " + std::to_string(id));
    }

    // `offset` is the place of the type byte itself, so the message points at the member at fault
    // and not at the start of the class.
    void ExpectMemberType(const MemberLayout& member, BinaryType type, size_t offset) {
        if (type != member.binaryType) {
            Fail(offset, "member \"" + std::string(member.name) + "\" has binary type " +
                             std::to_string(static_cast<int>(type)) + ", expected " +
                             std::to_string(static_cast<int>(member.binaryType)));
        }
    }

    // Object ids name one record each; 0 means no object.
    size_t AddObject(Kind kind, int32_t id, size_t offset, int32_t libraryId, bool metadata) {
        if (id == 0) Fail(offset, "object id 0");
        const auto index = static_cast<uint32_t>(objectCount_);
        // The id goes in before the cap is tested, so the table can receive one id more than there
        // are objects. The read then fails, and the next Clear drops it.
        if (!ids_.Insert(id, index)) Fail(offset, "duplicate object id " + std::to_string(id));
        if (objectCount_ >= kMaxObjects) Fail(offset, "too many records for a saved board");
        // Registered without slots at first: ReadClass and ReadArray add the record before its
        // contents, so an outer record has a lower index than the records inside it. CommitSlots
        // fills in the run afterwards.
        objects_[objectCount_++] =
            Object{kind, metadata, false, 0, id, libraryId, static_cast<uint32_t>(offset), 0, 0};
        return index;
    }

    // An object's values go in one run once all are read: inline records inside it take
    // their own runs first.
    void CommitSlots(size_t objectIndex, const Slot* values, size_t count) {
        // Inner records commit first. A card whose type and subject are inline and which starts at
        // slot 0 leaves them in slots 0 and 1 and takes slots 2 to 5 for its own four members.
        Object& object = objects_[objectIndex];
        if (slotCount_ + count > kMaxSlots) Fail(object.offset, "too many values for a saved board");
        object.firstSlot = static_cast<uint32_t>(slotCount_);
        object.slotCount = static_cast<uint32_t>(count);
        std::copy(values, values + count, slots_ + slotCount_);
        slotCount_ += count;
        // An enumeration value has a single member. Copying it into the object spares EnumValue
        // the way through the slots.
        if (IsEnumeration(object.kind) && count > 0) object.value = values[0].value;
    }

    // Reads a class record whose type byte is already consumed. ClassWithMembersAndTypes brings
    // its own description, while ClassWithId borrows kind and library from an earlier record. The
    // member values then follow in the order of the class's shape. Returns the record's index in
    // the object table.
    size_t ReadClass(RecordType type, size_t start, int depth) {
        if (depth > kMaxInlineDepth) Fail(start, "records nested too deeply");
        const int32_t objectId = Int32("a class record");
        Kind kind;
        int32_t libraryId;
        const bool metadata = type != RecordType::ClassWithId;
        if (!metadata) {
            const int32_t metadataId = Int32("a class record");
            const int32_t found = ids_.Find(metadataId);
            // The id must belong to a record that carried the description itself; another
            // ClassWithId record of the same class will not do.
            if (found < 0 || !objects_[static_cast<size_t>(found)].metadata) {
                Fail(start, "ClassWithId refers to unknown class metadata id " +
                                std::to_string(metadataId));
            }
            kind = objects_[static_cast<size_t>(found)].kind;
            libraryId = objects_[static_cast<size_t>(found)].libraryId;
        } else {
            ReadMetadata(kind, libraryId);
        }
        // Registered before the values are read, so records nested in it already find its id taken
        // and its metadata in place.
        const size_t index = AddObject(kind, objectId, start, libraryId, metadata);
        const std::span<const MemberLayout> members = ShapeOf(kind).members;
        // Sized for the board, which has the most members: 9, against 4 for a card and 1 for an
        // enumeration value.
        Slot values[std::size(nrbf::kBoardMembers)];
        for (size_t i = 0; i < members.size(); ++i) {
            const MemberLayout& member = members[i];
            const auto at = static_cast<uint32_t>(pos_);
            if (member.binaryType == BinaryType::Class) {
                // A member fills exactly one slot, so null runs are refused here by passing false.
                values[i] = ReadValue(depth, false).slot;
            } else if (member.primitive == PrimitiveType::Int32) {
                values[i] = Slot{Slot::Tag::Int32, Int32("a member value"), at};
            } else {
                const uint8_t flag = Byte("a member value");
                // Only 0 and 1 are accepted. Another value is treated as damage instead of
                // counting as true.
                if (flag > 1)
                    Fail(at, "Boolean member \"" + std::string(member.name) + "\" holds " +
                                 std::to_string(flag));
                values[i] = Slot{Slot::Tag::Boolean, flag, at};
            }
        }
        CommitSlots(index, values, members.size());
        return index;
    }

    // These three kinds share the one-member shape, which is why ReadEnumValue can treat them
    // alike.
    static bool IsEnumeration(Kind kind) {
        return kind == Kind::ObjectsValue || kind == Kind::CardTypeValue ||
               kind == Kind::CardSubjectValue;
    }

    // Nearly every record of a save is an enumeration value whose class metadata came before:
    // ClassWithId, its id, the metadata id and the value. Such a record is taken here in one go;
    // anything unusual about it (too few bytes, metadata that is unknown or not an enumeration,
    // an id that is 0 or taken, a cap reached) leaves it untouched for ReadClass, which reads it
    // the long way and says what is wrong. `start` is the record's type byte, just read.
    bool ReadEnumValue(size_t start, size_t& index) {
        // The 12 bytes are id, metadata id and value, 4 each; the type byte before them has been
        // read. `pos_` moves only once everything has passed, so after a false return ReadClass
        // starts at the same id.
        if (bytes_.size() - pos_ < 12) return false;
        const uint8_t* p = bytes_.data() + pos_;
        const int32_t objectId = Le32(p);
        const int32_t metadataId = Le32(p + 4);
        const int32_t value = Le32(p + 8);
        // Neighbouring values mostly share their metadata, so the last one found is kept and the
        // table search skipped. An id of 0 here means that nothing has been remembered yet.
        if (metadataId != enumMetadataId_ || enumMetadataId_ == 0) {
            const int32_t found = ids_.Find(metadataId);
            if (found < 0) return false;
            const Object& m = objects_[static_cast<size_t>(found)];
            if (!m.metadata || !IsEnumeration(m.kind)) return false;
            enumMetadataId_ = metadataId;
            enumMetadata_ = static_cast<size_t>(found);
        }
        if (objectId == 0 || objectCount_ >= kMaxObjects || slotCount_ + 1 > kMaxSlots) return false;
        index = objectCount_;
        // The last check on purpose, because it alone changes something. If a later test could
        // still fail, ReadClass would find the id taken and report a duplicate that is not there.
        if (!ids_.Insert(objectId, static_cast<uint32_t>(index))) return false;
        const Object& m = objects_[enumMetadata_];
        const auto at = static_cast<uint32_t>(start);
        objects_[objectCount_++] = Object{m.kind,        false, false, value, objectId, m.libraryId,
                                          at,            static_cast<uint32_t>(slotCount_), 1};
        // Does the work of AddObject and CommitSlots in one go, so a change to either belongs here
        // too. The value stands 9 bytes after the type byte: 1 for the tag, 4 for the id and 4 for
        // the metadata id.
        slots_[slotCount_++] = Slot{Slot::Tag::Int32, value, at + 9};
        pos_ += 12;
        return true;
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
        // Must match before the loops below, which take the number of members from the shape and
        // not from the stream.
        if (count != static_cast<int32_t>(shape->members.size())) {
            Fail(countAt, "class \"" + std::string(name) + "\" has " + std::to_string(count) +
                              " members, expected " + std::to_string(shape->members.size()));
        }
        // The stream lists all names, then all binary types, then all further type details, hence
        // three loops over the same members. A known name in the wrong position fails as well.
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
                // A class member names its class and the library it comes from; both are checked
                // here, although the value itself is read much later.
                const std::string_view typeName = String("a member class name");
                if (typeName != member.className) {
                    Fail(at, "member \"" + std::string(member.name) + "\" has class \"" +
                                 std::string(typeName) + "\", expected \"" +
                                 std::string(member.className) + "\"");
                }
                const size_t libraryAt = pos_;
                // The position is saved beforehand because Int32 moves it, and the message should
                // point at the id.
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
        // A null run of 3 is a single record that fills three places of the array, so ReadArray
        // repeats the slot that many times.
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
                    // A library record is not a value, so the loop goes on to the next record.
                    continue;
                case RecordType::MemberReference: {
                    const int32_t id = Int32("a member reference");
                    if (id == 0) Fail(start, "reference to object id 0");
                    // The id is not looked up yet, because it may belong to a record further on.
                    // Target does that when the stream has been read.
                    return {Slot{Slot::Tag::Reference, id, static_cast<uint32_t>(start)}};
                }
                case RecordType::ObjectNull:
                    return {Slot{Slot::Tag::Null, 0, static_cast<uint32_t>(start)}};
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (!inArray) Fail(start, RecordName(type) + " outside an array");
                    // The short form holds its count in one byte, the long form in a signed 32-bit
                    // number, which is how a negative count can turn up.
                    const int32_t count =
                        static_cast<RecordType>(type) == RecordType::ObjectNullMultiple
                            ? Int32("a null run")
                            : Byte("a null run");
                    // A count of zero or less would fill no item, and ReadArray's overrun check
                    // would not catch it.
                    if (count <= 0) Fail(start, "null run of " + std::to_string(count));
                    return {Slot{Slot::Tag::Null, 0, static_cast<uint32_t>(start)}, count};
                }
                case RecordType::ClassWithId:
                    // The depth test keeps the quick way under the same limit as the long one: at
                    // depth 4 the nested record would be at depth 5, and ReadClass refuses it.
                    if (size_t index = 0; depth < kMaxInlineDepth && ReadEnumValue(start, index))
                        return {Slot{Slot::Tag::Inline, static_cast<int32_t>(index),
                                     static_cast<uint32_t>(start)}};
                    [[fallthrough]];
                case RecordType::ClassWithMembersAndTypes: {
                    const size_t index = ReadClass(static_cast<RecordType>(type), start, depth + 1);
                    return {Slot{Slot::Tag::Inline, static_cast<int32_t>(index),
                                 static_cast<uint32_t>(start)}};
                }
                case RecordType::MessageEnd:
                    Fail(start, "MessageEnd inside an object");
                default:
                    // Arrays end up here too: they have to stand on their own and be referred to,
                    // not sit inline in a member.
                    FailRecordType(type, start);
            }
        }
    }

    // Accepts two arrays: a 10 x 10 grid of object kinds and a hand of 4 cards. Dimensions and
    // item class are checked before any item is read, and no buffer is sized by a number from the
    // stream.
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
        // Also keeps the loop over the axes within `lengths`, which has room for two.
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
        const size_t index = AddObject(kind, objectId, start, libraryId, false);
        const int32_t items = kind == Kind::Grid ? kSaveGrid * kSaveGrid : kSaveHandSlots;
        // Large enough for a grid; a card array uses the first 4 places. Nulls are stored for both
        // kinds: in the hand they mean an empty place, in a grid Layer refuses them.
        Slot values[kSaveGrid * kSaveGrid];
        for (int32_t item = 0; item < items;) {
            // Most items are enumeration values: taken here without the long way round.
            if (const size_t at = pos_; at < bytes_.size() &&
                                        bytes_[at] == static_cast<uint8_t>(RecordType::ClassWithId)) {
                ++pos_;
                if (size_t cell = 0; ReadEnumValue(at, cell)) {
                    values[static_cast<size_t>(item++)] =
                        Slot{Slot::Tag::Inline, static_cast<int32_t>(cell), static_cast<uint32_t>(at)};
                    continue;
                }
                // Steps back onto the type byte, because ReadValue reads it again.
                pos_ = at;
            }
            const Value value = ReadValue(0, true);
            // Compares with the places still free. In a hand with one item read, a run of 3 fits
            // and a run of 4 fails, before anything is written past the end of the array.
            if (value.items > items - item) {
                Fail(value.slot.offset,
                     "null run of " + std::to_string(value.items) + " overruns the array");
            }
            for (int32_t i = 0; i < value.items; ++i)
                values[static_cast<size_t>(item++)] = value.slot;
        }
        // Items are committed after the last one is in, so the slots of an array lie side by side
        // although its inline values took slots meanwhile.
        CommitSlots(index, values, static_cast<size_t>(items));
    }

    // --- after the last record: follow the references from the root and build the board ---

    // `describe` names the value for a message; it runs only when reading fails.
    template <typename Describe>
    const Object& Target(const Slot& slot, Kind expected, const Describe& describe) {
        size_t index = 0;
        // An inline slot already holds the index of its record, a reference the id, which goes
        // through the id table.
        if (slot.tag == Slot::Tag::Inline) {
            index = static_cast<size_t>(slot.value);
        } else if (slot.tag == Slot::Tag::Reference) {
            const int32_t found = ids_.Find(slot.value);
            if (found < 0) {
                Fail(slot.offset, describe() + " refers to object id " +
                                      std::to_string(slot.value) +
                                      ", which the stream does not hold");
            }
            index = static_cast<size_t>(found);
        } else {
            Fail(slot.offset, describe() + " is null");
        }
        Object& object = objects_[index];
        // This check also bounds the walk: every step asks for a kind further down, from board to
        // card to enumeration value, so references that form a circle cannot keep it going.
        if (object.kind != expected) {
            Fail(slot.offset,
                 describe() + " is " + KindName(object.kind) + ", expected " + KindName(expected));
        }
        // Resolve uses this mark at the end to find records that nothing refers to. Several slots
        // may lead to the same record.
        object.reached = true;
        return object;
    }

    // Does not check `member`: the number of slots follows from the record's kind, which Target or
    // Resolve has tested before.
    const Slot& SlotOf(const Object& object, size_t member) const {
        return slots_[object.firstSlot + member];
    }

    template <typename Describe>
    int32_t EnumValue(const Slot& slot, Kind kind, const Describe& describe) {
        return Target(slot, kind, describe).value;
    }

    // The returned function refers to `name` without copying it, so it must be used while that
    // string is alive. Card passes its own parameter, which lasts for the whole call.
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
                // The first index varies slowest: with 10 cells to a column, cell [3,4] is item 3
                // * 10 + 4 = 34.
                const Slot& item = SlotOf(grid, x * static_cast<size_t>(kSaveGrid) + y);
                const auto where = [name, x, y] {
                    return std::string(name) + "[" + std::to_string(x) + "," + std::to_string(y) +
                           "]";
                };
                const int32_t value = EnumValue(item, Kind::ObjectsValue, where);
                // The number is turned into an Objects value only if it names one; any other fails
                // with the cell's position in the message.
                const auto kind = ObjectsFromValue(value);
                if (!kind)
                    Fail(item.offset, where() + " holds " + std::to_string(value) +
                                          ", not an object kind (0..20)");
                layer[x][y] = *kind;
            }
        }
        return layer;
    }

    // A saved number no game saves (a flipped byte) is a damaged board.
    static int32_t Number(const Slot& slot, const char* name, SavedRange range) {
        // The offset is that of the number itself, so the message leads straight to the damaged
        // bytes.
        if (auto problem = SavedNumberProblem(name, slot.value, range)) Fail(slot.offset, *problem);
        return slot.value;
    }

    // Null means no card, in a hand place as well as for the action card. Slots 0 to 3 follow the
    // order of kCardMembers.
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
        // Checks the card as a whole once all four values are in, and therefore reports the start
        // of the card's record.
        if (auto problem = SavedCardProblem(card)) Fail(object.offset, what + ": " + *problem);
        return card;
    }

    // Second pass. Slot numbers 0 to 8 follow the order of kBoardMembers, so a change to that
    // table has to be carried over here.
    SavedGameboard Resolve(std::string& libraryName) {
        const int32_t found = ids_.Find(rootId_);
        if (found < 0) Fail(1, "root id " + std::to_string(rootId_) + " names no record");
        Object& root = objects_[static_cast<size_t>(found)];
        if (root.kind != Kind::Board) {
            Fail(root.offset,
                 std::string("root record is ") + KindName(root.kind) + ", expected a saved board");
        }
        // Nothing refers to the root, so it is marked by hand; otherwise the check at the end
        // would reject it.
        root.reached = true;
        // Every record's library was checked when the record was read.
        if (const Library* library = FindLibrary(root.libraryId)) libraryName = library->name;

        SavedGameboard board;
        board.characters = Layer(SlotOf(root, 0), "characters");
        board.world = Layer(SlotOf(root, 1), "world");
        board.level = Number(SlotOf(root, 2), "level", kSavedLevels);
        board.stamina = Number(SlotOf(root, 3), "stamina", kSavedStamina);
        board.lifes = Number(SlotOf(root, 4), "lifes", kSavedLifes);
        board.points = Number(SlotOf(root, 5), "points", kSavedPoints);
        // ReadClass has already limited this to 0 or 1.
        board.shield = SlotOf(root, 6).value != 0;
        const Object& cards =
            Target(SlotOf(root, 7), Kind::CardArray, [] { return std::string("cards"); });
        // Places in the hand keep their number, with empty ones left empty, so the cards do not
        // move up.
        for (size_t slot = 0; slot < board.cards.size(); ++slot) {
            board.cards[slot] = Card(SlotOf(cards, slot), "cards[" + std::to_string(slot) + "]");
        }
        board.actionCard = Card(SlotOf(root, 8), "actionCard");

        // A record the board does not use fails the read, be it a second board or a card nobody
        // holds. The check has to follow the last Target call, because until then a record may
        // simply not have been reached.
        for (size_t i = 0; i < objectCount_; ++i) {
            const Object& object = objects_[i];
            if (!object.reached) {
                Fail(object.offset, "record id " + std::to_string(object.id) + " (" +
                                        KindName(object.kind) + ") is not part of the saved board");
            }
        }
        return board;
    }

    // Borrowed from the caller, and so are the library names that point into it.
    std::span<const uint8_t> bytes_;
    // Next byte to read; stays between 0 and the size of the stream.
    size_t pos_ = 0;
    int32_t rootId_ = 0;
    int32_t enumMetadataId_ = 0;  // the last enumeration metadata ReadEnumValue met...
    size_t enumMetadata_ = 0;     // ...and its record
    std::array<Library, kMaxLibraries> libraries_{};
    size_t libraryCount_ = 0;
    IdTable& ids_;
    Object* objects_;  // objectCount_ of kMaxObjects in use
    size_t objectCount_ = 0;
    Slot* slots_;  // slotCount_ of kMaxSlots in use
    size_t slotCount_ = 0;
};

// The quick path for the layout the game's writer gives a board (and BinaryFormatter too): the
// values are taken from where that layout puts them, then the board is written again and must
// give exactly these bytes. Only a stream the writer would write for the board it holds is taken
// here, and the full reader reads such a stream as that board; anything else (another writer's
// choices, a damaged stream, a value out of range) is left to the full reader, which finds and
// tells the fault.
class OwnLayout {
public:
    // `at_` moves forward through the stream and does not pass `end_`.
    explicit OwnLayout(std::span<const uint8_t> bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    // Skipped parts are not examined on the way, and a stream that ends early only clears `ok_`.
    // The checks near the end decide, so no value counts before they have passed. An empty result
    // means that the full reader should take over, not that the save is damaged.
    std::optional<NrbfReadResult> Read(std::span<const uint8_t> bytes) {
        NrbfReadResult result;
        SavedGameboard& board = result.board.emplace();
        Skip(17);  // the header
        Skip(5);   // the library record's tag and id
        const std::string_view library = String();
        // Covers everything from the record's tag to its library id, so the next bytes are the
        // board's first member values.
        Skip(nrbf::ClassMetadataSize(nrbf::kBoardClass, nrbf::kBoardMembers));
        // Two references of 5 bytes each, a tag and an id. The grids themselves follow after the
        // board.
        Skip(10);  // the references to the two grids
        board.level = Int32();
        board.stamina = Int32();
        board.lifes = Int32();
        board.points = Int32();
        board.shield = Byte() != 0;
        Skip(5);  // the reference to the card array
        // Without an action card this one byte is the whole member. Any tag other than a reference
        // passes for that here, and the byte comparison below turns down a wrong one.
        const bool actionCard = Byte() == static_cast<uint8_t>(RecordType::MemberReference);
        if (actionCard) Skip(4);
        bool first = true;
        for (SavedLayer* layer : {&board.characters, &board.world}) {
            Skip(nrbf::ClassArrayHeaderSize(2, nrbf::kObjectsClass));
            for (auto& column : *layer)
                for (Objects& cell : column) {
                    // The class description comes with the first cell of `characters` only, so
                    // `first` carries over into the second grid. The other cells have 9 bytes
                    // before their value: tag, id and metadata id.
                    Skip(first ? nrbf::ClassMetadataSize(nrbf::kObjectsClass, nrbf::kEnumMembers) : 9);
                    first = false;
                    cell = static_cast<Objects>(Int32());  // checked with the rest below
                }
        }
        Skip(nrbf::ClassArrayHeaderSize(1, nrbf::kCardClass));
        // Which hand places have a card. The array holds references, and the cards themselves come
        // after it.
        std::array<bool, kSaveHandSlots> held{};
        for (size_t slot = 0; slot < held.size() && ok_;) {
            switch (static_cast<RecordType>(Byte())) {
                case RecordType::MemberReference:
                    Skip(4);
                    held[slot++] = true;
                    break;
                case RecordType::ObjectNull:
                    ++slot;
                    break;
                case RecordType::ObjectNullMultiple256:
                    // With a card in the first place only, the reference moves `slot` to 1 and a
                    // run of 3 moves it to 4, which ends the loop. A run that goes too far ends it
                    // as well and is left to the comparison below.
                    slot += Byte();
                    break;
                default:
                    // A stream that has run out lands here too, because Byte then gives 0, which
                    // is none of the three tags.
                    return std::nullopt;
            }
        }
        bool firstCard = true, firstType = true, firstSubject = true;
        // Reads the next card in the stream. Card, type and subject each bring their class
        // description the first time, and since every card has all three, the flags are cleared
        // together. Each call moves the position on, so the order of the calls decides which card
        // gets which values.
        auto card = [&] {
            SavedCard c;
            Skip(firstCard ? nrbf::ClassMetadataSize(nrbf::kCardClass, nrbf::kCardMembers) : 9);
            c.effectbound = Int32();
            c.staminaSub = Int32();
            Skip(firstType ? nrbf::ClassMetadataSize(nrbf::kCardTypeClass, nrbf::kEnumMembers) : 9);
            c.type = Int32();
            Skip(firstSubject ? nrbf::ClassMetadataSize(nrbf::kCardSubjectClass, nrbf::kEnumMembers) : 9);
            c.subject = Int32();
            firstCard = firstType = firstSubject = false;
            return c;
        };
        // In this layout the action card's record comes before those of the hand; the other order
        // would give the values to the wrong cards.
        if (actionCard) board.actionCard = card();
        for (size_t slot = 0; slot < held.size(); ++slot)
            if (held[slot]) board.cards[slot] = card();
        Skip(1);  // the end
        // The values as the full reader checks them: a kind in every cell, numbers a game saves,
        // hand cards.
        if (!ok_ || at_ != end_ || !SavedGameboardReadsBack(board)) return std::nullopt;

        // Kept per thread, so its memory can serve the next read again. The length to compare is
        // the one Encode returns.
        thread_local std::vector<uint8_t> again;
        const size_t size = NrbfWriter::Encode(board, library, again);
        // The step that makes skipping without looking acceptable: a differing id, name, tag or
        // reference in a skipped part shows up here as a differing byte.
        if (size != bytes.size() || std::memcmp(again.data(), bytes.data(), size) != 0) return std::nullopt;
        // A copy, because `library` points into the caller's bytes.
        result.libraryName = std::string(library);
        return result;
    }

private:
    // Compares with what is left before moving, so the pointer is not set beyond the end. After a
    // failure it stays at the end, and later reads fail too.
    void Skip(size_t n) {
        if (static_cast<size_t>(end_ - at_) < n) {
            ok_ = false;
            at_ = end_;
            return;
        }
        at_ += n;
    }
    uint8_t Byte() {
        // Gives 0 once the stream has run out. The caller cannot tell that from a real 0 and has
        // to look at `ok_`.
        if (at_ == end_) {
            ok_ = false;
            return 0;
        }
        return *at_++;
    }
    int32_t Int32() {
        if (end_ - at_ < 4) {
            ok_ = false;
            at_ = end_;
            return 0;
        }
        const int32_t v = Le32(at_);
        at_ += 4;
        return v;
    }
    std::string_view String() {
        uint32_t length = 0;
        // Stops after five groups at the latest. Unlike StreamParser::String it does not judge the
        // prefix, because an unusual one fails the comparison with the board written again.
        for (int group = 0; group < 5; ++group) {
            const uint8_t part = Byte();
            length |= static_cast<uint32_t>(part & 0x7f) << (7 * group);
            if ((part & 0x80) == 0) break;
        }
        if (length > NrbfReader::kMaxStringBytes || static_cast<size_t>(end_ - at_) < length) {
            ok_ = false;
            at_ = end_;
            return {};
        }
        const std::string_view text(reinterpret_cast<const char*>(at_), length);
        at_ += length;
        return text;
    }

    const uint8_t* at_;
    const uint8_t* end_;
    // Once false it stays false, so Read can test it at the end instead of after each value.
    bool ok_ = true;
};

}  // namespace

// The quick path is skipped for a stream over the size limit; ReadFully refuses that with a
// message of its own. Both ways give the same board for a stream the quick one accepts, so callers
// need not know which was taken.
NrbfReadResult NrbfReader::Read(std::span<const uint8_t> bytes) {
    if (bytes.size() <= NrbfReader::kMaxStreamBytes)
        if (auto own = OwnLayout(bytes).Read(bytes)) return std::move(*own);
    return ReadFully(bytes);
}

// Does not throw for a bad stream: the result then has an error text and no board.
NrbfReadResult NrbfReader::ReadFully(std::span<const uint8_t> bytes) {
    NrbfReadResult result;
    try {
        // Shared by all reads on this thread, one after the other. The parser empties the id table
        // when it is created, so leftovers of a read that failed do no harm.
        thread_local ReadStore store;
        result = StreamParser(bytes, store).Run();
    } catch (const ReadFailure& failure) {
        // Starts from an empty result, so an error does not come with a board or a library name.
        result = NrbfReadResult{};
        result.errorOffset = failure.offset;
        result.error = "at byte " + std::to_string(failure.offset) + ": " + failure.message;
    } catch (const std::exception& failure) {
        result = NrbfReadResult{};
        // For failures that have no place in the stream, such as running out of memory;
        // `errorOffset` keeps its default.
        result.error = std::string("cannot read the saved board: ") + failure.what();
    }
    return result;
}

}  // namespace zarvik
