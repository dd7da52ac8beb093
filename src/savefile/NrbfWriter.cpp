#include "savefile/NrbfWriter.h"

#include "savefile/NrbfFormat.h"

namespace zarvik {

namespace {

using nrbf::BinaryArrayType;
using nrbf::BinaryType;
using nrbf::MemberLayout;
using nrbf::PrimitiveType;
using nrbf::RecordType;

constexpr int32_t kLibraryId = 2;
constexpr int32_t kRootId = 1;

class Encoder {
  public:
    explicit Encoder(std::vector<uint8_t>& out) : out_(out) {}

    void Byte(uint8_t value) { out_.push_back(value); }
    void Record(RecordType type) { Byte(static_cast<uint8_t>(type)); }

    void Int32(int32_t value) {
        const auto bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<uint8_t>(bits >> shift));
    }

    // Length in 7-bit groups, low group first, high bit set while more follow; then the bytes.
    void String(std::string_view text) {
        auto length = static_cast<uint32_t>(text.size());
        while (length >= 0x80) {
            Byte(static_cast<uint8_t>(length | 0x80));
            length >>= 7;
        }
        Byte(static_cast<uint8_t>(length));
        out_.insert(out_.end(), text.begin(), text.end());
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

    void ClassWithId(int32_t objectId, int32_t metadataId) {
        Record(RecordType::ClassWithId);
        Int32(objectId);
        Int32(metadataId);
    }

    void MemberReference(int32_t id) {
        Record(RecordType::MemberReference);
        Int32(id);
    }

  private:
    std::vector<uint8_t>& out_;
};

// Hands out object ids the way the .NET serializer does: one counter for objects and the
// library, value-type records (the enumeration values) taking the next number negated.
class IdCounter {
  public:
    int32_t Next() { return next_++; }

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
        } else {
            encoder_.ClassWithId(objectId, metadataId_);
        }
        encoder_.Int32(value);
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
    for (const auto& column : layer) {
        for (const Objects kind : column) objects.Value(ids, static_cast<int32_t>(kind));
    }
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
    std::vector<uint8_t> out;
    out.reserve(4096);
    Encoder encoder(out);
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
        } else {
            encoder.ClassWithId(objectId, cardMetadataId);
        }
        encoder.Int32(card.effectbound);
        encoder.Int32(card.staminaSub);
        types.Value(ids, card.type);
        subjects.Value(ids, card.subject);
    };
    if (board.actionCard) writeCard(actionCardId, *board.actionCard);
    for (size_t slot = 0; slot < board.cards.size(); ++slot) {
        if (board.cards[slot]) writeCard(handIds[slot], *board.cards[slot]);
    }

    encoder.Record(RecordType::MessageEnd);
    return out;
}

}  // namespace zarvik
