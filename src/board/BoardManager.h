#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/BoardGrid.h"
#include "core/BoardKinds.h"
#include "core/Cell.h"
#include "core/Singleton.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/LayerMask.h"
#include "platform/Template.h"

namespace zarvik {

struct SavedGameboard;

// Builds the level on the grid: walls in the border band, card pickups and oil anywhere,
// enemies in the band, the exit monitor and the prisoner in the inner field; rebuilds the next
// level on the same board; drops single cards during play; builds the tutorial board and
// clears the board at game over; rebuilds a saved board.
class BoardManager : public Component, public Singleton<BoardManager> {
public:
    int32_t MAXGRID = 10;
    int32_t MAXWALLS = 0;
    int32_t MAXOIL = 0;
    BoardGrid board;
    // Templates, set by the scene: one per kind of the kinds table, and the card's appearance.
    KindTemplates templates;
    Template cardAppearanceTemplate;
    LayerMask wallMask, cardMask, oilMask;
    ObjectRef boardContainer;
    ObjectRef tvWallExit;
    ObjectRef player;
    ObjectRef tutorialGameobj;  // the tutorial overlay, switched on by the tutorial board

    void Awake() override;

    void BuildBoardAndStart();
    void InstantiateNewLevel();
    void SpawnSupplieCard();
    void SpawnWeaponCard();
    void BuildTutorial();
    void SpawnBatEnemyForTutorial();
    void GameOverBoard();
    void LoadBoardAndStart(const SavedGameboard& saved);

    // The two regions of the grid.
    bool InBorderBand(Cell c) const;
    bool InInnerField(Cell c) const;

    // Creates a template at a cell, records it in `board` and parents it to the container
    // (what every generated or restored board object goes through).
    GameObject& PlaceAt(const Template& t, Cell c, bool record = true, bool parent = true);
    // The template of a kind, as the kinds table names it (an empty one for `empty`).
    const Template& TemplateOf(Objects kind) const;

private:
    void GenerateWallsAndHoles();
    void GenerateEnemies();
    void InstantiateTvWallExit();
    void InstantiatePlayer();
    void PlaceTvWall();
    void PlacePlayer();
    // False when the region has no free cell; a cell where something of `standing` is (a
    // character that moved off the cell the grid recorded) is not free either.
    bool PlaceInRegion(const Template& t, bool band, LayerMask standing = {});
    std::vector<Cell> TvWallCandidates() const;
    std::vector<Cell> PlayerCandidates() const;
    void SpawnCard(bool supplies);

    void BuildLevel();
    // `count` objects of a template in the region (see PlaceInRegion); what does not fit, or a
    // missing template, is noted as unplaced under `what`.
    void PlaceMany(const Template& t, int32_t count, bool band, const char* what, LayerMask standing = {});
    Cell ChooseOrFallback(std::vector<Cell> candidates, const char* what);
    std::vector<Cell> CellsWithoutWall() const;
    void DestroyContainerChildren();
    void ReportUnplaced();
    // What a full region left out: gathered while one board is built, logged as one line.
    std::vector<std::string> unplaced_;
};

}  // namespace zarvik
