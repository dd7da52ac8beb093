#include "savefile/NrbfWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "savefile/NrbfFormat.h"

namespace zarvik {

namespace {

using nrbf::BinaryArrayType;
using nrbf::BinaryType;
using nrbf::MemberLayout;
using nrbf::PrimitiveType;
using nrbf::RecordType;

constexpr int32_t kLibraryId = 2;
// A save with a full hand and an action card is about 3.8 KB besides its library name.
constexpr size_t kExpectedBytes = 4096;
constexpr int32_t kRootId = 1;

// Writes into its buffer through a pointer, making room a block at a time: a save is a few
// thousand bytes, nearly all of them in 13-byte enumeration records. The buffer keeps its size
// from one save to the next (a new one would be zeroed first).
class Encoder {
  public:
      Encoder(std::vector<uint8_t>& out, size_t expected) : out_(out) {
          if (out_.size() < expected) out_.resize(expected);
          at_ = out_.data();
          end_ = at_ + out_.size();
      }
      size_t Used() const { return static_cast<size_t>(at_ - out_.data()); }

      void Byte(uint8_t value) {
          Room(1);
          *at_++ = value;
      }
    void Record(RecordType type) { Byte(static_cast<uint8_t>(type)); }

    void Int32(int32_t value) {
        Room(4);
        Put32(value);
    }

    // Length in 7-bit groups, low group first, high bit set while more follow; then the bytes.
    void String(std::string_view text) {
        Room(5 + text.size());
        auto length = static_cast<uint32_t>(text.size());
        while (length >= 0x80) {
            *at_++ = static_cast<uint8_t>(length | 0x80);
            length >>= 7;
        }
        *at_++ = static_cast<uint8_t>(length);
        if (!text.empty()) std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }

    // A record tag and three 32-bit values at once: an enumeration value pointing at its class.
    void RecordWith3(RecordType type, int32_t a, int32_t b, int32_t c) {
        Room(13);
        *at_++ = static_cast<uint8_t>(type);
        Put32(a);
        Put32(b);
        Put32(c);
    }

    void ClassTypeInfo(std::string_view className) {
        String(className);
        Int32(kLibraryId);
    }

    // Full class metadata: ClassInfo, MemberTypeInfo and the library.
    template <size_t N>
    void ClassWithMembersAndTypes(int32_t objectId, std::string_view className,
                                  const MemberLayout (&members)[N]) {
        Record(RecordType::ClassWithMembersAndTypes);
        Int32(objectId);
        String(className);
        Int32(static_cast<int32_t>(N));
        for (const MemberLayout& member : members) String(member.name);
        for (const MemberLayout& member : members) Byte(static_cast<uint8_t>(member.binaryType));
        for (const MemberLayout& member : members) {
            if (member.binaryType == BinaryType::Primitive) {
                Byte(static_cast<uint8_t>(member.primitive));
            } else {
                ClassTypeInfo(member.className);
            }
        }
        Int32(kLibraryId);
    }

    void MemberReference(int32_t id) {
        Record(RecordType::MemberReference);
        Int32(id);
    }

    // Many enumeration values pointing at one class, with the object ids counting down.
    void ValuesWithId(int32_t firstObjectId, int32_t metadataId, const Objects* values, size_t count) {
        Room(count * nrbf::kClassWithIdValueSize);
        uint8_t* p = at_;  // a local pointer: a byte stored through the member might be the member
        for (size_t i = 0; i < count; ++i) {
            *p++ = static_cast<uint8_t>(RecordType::ClassWithId);
            p = Put32At(p, firstObjectId - static_cast<int32_t>(i));
            p = Put32At(p, metadataId);
            p = Put32At(p, static_cast<int32_t>(values[i]));
        }
        at_ = p;
    }

private:
    void Room(size_t n) {
        if (static_cast<size_t>(end_ - at_) >= n) return;
        const size_t used = Used();
        out_.resize(std::max(out_.size() * 2, used + n));
        at_ = out_.data() + used;
        end_ = out_.data() + out_.size();
    }
    void Put32(int32_t value) { at_ = Put32At(at_, value); }
    // Little-endian, as the stream holds it; one store where the machine is little-endian too.
    static uint8_t* Put32At(uint8_t* p, int32_t value) {
        const auto bits = static_cast<uint32_t>(value);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(p, &bits, 4);
        } else {
            p[0] = static_cast<uint8_t>(bits);
            p[1] = static_cast<uint8_t>(bits >> 8);
            p[2] = static_cast<uint8_t>(bits >> 16);
            p[3] = static_cast<uint8_t>(bits >> 24);
        }
        return p + 4;
    }

    std::vector<uint8_t>& out_;
    uint8_t* at_;
    uint8_t* end_;
};

// Hands out object ids the way the .NET serializer does: one counter for objects and the
// library, value-type records (the enumeration values) taking the next number negated.
class IdCounter {
  public:
    int32_t Next() { return next_++; }
    // `count` ids at once; the first of them.
    int32_t Take(int32_t count) {
        const int32_t first = next_;
        next_ += count;
        return first;
    }

  private:
    int32_t next_ = kLibraryId + 1;
};

// One enumeration class's values: the first carries the class metadata, the rest point at it.
class EnumWriter {
  public:
    EnumWriter(Encoder& encoder, std::string_view className)
        : encoder_(encoder), className_(className) {}

    void Value(IdCounter& ids, int32_t value) {
        const int32_t objectId = -ids.Next();
        if (metadataId_ == 0) {
            encoder_.ClassWithMembersAndTypes(objectId, className_, nrbf::kEnumMembers);
            metadataId_ = objectId;
            encoder_.Int32(value);
        } else {
            encoder_.RecordWith3(RecordType::ClassWithId, objectId, metadataId_, value);
        }
    }

