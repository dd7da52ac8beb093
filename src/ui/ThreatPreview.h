#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CardKinds.h"
#include "core/Cell.h"
#include "core/Singleton.h"
#include "enemies/TurnCharacter.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "ui/GameSettings.h"
#include "ui/ThreatForecast.h"

namespace zarvik {

// While the player aims, shows the cells each enemy and ally would attack or walk to on its
// next turn if the aimed action went ahead. The characters' own decision code answers, run on
// a copy of the board kept apart from the game's world (ThreatForecast: its own random stream,
// so the game's draws never move, and its own copy of the prisoner's state) with the action's
// outcome applied: the prisoner on the aimed cell for a walk (and the supplies that walk, the
// hide card's cloak on), the struck character gone for a knife or a gun, stunned for the baton,
// turned for the syringe. Bombs, mines and the shovel change nothing before the enemies move,
// and a walk is taken to end on its aimed cell (an oil slide or a trap on the way is not
// foreseen). Where a decision draws at random, every way the draw can go is shown, marked as
// only possible.
//
// The characters take their turns in the game's order (enemies, then allies), each seeing the
// board as the ones before it left it: a walk known for sure is made on the copy; a walk that
// depends on a draw is tried at each of its cells in turn for the characters after it.
//
// Between aims, on the prisoner's turn, the same forecast for the board as it stands (the prisoner
// where he is) shows its certain marks: what the enemies' next turns will do whatever the draws,
// if nothing changes first. A keys player and a touch player both see it without doing anything
// (no key to hold, no button to find on a small screen); only the certain marks, so the board
// stays readable.
//
// Switched by the preferences "ThreatPreview" (default on) and, between aims, "DangerMarks" (default
// on; both read through GameSettings). Markers are children of this object: sprites "threat_attack"
// and "threat_move" on the "Effects" layer, half transparent where only possible.
class ThreatPreview : public Component, public Singleton<ThreatPreview> {
public:
    static constexpr const char* kPrefKey = GameSettings::kThreatPreviewKey;
    // The marks between aims come once the board has stood still this long on his turn: a quick
    // gesture (or a bot's) is not held up by a forecast it would never see.
    static constexpr double kStandingDelay = 0.2;

    using CharacterThreat = ThreatForecast::CharacterThreat;
    // A marked cell.
    struct Mark {
        Cell cell;
        bool attack = false;    // an attack (or a hazard's target); else a walk's end
        bool possible = false;  // only some ways of the draws lead here
        friend bool operator==(const Mark&, const Mark&) = default;
    };

    // The forecast for `action` aimed at `target` on the current board (nothing without a
    // prisoner), made on the preview's own copy of the board where the current world has a
    // preview. Leaves the game's world and its random stream as they were.
    static std::vector<CharacterThreat> Forecast(CardSubject action, Cell target);
    // The cells to mark, certain before possible, attacks before walks.
    static std::vector<Mark> MarksOf(const std::vector<CharacterThreat>& threats);

    void Awake() override;
    void Update() override;
    // Reads the aim once every component has taken this frame's step (a delayed call due at once).
    void Refresh();

    bool enabled() const;                  // the preference
    bool standingEnabled() const;          // and the marks between aims
    bool shown() const { return shown_; }  // a preview is on the board now
    const std::optional<Cell>& aimedCell() const { return aimed_; }
    const std::vector<CharacterThreat>& threats() const { return threats_; }
    const std::vector<Mark>& marks() const { return marks_; }  // while aiming
    // Between aims: the certain marks of the enemies' next turns on the board as it stands.
    const std::vector<Mark>& standingMarks() const { return standing_; }
    int64_t recomputes() const { return recomputes_; }

private:
    // The aimed action and cell while the player aims at a cell other than his own.
    bool ReadAim(CardSubject& action, Cell& target) const;
    void Show(CardSubject action, Cell target);
    void Hide();
    // The marks between aims: shown on his turn (his cell in `here`), made again when the board
    // changed; true when they are not as they should be.
    bool StandingWanted(Cell& here) const;
    bool StandingStale() const;
    void RefreshStanding();
    // Whether the marks between aims are worth a look this frame: on his turn, unpaused, with no
    // action running, when his turn came or the board moved since the last look, or while the
    // board is to stand still a while longer (the settings change only with the game paused);
    // otherwise only to take shown marks away.
    bool StandingDue();
    void PlaceMarkers();

    // Everything on the board a forecast reads moves one of these: a collider coming, going or
    // moving, a character's turn (the only time a character changes its own state), the cloak.
    struct BoardState {
        uint64_t colliders = 0;
        uint64_t cycle = 0;
        int32_t turn = 0;
        int32_t invisible = 0;
        friend bool operator==(const BoardState&, const BoardState&) = default;
    };
    BoardState BoardNow() const;
    // The forecast of the board as it stands for an aim, remembered while the board stays so.
    const std::vector<CharacterThreat>& ForecastOnBoard(CardSubject action, Cell target, Cell from);
    // The forecasts made on the board as it stands, by aim: aiming again where the finger was
    // before costs nothing.
    struct Remembered {
        CardSubject action;
        Cell target;
        Cell from;
        std::vector<CharacterThreat> threats;
    };
    static constexpr size_t kRemembered = 32;
    std::optional<BoardState> rememberedOn_;
    std::vector<Remembered> remembered_;

    bool shown_ = false;
    std::optional<Cell> aimed_;
    CardSubject aimedAction_ = CardSubject::nothing;
    Cell aimedFrom_{};
    std::vector<CharacterThreat> threats_;
    std::vector<Mark> marks_;
    std::vector<Mark> standing_;
    bool standingShown_ = false;
    BoardState standingOn_;
    Cell standingFrom_{};
    std::optional<BoardState> stillOn_;  // the board as it has stood since stillSince_
    double stillSince_ = 0;
    bool waitingStill_ = false;  // the marks wait for the board to stand still longer
    struct Moment {
        BoardState board;
        ObjectHandle active;
        friend bool operator==(const Moment&, const Moment&) = default;
    };
    std::optional<Moment> lookedAt_;
    std::vector<ObjectRef> markers_;
    int64_t recomputes_ = 0;
    std::unique_ptr<ThreatForecast> forecast_;  // made at the first forecast
    mutable CachedSwitch switch_{GameSettings::Switch::ThreatPreview};
    mutable CachedSwitch standingSwitch_{GameSettings::Switch::DangerMarks};
};

}  // namespace zarvik
