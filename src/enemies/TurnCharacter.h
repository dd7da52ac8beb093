#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/Cell.h"
#include "core/TurnTaker.h"
#include "enemies/EnemyLocker.h"
#include "platform/Animator.h"
#include "platform/ComponentRef.h"
#include "platform/Followers.h"
#include "platform/LayerMask.h"

namespace zarvik {

class PrisonerBody;
class Random;
struct BoardKind;
struct KindSetup;

// One way a character's next turn can go, as the threat preview reads it.
struct TurnOutcome {
    std::vector<Cell> hits;      // the cells its attack acts on; empty when it does not attack
    std::optional<Cell> walkTo;  // the cell its walk ends on; none when it stays where it stands
};

// What every enemy and ally does the same way: given the turn by the game controller, it spends
// the turn standing still while stunned, otherwise decides once and then carries its action on
// frame by frame (an attack, or a walk of at most one cell) until its step says the turn is over.
// Out of its turn it rests. Each kind says how it decides, what its attack does and toward whom
// it faces.
class TurnCharacter : public TurnTaker {
public:
    float enemySpeed = 4.0f;   // cells per second
    Vec3 nextPos{};            // where the current walk ends; z stays 0
    bool STARTACTION = false;  // the turn is under way
    ComponentRef<EnemyLocker> enemyLocker;
    ComponentRef<Animator> animator;

    void Awake() override;
    void Start() override;

    // What every enemy and ally's template carries: its kind's tag and picture, its layer, body,
    // stun counter with its stars, and the animation with its "Attack" trigger.
    static void MakeBody(GameObject& o, const BoardKind& kind);
    // What its template sets on it from its kind's row and the scene (each kind adds its own).
    void SetUp(const BoardKind& kind, const KindSetup& setup);

    // What the knife, the gun kinds, the bomber and the doctor watch at each decision: the
    // prisoner and their four neighbour cells, clamped into the board (at an edge a neighbour
    // is the own cell, which it stands on, so it is never free).
    struct ClampedWatch {
        ObjectRef player;
        Cell playerPos{};
        Cell leftDir{}, rightDir{}, upDir{}, downDir{};  // clamped into the board
        bool attackPlayer = false;
        LayerMask enemyLayer, wallLayer, alliedLayer;

        std::array<Cell, 4> Neighbours() const { return {leftDir, upDir, rightDir, downDir}; }
        LayerMask Blockers() const { return enemyLayer | wallLayer | alliedLayer; }
        // Enemies, walls and allies block it.
        void WatchTheBoard();
    };

    // The line of fire of the gun and the bomber, and the markers that light it: one marker
    // per cell a line of fire can reach around the character, walking with it.
    struct LineOfFireCursors {
        std::vector<Cell> attackDirection;  // the line of fire of this turn, nearest cell first
        std::vector<ObjectRef> cursors;

        void ShowCursors();
        void HideCursors();

      protected:
        // At waking: no line yet, and where the markers sit around `origin`.
        void TakeCursorPlaces(Vec3 origin);
        void KeepCursorsAround(Vec3 origin);
        // The line toward `target` (see LineOfFire) becomes attackDirection; true when nothing
        // of `blockers` stands on it in `self`'s world, the target's own cell included.
        bool AimAt(const TurnCharacter& self, Cell own, Cell target, int32_t reach, LayerMask blockers);

    private:
        Followers cursorPlaces_;
    };

    // A stunned character spends its next turn counting down.
    bool Stunned() const;
    // For the threat preview, on a copy of the board: runs the decision of the next turn once
    // for every outcome of the draw it makes (once when it draws nothing) and tells what each
    // outcome would do, without acting and without handing any turn on. A stunned character
    // has one outcome: it stays.
    std::vector<TurnOutcome> Preview();
    // How far its decision looks: it reads only cells of its own row and column at most this
    // many cells away (and where the prisoner is).
    virtual int32_t LookRange() const { return 1; }

  protected:
      // The turn gate: a stunned character counts down, any other decides.
      void BeginTurn() override;
      // The action's frame (the first frame of a turn both decides and takes the first step),
      // then the facing.
      TurnStep StepTurn() override;

      virtual void Decide() = 0;  // the kind's decision step, at the first frame of its turn
      virtual void Act() = 0;     // one frame of the action: the attack or the walk step
      virtual void Face() = 0;    // after each frame of its turn, and as it starts
      // What it keeps around it (the gun's and the bomber's markers), after the facing.
      virtual void KeepAround() {}
      virtual void OnWalkEnded() {}
      // Whether the decided turn is an attack (or a release), the cells it acts on, and the cell
      // the walk never ends on (where the prisoner, or the ally's target, was seen).
      virtual bool WillAttack() const = 0;
      virtual std::vector<Cell> AttackCells() const = 0;
      virtual Cell WalkGuard() const = 0;