    void Values(IdCounter& ids, const Objects* values, size_t count) {
        size_t i = 0;
        if (metadataId_ == 0 && count > 0) Value(ids, static_cast<int32_t>(values[i++]));
        if (i == count) return;
        const int32_t first = -ids.Take(static_cast<int32_t>(count - i));
        encoder_.ValuesWithId(first, metadataId_, values + i, count - i);
    }

  private:
    Encoder& encoder_;
    std::string_view className_;
    int32_t metadataId_ = 0;
};

void WriteGrid(Encoder& encoder, IdCounter& ids, EnumWriter& objects, int32_t arrayId,
               const SavedLayer& layer) {
    encoder.Record(RecordType::BinaryArray);
    encoder.Int32(arrayId);
    encoder.Byte(static_cast<uint8_t>(BinaryArrayType::Rectangular));
    encoder.Int32(2);
    encoder.Int32(kSaveGrid);
    encoder.Int32(kSaveGrid);
    encoder.Byte(static_cast<uint8_t>(BinaryType::Class));
    encoder.ClassTypeInfo(nrbf::kObjectsClass);
    for (const auto& column : layer) objects.Values(ids, column.data(), column.size());
}

void WriteNullRun(Encoder& encoder, int32_t count) {
    if (count == 1) {
        encoder.Record(RecordType::ObjectNull);
    } else if (count < 256) {
        encoder.Record(RecordType::ObjectNullMultiple256);
        encoder.Byte(static_cast<uint8_t>(count));
    } else {
        encoder.Record(RecordType::ObjectNullMultiple);
        encoder.Int32(count);
    }
}

}  // namespace

std::vector<uint8_t> NrbfWriter::Write(const SavedGameboard& board, std::string_view libraryName) {
    thread_local std::vector<uint8_t> buffer;
    const size_t size = Encode(board, libraryName, buffer);
    return {buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(size)};
}

size_t NrbfWriter::Encode(const SavedGameboard& board, std::string_view libraryName, std::vector<uint8_t>& out) {
    // Room for the board's records as the game writes them, with every card held.
    Encoder encoder(out, kExpectedBytes + libraryName.size());
    IdCounter ids;

    encoder.Record(RecordType::SerializedStreamHeader);
    encoder.Int32(kRootId);
    encoder.Int32(-1);  // no remoting headers
    encoder.Int32(1);
    encoder.Int32(0);

    encoder.Record(RecordType::BinaryLibrary);
    encoder.Int32(kLibraryId);
    encoder.String(libraryName);

    // Root: the references get their ids in member order, which fixes the order the referenced
    // records follow in.
    encoder.ClassWithMembersAndTypes(kRootId, nrbf::kBoardClass, nrbf::kBoardMembers);
    const int32_t charactersId = ids.Next();
    const int32_t worldId = ids.Next();
    const int32_t cardsId = ids.Next();
    const int32_t actionCardId = board.actionCard ? ids.Next() : 0;
    encoder.MemberReference(charactersId);
    encoder.MemberReference(worldId);
    encoder.Int32(board.level);
    encoder.Int32(board.stamina);
    encoder.Int32(board.lifes);
    encoder.Int32(board.points);
    encoder.Byte(board.shield ? 1 : 0);
    encoder.MemberReference(cardsId);
    if (board.actionCard) {
        encoder.MemberReference(actionCardId);
    } else {
        encoder.Record(RecordType::ObjectNull);
    }

    EnumWriter objects(encoder, nrbf::kObjectsClass);
    WriteGrid(encoder, ids, objects, charactersId, board.characters);
    WriteGrid(encoder, ids, objects, worldId, board.world);

    encoder.Record(RecordType::BinaryArray);
    encoder.Int32(cardsId);
    encoder.Byte(static_cast<uint8_t>(BinaryArrayType::Single));
    encoder.Int32(1);
    encoder.Int32(kSaveHandSlots);
    encoder.Byte(static_cast<uint8_t>(BinaryType::Class));
    encoder.ClassTypeInfo(nrbf::kCardClass);
    std::array<int32_t, kSaveHandSlots> handIds{};
    int32_t nullRun = 0;
    for (size_t slot = 0; slot < board.cards.size(); ++slot) {
        if (!board.cards[slot]) {
            ++nullRun;
            continue;
        }
        if (nullRun > 0) WriteNullRun(encoder, nullRun);
        nullRun = 0;
        handIds[slot] = ids.Next();
        encoder.MemberReference(handIds[slot]);
    }
    if (nullRun > 0) WriteNullRun(encoder, nullRun);

    // Card records in the order their references were handed out: action card, then the hand.
    EnumWriter types(encoder, nrbf::kCardTypeClass);
    EnumWriter subjects(encoder, nrbf::kCardSubjectClass);
    int32_t cardMetadataId = 0;
    auto writeCard = [&](int32_t objectId, const SavedCard& card) {
        if (cardMetadataId == 0) {
            encoder.ClassWithMembersAndTypes(objectId, nrbf::kCardClass, nrbf::kCardMembers);
            cardMetadataId = objectId;
            encoder.Int32(card.effectbound);
        } else {
            encoder.RecordWith3(RecordType::ClassWithId, objectId, cardMetadataId, card.effectbound);
        }
        encoder.Int32(card.staminaSub);
        types.Value(ids, card.type);
        subjects.Value(ids, card.subject);
    };
    if (board.actionCard) writeCard(actionCardId, *board.actionCard);
    for (size_t slot = 0; slot < board.cards.size(); ++slot) {
        if (board.cards[slot]) writeCard(handIds[slot], *board.cards[slot]);
    }

    encoder.Record(RecordType::MessageEnd);
    return encoder.Used();
}

}  // namespace zarvik
