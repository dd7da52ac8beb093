#include "save/SaveManager.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

#include "board/BoardManager.h"
#include "cards/CardBoardManager.h"
#include "cards/CardController.h"
#include "core/CardTable.h"
#include "core/CellQuery.h"
#include "core/GameFlow.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "platform/AtomicFile.h"
#include "platform/PrefKeys.h"
#include "platform/RunCues.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "player/PlayerController.h"
#include "save/ObjectKind.h"
#include "savefile/NrbfReader.h"
#include "savefile/NrbfWriter.h"
#include "savefile/SavedGameboard.h"

namespace zarvik {

namespace {
// Whether a saved board is on offer.
const PrefKeys::Owner kPrefKeys{{SaveManager::kSavedGameKey, 0, 0, 1}};
}  // namespace

namespace fs = std::filesystem;

// What a saved hand may hold is what the cards are: a new card subject, or a new card type, is a
// new value the saved board's reader must take (savefile/SavedGameboard.h).
static_assert(static_cast<int32_t>(LastCardSubject()) == kSavedCardSubjectMax,
              "the saved hand's subjects are the cards' (savefile's kSavedCardSubjectMax)");
static_assert(static_cast<int32_t>(CardType::EyeCard) == kSavedCardTypeMax,
              "the saved hand's card types are the cards' (savefile's kSavedCardTypeMax)");

namespace {

std::optional<SavedCard> SavedCardOf(const CardController* card) {
    if (!card) return std::nullopt;
    return SavedCard{card->effectBound, card->staminaNumber, static_cast<int32_t>(card->type),
                     static_cast<int32_t>(card->subject)};
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

std::string_view AsText(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

void SaveManager::Awake() {
    if (!RegisterSingleton(this)) return;
    // Preferences out of reach say which run is on offer: no save of this one may stand in for
    // it, so none is written (the player was told as they were read).
    heldBack_ = Prefs(world()).readError().has_value();
}

fs::path SaveManager::SavePath() const {
    const fs::path& dir = world().services().dataDir;
    if (dir.empty()) return {};
    return dir / kFileName;
}

void SaveManager::Save() {
    const fs::path path = SavePath();
    savedGameboard = CreateSavedGameboard();
    if (path.empty() || heldBack_) return;
    PrefStore& prefs = Prefs(world());
    Services& services = world().services();
    // The file is replaced in one step, so the key need not say anything while it is written: a
    // save cut short leaves the previous one, still on offer. Only the first save of a run
    // finds no continue on offer; the files it finds are a finished run's, and none of them may
    // ever stand in for this one.
    const std::vector<uint8_t> bytes = NrbfWriter::Write(savedGameboard);
    // The run's recording notes which frame leaves these bytes: the next launch's link starts there.
    if (RunCues* runs = services.runs) runs->GameSaving(bytes);
    if (auto error = WriteDurably(path, bytes, SavedGameboardReadsBack(savedGameboard), services.syncToDisk,
                                  ContinueClaimed(prefs))) {
        services.WriteFailed("SaveFailed: " + *error);
        return;
    }
    // Written only when it is news (at a run's first save), and only once the storage has the
    // board: at once on a disk, some frames later in a browser.
    ClaimWhenStored("GameSaved");
}

void SaveManager::ClaimWhenStored(std::string logLine) {
    Services& services = world().services();
    PrefStore& prefs = services.prefs;
    auto claim = [&prefs, &services, epoch = services.runsEnded, logLine = std::move(logLine)] {
        if (services.runsEnded != epoch) return;  // the run ended before the storage had its board
        prefs.SetInt(kSavedGameKey, 1);
        services.log.Log(logLine);
    };
    if (services.whenStored)
        services.whenStored(claim);
    else
        claim();
}

std::optional<std::vector<uint8_t>> SaveManager::ExportBytes() const {
    const fs::path path = SavePath();
    if (path.empty() || !ContinueClaimed(world().services().prefs)) return std::nullopt;
    return AtomicFile::ReadAll(path, nullptr, NrbfReader::kMaxStreamBytes);
}

std::optional<SaveManager::Refusal> SaveManager::Adopt(const std::vector<uint8_t>& bytes) {
    const fs::path path = SavePath();
    if (path.empty()) return Refusal{false, "this game has no data directory to keep it in"};
    if (bytes.size() > NrbfReader::kMaxStreamBytes) return Refusal{true, "the file is too large for a saved game"};
    NrbfReadResult read = NrbfReader::Read(bytes);
    if (!read) return Refusal{true, "not a saved game: " + read.error};
    // Another run: the current one's backup may never stand in for it.
    Services& services = world().services();
    if (auto error = WriteDurably(path, bytes, true, services.syncToDisk, false)) {
        services.WriteFailed("ImportFailed: " + *error);
        return Refusal{false, *error};
    }
    // The run on offer until now is over: a claim of its still on its way must not come after.
    ++services.runsEnded;
    savedGameboard = std::move(*read.board);
    ClaimWhenStored("GameImported");
    return std::nullopt;
}

bool SaveManager::ContinueClaimed(const PrefStore& prefs) {
    return prefs.HasKey(kSavedGameKey) && prefs.GetInt(kSavedGameKey) == 1;
}

bool SaveManager::ContinueOnOffer(PrefStore& prefs, const fs::path& dataDir) {
    if (!ContinueClaimed(prefs)) return false;
    if (dataDir.empty()) return true;
    const fs::path path = dataDir / kFileName;
    if (Exists(path) || Exists(AtomicFile::WithSuffix(path, kBackupSuffix)) ||
        !Exists(AtomicFile::WithSuffix(path, kEndedSuffix)))
        return true;
    // The run ended where its end could not be written: its board was put aside for that.
    prefs.DeleteKey(kSavedGameKey);
    return false;
}

std::optional<std::string> SaveManager::WriteDurably(const fs::path& path, const std::vector<uint8_t>& bytes,
                                                     bool readsBack, bool sync, bool sameRun) {
    const fs::path backup = AtomicFile::WithSuffix(path, kBackupSuffix);
    const std::optional<AtomicFile::Stamp> found = AtomicFile::StampOf(path);
    // The file as this manager left it: its bytes need no reading to be known.
    const bool ours = found && lastStamp_ && *found == *lastStamp_;
    if (ours && sameRun && bytes == lastWritten_) return std::nullopt;  // nothing new to write
    std::optional<std::vector<uint8_t>> previous;
    bool keepPrevious = false;
    if (!sameRun) {
        // A finished run's backup would be continued should this run's first save go bad.
        if (!backupGone_ && ::unlink(backup.c_str()) != 0 && errno != ENOENT)
            return "cannot remove the finished run's " + backup.filename().string() + ": " + std::strerror(errno);
        backupGone_ = true;
    } else if (ours) {
        keepPrevious = lastWrittenReads_;
    } else if (found) {
        // Only a previous save that reads may replace the backup: a damaged one must not push
        // out the last good copy.
        previous = AtomicFile::ReadAll(path, nullptr, NrbfReader::kMaxStreamBytes);
        keepPrevious = previous && NrbfReader::Read(*previous);
    }
    AtomicFile::KeepPrevious keep{backup, previous ? AsText(*previous) : AsText(lastWritten_), std::nullopt};
    AtomicFile::Stamp stamp;
    if (auto error = AtomicFile::Write(path, AsText(bytes), sync, &stamp, keepPrevious ? &keep : nullptr)) {
        lastStamp_.reset();
        return error;
    }
    lastWritten_ = bytes;
    lastWrittenReads_ = readsBack;
    lastStamp_ = stamp;
    if (keepPrevious) backupGone_ = false;
    // The new save is in place; the backup stays as it was.
    if (keep.error) return "the save is written, but the previous one cannot be kept: " + *keep.error;
    return std::nullopt;
}

SaveManager::ReadAttempt SaveManager::ReadSave(const fs::path& path) {
    ReadAttempt attempt;
    const std::string name = path.filename().string();
    if (!Exists(path)) {
        attempt.error = name + " is missing";
        return attempt;
    }
    std::string error;
    AtomicFile::ReadFailure failure{};
    auto bytes = AtomicFile::ReadAll(path, &error, NrbfReader::kMaxStreamBytes, AtomicFile::Source::dataFile, &failure);
    if (!bytes) {
        attempt.error = error;
        attempt.outOfReach = failure == AtomicFile::ReadFailure::outOfReach;
        return attempt;
    }
    NrbfReadResult read = NrbfReader::Read(*bytes);
    if (!read) {
        attempt.error = name + " is not a saved board: " + read.error;
        return attempt;
    }
    attempt.board = std::move(read.board);
    return attempt;
}

void SaveManager::Load() {
    const fs::path path = SavePath();
    PrefStore& prefs = Prefs(world());
    const bool claimed = ContinueClaimed(prefs);
    if (!Exists(path)) {
        if (claimed) RecoverFromBackup(path, std::string(kFileName) + " is missing");
        return;
    }
    ReadAttempt attempt = ReadSave(path);
    if (attempt.outOfReach && claimed) {
        HoldBack(attempt.error);
        return;
    }
    if (!attempt.board) {
        if (claimed) {
            RecoverFromBackup(path, attempt.error);
        } else {
            DebugLogLine(world(), "SaveUnreadable: " + attempt.error);
        }
        return;
    }
    savedGameboard = *attempt.board;
    LoadSavedGameboard();
}

void SaveManager::RecoverFromBackup(const fs::path& path, const std::string& reason) {
    std::string line = "SaveUnreadable: " + reason;
    // The damaged file is the player's: it is kept aside, never overwritten by the next save.
    if (Exists(path)) {
        if (auto aside = AtomicFile::MoveAside(path, kBadSuffix))
            line += "; kept as " + aside->filename().string();
        else
            line += "; could not move it aside";
    }
    ReadAttempt backup = path.empty() ? ReadAttempt{std::nullopt, "no data directory"}
                                      : ReadSave(AtomicFile::WithSuffix(path, kBackupSuffix));
    if (backup.outOfReach) {
        DebugLogLine(world(), line);
        HoldBack(backup.error);
        return;
    }
    if (backup.board) {
        DebugLogLine(world(), line + "; continuing from " + std::string(kFileName) + kBackupSuffix);
        savedGameboard = *backup.board;
        LoadSavedGameboard();
        return;
    }
    // Nothing to continue: a new game rather than an empty board with no game running. No save
    // is claimed from here until the new game's first: a player who quits before it is offered
    // no continue over nothing. A backup that did not read either is kept aside as well, for that
    // first save removes whatever backup it finds.
    const fs::path backupPath = AtomicFile::WithSuffix(path, kBackupSuffix);
    if (!path.empty() && Exists(backupPath)) {
        if (auto aside = AtomicFile::MoveAside(backupPath, kBadSuffix))
            line += "; backup kept as " + aside->filename().string();
    }
    DebugLogLine(world(), line + "; backup: " + backup.error + "; starting a new game");
    Prefs(world()).DeleteKey(kSavedGameKey);
    world().services().Notify(kUnreadableNotice);
    if (GameFlow* gm = Flow(world())) gm->StartGame();
}

void SaveManager::HoldBack(const std::string& readError) {
    heldBack_ = true;
    DebugLogLine(world(), "SaveHeldBack: " + readError);
    world().services().OutOfReach(readError, "It stays on offer; a new game starts, unsaved");
    if (GameFlow* gm = Flow(world())) gm->StartGame();
}

std::optional<SavedGameboard> SaveManager::Peek() const {
    const fs::path path = SavePath();
    if (path.empty()) return std::nullopt;
    return ReadSave(path).board;
}

void SaveManager::ResetSaveManager() {
    ++world().services().runsEnded;  // a claim of the run's last save still on its way is dropped
    if (heldBack_) return;           // the run on offer is the one that could not be read: still on offer
    if (Prefs(world()).DeleteKey(kSavedGameKey)) return;
    // The preference file still offers this run's continue and cannot be changed (a full disk):
    // the run is over all the same. Its board leaves the continue's name, which a rename does
    // without free space, and its backup goes.
    const fs::path path = SavePath();
    if (path.empty()) return;
    const fs::path ended = AtomicFile::WithSuffix(path, kEndedSuffix);
    std::string line = "SaveEnded: the preference file keeps the continue";
    // The backup first: once the board has left its name, nothing of the ended run is left to
    // continue.
    const fs::path backup = AtomicFile::WithSuffix(path, kBackupSuffix);
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT)
        line += "; cannot remove " + backup.filename().string() + ": " + std::strerror(errno);
    if (Exists(path)) {
        if (::rename(path.c_str(), ended.c_str()) == 0)
            line += "; " + std::string(kFileName) + " kept as " + ended.filename().string();
        else
            line += "; cannot move " + std::string(kFileName) + " aside: " + std::strerror(errno);
    }
    lastStamp_.reset();
    DebugLogLine(world(), line);
}

SavedGameboard SaveManager::CreateSavedGameboard() const {
    SavedGameboard record;
    // Within what the reader takes, which no real game leaves: a save is never one its own
    // reader would refuse.
    if (const GameFlow* gm = Flow(world())) record.level = kSavedLevels.Clamp(gm->level);
    record.stamina = kSavedStamina.Clamp(State(world()).prisoner.stamina);
    record.lifes = kSavedLifes.Clamp(State(world()).prisoner.lifes);
    record.shield = State(world()).prisoner.shieldOn;
    if (const ScoreKeeper* score = Score(world())) record.points = kSavedPoints.Clamp(score->score);
    for (int x = 0; x < kSaveGrid; ++x) {
        for (int y = 0; y < kSaveGrid; ++y) {
            const Cell cell{x, y};
            record.characters[x][y] = FindTypeOfObject(CellQuery(world(), cell, charactersLayer));
            record.world[x][y] = FindTypeOfObject(CellQuery(world(), cell, worldLayer));
        }
    }
    if (const CardBoardManager* hand = CardBoardManager::In(world())) {
        record.actionCard = SavedCardOf(hand->ACTIONCARD.get());
        for (size_t slot = 0;
             slot < static_cast<size_t>(kSaveHandSlots) && slot < hand->cards.size(); ++slot)
            record.cards[slot] = SavedCardOf(hand->cards[slot].get());
    }
    return record;
}

void SaveManager::LoadSavedGameboard() {
    if (GameFlow* gm = Flow(world())) gm->level = savedGameboard.level;
    if (ScoreKeeper* score = Score(world())) score->score = savedGameboard.points;
    if (BoardManager* board = BoardManager::In(world())) board->LoadBoardAndStart(savedGameboard);
    if (CardBoardManager* hand = CardBoardManager::In(world())) hand->LoadCards(savedGameboard);
}

Objects SaveManager::FindTypeOfObject(const GameObject* object) {
    return object ? KindOf(*object) : Objects::empty;
}

}  // namespace zarvik
