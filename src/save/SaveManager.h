#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/AtomicFile.h"
#include "platform/Component.h"
#include "platform/LayerMask.h"
#include "platform/PrefStore.h"
#include "savefile/SavedGameboard.h"

namespace zarvik {

class GameObject;

// Writes the game in progress to one file after every turn cycle and rebuilds it when the
// menu's continue is pressed. The preference key "SavedGame" is 1 while a continue is on offer,
// absent (or 0, as older versions left it) when there is nothing to continue.
//
// A save never leaves the player without a readable file: the new one is written beside the
// old one, flushed, and renamed over it in one step, so a save cut short (a kill, a full disk)
// leaves the previous one in place and still on offer; the key is written once, after a run's
// first complete save. The previous good save of the same run is kept as `.bak`. A save that
// does not read when the key claims one falls back to the `.bak`, and failing that is moved
// aside as `.bad` (never deleted), the player is told, and a new game starts. A save that is
// there but cannot be read (no permission) is no damage: it stays on offer as it is, and the new
// game that starts in its place is not saved; nor is any run whose preferences, which say which
// run is on offer, cannot be read.
//
// A run that ended is never continued: its end deletes the key, and where the preference file
// cannot take that (a full disk), its board is renamed `.ended` and its backup removed, neither
// of which needs free space.
class SaveManager : public Component, public Singleton<SaveManager> {
  public:
    static constexpr const char* kFileName = "SavedGameboard.zvk";
    static constexpr const char* kBackupSuffix = ".bak";
    static constexpr const char* kBadSuffix = ".bad";
    static constexpr const char* kEndedSuffix = ".ended";
    static constexpr const char* kSavedGameKey = "SavedGame";
    static constexpr const char* kUnreadableNotice = "Your saved run could not be read: a new game starts";

    SavedGameboard savedGameboard;  // the last record written or read
    LayerMask charactersLayer;      // prisoner, enemies, allies (and lit bombs)
    LayerMask worldLayer;           // walls, monitor, card pickups, oil, traps, fog traps, mines

    void Awake() override;

    // Writes the game now. With no data directory the record is only kept in memory.
    void Save();
    // Reads the save and rebuilds the game from it.
    void Load();
    // Forgets the save: the key goes, the file stays (renamed `.ended` when the key cannot go).
    void ResetSaveManager();
    // The saved record as the file holds it, read without touching anything (the menu shows its
    // level and score); none when there is no readable save.
    std::optional<SavedGameboard> Peek() const;

    // The key offers a continue.
    static bool ContinueClaimed(const PrefStore& prefs);
    // What the menu offers at launch: the key's continue, unless the run ended where its end
    // could not be written (its board renamed `.ended`, no save and no backup left under their
    // names); the key is then deleted after all.
    static bool ContinueOnOffer(PrefStore& prefs, const std::filesystem::path& dataDir);

    // The saved game's bytes as its file holds them, to take elsewhere; nothing when there is no
    // game to continue.
    std::optional<std::vector<uint8_t>> ExportBytes() const;
    // Why a saved game from elsewhere was not taken: its bytes are no saved game, or they are one
    // that this storage could not keep. Either way the run on offer stays on offer.
    struct Refusal {
        bool notASavedGame = true;
        std::string reason;
    };
    // Takes a saved game from elsewhere (a file this game wrote on any machine) as the one to
    // continue, in place of the one on offer; when it cannot, why.
    std::optional<Refusal> Adopt(const std::vector<uint8_t>& bytes);

    // The record of the game as it stands: both layers cell by cell, the prisoner, score, hand.
    SavedGameboard CreateSavedGameboard() const;
    // Level and score, then the board, then the hand, from `savedGameboard`.
    void LoadSavedGameboard();
    static Objects FindTypeOfObject(const GameObject* object);

    // Where the save lives; empty without a data directory.
    std::filesystem::path SavePath() const;

  private:
    struct ReadAttempt {
        std::optional<SavedGameboard> board;
        std::string error;        // why it did not read
        bool outOfReach = false;  // it is there but cannot be read (no permission): not damaged
    };
    static ReadAttempt ReadSave(const std::filesystem::path& path);
    // The previous save becomes the backup if it reads and is of the same run (else any old
    // backup goes), then the new bytes (which read back or not, as `readsBack` says) replace it.
    std::optional<std::string> WriteDurably(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                                            bool readsBack, bool sync, bool sameRun);
    // Sets the key to 1 once the file is in lasting storage (Services::whenStored), unless the
    // run ended meanwhile (Services::runsEnded); `logLine` goes to the log then.
    void ClaimWhenStored(std::string logLine);
    // The key claims a save that cannot be continued: the backup, else a new game.
    void RecoverFromBackup(const std::filesystem::path& path, const std::string& reason);
    // The run on offer is there but cannot be read: the player is told, a new game starts, and
    // this session leaves the save, its backup and the key as they are (it saves nothing).
    void HoldBack(const std::string& readError);
    bool heldBack_ = false;  // this session saves nothing: see HoldBack, and the preferences out of reach

    // The bytes this manager last wrote, whether they read back, and the stamp of the file it
    // wrote them into: while the file is that one, the next save keeps it as the backup without
    // reading it again, and a save of the same bytes writes nothing.
    std::vector<uint8_t> lastWritten_;
    bool lastWrittenReads_ = false;
    std::optional<AtomicFile::Stamp> lastStamp_;
    // No backup is left: this manager removed it, and has kept none since.
    bool backupGone_ = false;
};

}  // namespace zarvik