      // The walk step: ends the turn at once when the walk would end on WalkGuard() (where the
      // prisoner, or the ally's target, was seen), walks toward nextPos, or ends the turn there.
      void WalkStep();
      // Where the decided walk ends; none when it ends where it stands.
      std::optional<Cell> WalkTarget(Cell guard) const;
      // Clears STARTACTION: this frame's step says the turn is over.
      void TurnEnds();
      // nextPos becomes one of the cells, drawn uniformly; with none the turn ends standing still.
      void PickRandom(const std::vector<Cell>& cells);
      // The pursuit of the knife, the gun kinds and the doctor: the first free one of the four
      // neighbours (left, up, right, down) in an order drawn at random that prefers the steps
      // toward `target`; with none free the turn ends standing still.
      void Pursue(Cell own, Cell target, const std::array<Cell, 4>& neighbours, LayerMask blockers);

      // The opening of a watching decision: no attack yet, where the prisoner stands, the turn
      // starting where it stands, the neighbours clamped. Returns the own cell.
      Cell OpenWatch(ClampedWatch& w);
      // The knife's decision, which the doctor shares: with the prisoner on one of the clamped
      // neighbours it attacks, otherwise it pursues him.
      void StrikeOrPursue(ClampedWatch& w);
      // The hazard layers' choice: nextPos becomes one of the free neighbour cells on the board,
      // drawn uniformly (the prisoner's cell is not excluded); with none the turn ends standing.
      void PickFreeNeighbour(std::vector<Cell>& emptyPositions, LayerMask blockers);
      // The cell a hazard goes to: the chosen one; none when the layer stays where it stands.
      std::vector<Cell> HazardCells() const;

      void FaceColumn(int32_t column);
      void SetAttackTrigger();
      // An attack marker made on the character's template, hidden until an attack shows it.
      static ObjectRef Marker(GameObject& owner, Vec3 at, const char* sprite);
      // One marker on each cell a line of fire can reach: the four directions up to `reach`.
      static std::vector<ObjectRef> MarkerSet(GameObject& owner, int reach);
      // Moves a marker to a cell, shows it.
      static void ShowMarkerAt(const ObjectRef& marker, Cell c);
      static void HideMarker(const ObjectRef& marker);

      // The gun's and the bomber's line of fire into `line`: the cells from the neighbour toward
      // `target` up to and including it, when it is in the same row or column at most `reach`
      // cells away (else none).
      static void LineOfFire(Cell own, Cell target, int32_t reach, std::vector<Cell>& line);
      static void LightMarkersOn(const std::vector<ObjectRef>& markers, const std::vector<Cell>& cells);
      static void DarkenMarkers(const std::vector<ObjectRef>& markers);

      // What a decision reads, all of it in the character's own world: the live board, or the
      // threat preview's copy of it.
      Cell OwnCell() const;
      int32_t MaxGrid() const;
      bool OnBoard(Cell c) const { return OnBoard(c, MaxGrid()); }
      Cell ClampToBoard(Cell c) const { return ClampToBoard(c, MaxGrid()); }
      // The same on a board of `size` cells a side, for a decision that asks of several cells.
      static bool OnBoard(Cell c, int32_t size) { return c.x >= 0 && c.y >= 0 && c.x < size && c.y < size; }
      static Cell ClampToBoard(Cell c, int32_t size);
      // What of `mask` stands on the cell (a cell query), and whether nothing of `blockers` does.
      GameObject* At(Cell c, LayerMask mask) const;
      bool Free(Cell c, LayerMask blockers) const;
      // The prisoner's object and cell; with no prisoner on the board both keep their last value.
      void ReadPlayerCell(ObjectRef& player, Cell& playerPos) const;
      bool PrisonerInvisible() const;
      // The world's draws (the game's seeded stream; the preview's copy has a stream of its own).
      Random& Draws() const;
      static PrisonerBody* Prisoner(const ObjectRef& player);

  private:
      TurnOutcome PreviewOnce();
      // A decision's draw of lo..hi, after it named the values that stand for each of its outcomes
      // in drawChoices_: from the game's stream in play; in a preview, the choice it plays.
      int Draw(int lo, int hi);
      // The values that stand for each outcome of the last draw of a decision (the preview
      // replays the decision with each of them).
      std::vector<int> drawChoices_;
      std::vector<int> previewChoices_;  // Preview's copy of them, kept for its capacity
      // While a preview plays the decision: the choice its draw takes (kFirstChoice: the first).
      static constexpr int kFirstChoice = -1;
      std::optional<int> previewDraw_;
};

}  // namespace zarvik
