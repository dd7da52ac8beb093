#include "player/PlayerController.h"

#include <algorithm>
#include <cstdlib>

#include "board/BoardManager.h"
#include "board/TeleTvSuppliesAndDoor.h"
#include "cards/CardBoardManager.h"
#include "cards/CardController.h"
#include "core/BoardConstants.h"
#include "core/CellQuery.h"
#include "core/Globals.h"
#include "core/Tags.h"
#include "enemies/EnemyLocker.h"
#include "flow/GameManager.h"
#include "flow/ScoreManager.h"
#include "player/BombScript.h"
#include "player/MineScript.h"
#include "ui/AudioManager.h"
#include "ui/LeaderBoardManager.h"

namespace zarvik {

namespace {
// The reach scans and the jump take 9 as the board's last index.
constexpr int kLastIndex = kBoardSize - 1;

AudioManager* Audio() { return AudioManager::instance(); }

void AddScore(int32_t points) {
    if (ScoreManager* s = ScoreManager::instance()) s->AddScore(points);
}

int32_t ClampInt(int32_t v, int32_t lo, int32_t hi) { return std::min(std::max(v, lo), hi); }

int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }

// Supply walks stop one cell before a character; everything else may target the character.
bool StopsBeforeCharacters(CardSubject a) {
    switch (a) {
        case CardSubject::cam:
        case CardSubject::heart:
        case CardSubject::potion:
        case CardSubject::shield:
        case CardSubject::walk:
            return true;
        default:
            return false;
    }
}

bool IsWeaponCard(const CardController* card) { return card && card->type == CardType::WeaponCard; }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Game-wide state

void PlayerController::ResetStatics() {
    lifes = 3;
    stamina = 100;
    shieldOn = false;
    invisible = 0;
    ACTION = CardSubject::walk;
    STARTACTION = false;
    playerStartPos = {};
    actionPosition = {};
    direction = {};
    aiming = false;
    shoot = false;
    singleActionMade = false;
    lastHitBy.clear();
    cardsSpent = 0;
    cardScript.Reset();
}

void PlayerController::EndAction() {
    if (CardController* card = cardScript.get()) {
        stamina -= card->staminaNumber;
        card->DisableAndDestroy();
        cardsSpent += 1;
        ACTION = CardSubject::walk;
    }
    direction = {};
    actionPosition = playerStartPos;
    STARTACTION = false;
    singleActionMade = false;
    if (GameManager* gm = GameManager::instance()) gm->EndTurn();
    if (AudioManager* a = Audio()) a->StopWalkAudio();
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void PlayerController::Awake() {
    // A new prisoner starts fresh; a restored game overwrites these from the saved board.
    lifes = 3;
    stamina = 100;
    shieldOn = false;
    followers_.Clear();
    CollectFollowers(gameObject());
}

void PlayerController::OnEnable() {
    CreateEffect(shovelExplosion, gameObject().position());
    playerStartPos = PlayerCell();
    direction = {};
    actionPosition = playerStartPos;
    STARTACTION = false;
    if (GameObject* cam = world().FindByName("MainCamera"))
        if (auto* a = cam->GetComponent<Animator>()) a->SetTrigger("Tilt");
    if (GameManager* gm = GameManager::instance()) gm->PrepareTurnManager();
}

void PlayerController::Start() {
    if (BoardManager* bm = BoardManager::instance()) gridLength = bm->MAXGRID;
}

void PlayerController::Update() {
    KeepChildrenWithPlayer();

    if (GameObject* cloak = invisibleTovel.get()) cloak->SetActive(invisible > 0);

    if (ParticleEffect* stars = starsParticles.get()) {
        if (LOCKED) {
            if (!stars->IsPlaying()) stars->Play();
        } else {
            stars->Stop();
        }
    }

    GameManager* gm = GameManager::instance();
    if (gm && gm->ACTIVECHARACTER.get() == &gameObject() && lifes > 0 && stamina > 0 && !gm->GAMEPAUSED &&
        !STARTACTION) {
        ACTION = CheckActionCard();
        CheckInput();
    }

    if (STARTACTION && lifes > 0 && stamina > 0) RunActionStep();
}

void PlayerController::RunActionStep() {
    switch (ACTION) {
        case CardSubject::knife: StabEnemy(); break;
        case CardSubject::baton: UseBaton(); break;
        case CardSubject::gun:
        case CardSubject::shotgun:
        case CardSubject::rifle: ShootEnemy(); break;
        case CardSubject::mine: LaunchBombOrMine(mineTemplate); break;
        case CardSubject::bomb: LaunchBombOrMine(bombTemplate); break;
        case CardSubject::cam: MakeInvisible(); break;
        case CardSubject::heart: AddLifes(); break;
        case CardSubject::potion: AddStamina(); break;
        case CardSubject::shield: AddShield(); break;
        case CardSubject::syringe: UseSyringe(); break;
        case CardSubject::shovel: UseShovel(); break;
        case CardSubject::walk: WalkAction(); break;
        case CardSubject::shoes:    // the jump runs inside the aiming step
        case CardSubject::nothing:  // never started
            break;
    }
}

// His markers, body and cloaks are children, and children do not move with their parent: they
// keep the place they were given around him, lined up at the start of every frame, before the
// aim reads the markers' cells.
void PlayerController::KeepChildrenWithPlayer() { followers_.LineUp(gameObject().position()); }

void PlayerController::CollectFollowers(const GameObject& o) {
    for (ObjectHandle h : o.transform.children) {
        GameObject* child = world().Get(h);
        if (!child) continue;
        followers_.Add(*child, child->position() - gameObject().position());
        CollectFollowers(*child);
    }
}

// ---------------------------------------------------------------------------------------------
// Hits and the end of the game

void PlayerController::ReceiveAttackFromEnemy(const std::string& by) {
    lastHitBy = by;
    DebugLogLine("ReceivedAttack");
    if (shieldOn) {
        shieldOn = false;
        return;
    }
    if (ParticleEffect* hit = hitParticles.get()) hit->Play();
    lifes -= 1;
    if (AudioManager* a = Audio()) a->DamageAudio();
}

void PlayerController::Die() {
    if (Animator* a = animator.get()) a->SetTrigger("Die");
    if (AudioManager* a = Audio()) a->DamageAudio();
}

void PlayerController::Surrend() {
    if (Animator* a = animator.get()) a->SetTrigger("Surrend");
}

// ---------------------------------------------------------------------------------------------
// Aiming

CardSubject PlayerController::CheckActionCard() {
    CardBoardManager* hand = CardBoardManager::instance();
    CardController* card = hand ? hand->ACTIONCARD.get() : nullptr;
    cardScript.Set(card);
    return card ? card->subject : CardSubject::walk;
}

void PlayerController::CheckInput() {
    if (ACTION == CardSubject::shoes) {
        if (CardController* card = cardScript.get()) JumpAction(card->effectBound);
        return;
    }
    const Input& input = world().input;
    if (input.touchCount == 0 || STARTACTION) return;
    LOCKED = false;
    touch = input.GetTouch(0);
    switch (touch.phase) {
        case TouchPhase::Began:
            direction = {};
            touchStartPos = world().camera.ScreenToWorldPoint(touch.position).xy();
            gridHitted = world().OverlapPoint(touchStartPos, gridLayer) != nullptr;
            break;
        case TouchPhase::Moved:
            if (gridHitted) {
                CardController* card = cardScript.get();
                int cardDistance = ACTION == CardSubject::walk ? gridLength : (card ? card->effectBound : 0);
                RenderDirection(cardDistance);
            }
            break;
        case TouchPhase::Ended:
            ResetInput();
            CreatePositionsPathAndAction();
            break;
        case TouchPhase::Stationary:
        case TouchPhase::Cancelled:
            break;
    }
}

void PlayerController::RenderDirection(int cardDistance) {
    CheckWallAndEnemiesBound(cardDistance);
    Vec2 now = world().camera.ScreenToWorldPoint(touch.position).xy();
    float dx = now.x - touchStartPos.x;
    float dy = now.y - touchStartPos.y;

    // Chosen once per gesture; a tie aims vertically.
    if (direction == Cell{}) {
        if (std::abs(dx) > std::abs(dy)) {
            if (dx > 0) direction = kRight;
            else if (dx < 0) direction = kLeft;
        } else {
            if (dy > 0) direction = kUp;
            else if (dy < 0) direction = kDown;
        }
    }

    actionPosition = {RoundToCell(static_cast<float>(playerStartPos.x) + dx * multiplyTouchFactor),
                      RoundToCell(static_cast<float>(playerStartPos.y) + dy * multiplyTouchFactor)};

    bool horizontal = direction == kRight || direction == kLeft;
    bool vertical = direction == kUp || direction == kDown;
    if (horizontal || vertical) {
        Cell lo = horizontal ? horMin : vertMin;
        Cell hi = horizontal ? horMax : vertMax;
        actionPosition.x = ClampInt(actionPosition.x, lo.x, hi.x);
        actionPosition.y = ClampInt(actionPosition.y, lo.y, hi.y);
        for (const ObjectRef& marker : cursors) {
            GameObject* m = marker.get();
            if (!m) continue;
            Cell mc = CellOf(m->position());
            int32_t v = horizontal ? mc.x : mc.y;
            int32_t from = horizontal ? playerStartPos.x : playerStartPos.y;
            int32_t to = horizontal ? actionPosition.x : actionPosition.y;
            ShowMarker(marker, (from < v && v <= to) || (to <= v && v < from));
        }
    }

    if (CardController* card = cardScript.get()) aiming = IsWeaponCard(card) && actionPosition != playerStartPos;
}

void PlayerController::CheckWallAndEnemiesBound(int maxDistance) {
    Cell s = PlayerCell();
    playerStartPos = s;
    horMax = {s.x + maxDistance, s.y};
    horMin = {s.x - maxDistance, s.y};
    vertMax = {s.x, s.y + maxDistance};
    vertMin = {s.x, s.y - maxDistance};

    BoardManager* bm = BoardManager::instance();
    bool wallsStop = ACTION != CardSubject::shovel;
    bool beforeCharacters = StopsBeforeCharacters(ACTION);

    // Walks outward from him one cell at a time; answers the first stop, or `edge`.
    auto scan = [&](Cell step, int32_t cells, int32_t edge) {
        for (int32_t k = 1; k <= cells; ++k) {
            Cell c{s.x + step.x * k, s.y + step.y * k};
            Cell back{c.x - step.x, c.y - step.y};
            bool stopped = false;
            Cell stop{};
            if (wallsStop && bm) {
                GameObject* o = bm->board.Get(c);
                if (o && o->tag == Tags::Wall) {
                    stop = back;
                    stopped = true;
                }
            }
            if (CellQuery(c, enemyLayer) || CellQuery(c, alliedLayer)) {
                stop = beforeCharacters ? back : c;
                stopped = true;
            }
            if (stopped) return step.x != 0 ? stop.x : stop.y;
        }
        return edge;
    };
    int32_t leftStop = scan(kLeft, s.x, 0);
    int32_t downStop = scan(kDown, s.y, 0);
    int32_t rightStop = scan(kRight, gridLength - 1 - s.x, kLastIndex);
    int32_t upStop = scan(kUp, gridLength - 1 - s.y, kLastIndex);

    horMax = {std::min(rightStop, horMax.x), s.y};
    horMin = {std::max(leftStop, horMin.x), s.y};
    vertMax = {s.x, std::min(upStop, vertMax.y)};
    vertMin = {s.x, std::max(downStop, vertMin.y)};
}

void PlayerController::ResetInput() {
    gridHitted = false;
    if (IsWeaponCard(cardScript.get()) && actionPosition != playerStartPos) shoot = true;
    for (const ObjectRef& m : cursors) ShowMarker(m, false);
    for (const ObjectRef& m : jumpGrid) ShowMarker(m, false);
    aiming = false;
}

void PlayerController::CreatePositionsPathAndAction() {
    // `nothing` is no action at all: starting it would hold the turn for ever.
    if (actionPosition == playerStartPos || ACTION == CardSubject::nothing) {
        direction = {};
        return;
    }
    if (ACTION == CardSubject::walk) SetRun(true);
    positionsToNext = PathCells(playerStartPos, actionPosition);
    positionIndex = 0;
    STARTACTION = true;
}

std::vector<Cell> PlayerController::PathCells(Cell from, Cell to) {
    Cell d = to - from;
    Cell step{Sign(d.x), Sign(d.y)};
    int32_t n = std::max(std::abs(d.x), std::abs(d.y));
    std::vector<Cell> path;
    path.reserve(static_cast<size_t>(n));
    for (int32_t k = 1; k <= n; ++k) path.push_back({from.x + step.x * k, from.y + step.y * k});
    return path;
}

// ---------------------------------------------------------------------------------------------
// Walking

void PlayerController::WalkAction() {
    if (actionPosition == playerStartPos) {
        // An oil slide that found no room.
        SetRun(false);
        EndAction();
        return;
    }
    if (AudioManager* a = Audio()) a->WalkAudio();
    if (positionIndex < 0 || positionIndex >= static_cast<int32_t>(positionsToNext.size())) {
        // No cell left to walk to: the path is spent.
        SetRun(false);
        EndAction();
        return;
    }
    Vec3 target = positionsToNext[static_cast<size_t>(positionIndex)].ToWorld();
    GameObject& me = gameObject();
    if (!SamePosition(me.position(), target)) {
        Vec3 next = MoveTowards(me.position(), target, playerSpeed * DeltaTime());
        next.z = 0;
        me.SetPosition(next);
    } else {
        me.SetPosition(target);  // he rests on the cell centre
        positionIndex += 1;
        stamina -= 1;
        CheckWhatIsBehindAndNext();
    }
    if (STARTACTION && positionIndex == static_cast<int32_t>(positionsToNext.size())) {
        SetRun(false);
        EndAction();
    }
}

bool PlayerController::StopsWalkOn(Cell c) const { return CellQuery(c, trapLayer) || CellQuery(c, mineLayer); }

void PlayerController::CheckWhatIsBehindAndNext() {
    Cell c = PlayerCell();
    if (StopsWalkOn(c)) {
        // A trap holds him by itself; a mine goes off at its own turn.
        SetRun(false);
        gameObject().SetPosition(c.ToWorld());
        EndAction();
        return;
    }
    if (!CellQuery(c, oilLayer)) return;

    SetRun(false);
    int32_t remaining = static_cast<int32_t>(positionsToNext.size()) - positionIndex;
    CheckWallAndEnemiesBound(remaining + 1);
    Random& r = GameRandom();
    Cell slide{r.Range(0, gridLength - 2), r.Range(0, gridLength - 2)};
    if (r.Range(0, 99) < 50) {
        slide = {ClampInt(slide.x, horMin.x, horMax.x), ClampInt(slide.y, horMin.y, horMax.y)};
        direction = slide.x < c.x ? kLeft : kRight;
    } else {
        slide = {ClampInt(slide.x, vertMin.x, vertMax.x), ClampInt(slide.y, vertMin.y, vertMax.y)};
        direction = slide.y < c.y ? kDown : kUp;
    }
    actionPosition = slide;
    CreatePositionsPathAndAction();
}

// ---------------------------------------------------------------------------------------------
// Weapons

GameObject* PlayerController::EnemyOrAllyOn(Cell c) const {
    if (GameObject* e = CellQuery(c, enemyLayer)) return e;
    return CellQuery(c, alliedLayer);
}

void PlayerController::StabEnemy() {
    if (AudioManager* a = Audio()) a->KnifeAudio();
    if (GameObject* target = EnemyOrAllyOn(actionPosition)) {
        CreateEffect(enemyExplosion, actionPosition.ToWorld());
        if (enemyLayer.Contains(target->layer)) {
            LeaderBoardManager::UpdateMedal("zarvik.knifer");
            LeaderBoardManager::UpdateMedal("zarvik.killer");
            if (CardController* card = cardScript.get()) AddScore(card->effectBound);
        } else {
            AddScore(-100);
        }
        world().Destroy(target->handle());
    }
    EndAction();
}

void PlayerController::ShootEnemy() {
    if (AudioManager* a = Audio()) {
        if (ACTION == CardSubject::rifle) a->RifleAudio();
        else if (ACTION == CardSubject::gun) a->GunAudio();
        else a->ShotGunAudio();
    }
    if (GameObject* target = EnemyOrAllyOn(actionPosition)) {
        CreateEffect(enemyExplosion, actionPosition.ToWorld());
        bool enemy = enemyLayer.Contains(target->layer);
        world().Destroy(target->handle());
        if (enemy) {
            if (CardController* card = cardScript.get()) AddScore(card->effectBound);
            LeaderBoardManager::UpdateMedal("zarvik.gunner");
            LeaderBoardManager::UpdateMedal("zarvik.killer");
        } else {
            AddScore(-100);
        }
    }
    EndAction();
}

void PlayerController::UseBaton() {
    if (AudioManager* a = Audio()) a->BatAudio();
    if (GameObject* target = EnemyOrAllyOn(actionPosition))
        if (auto* locker = target->GetComponent<EnemyLocker>()) locker->AddLock();
    EndAction();
}

void PlayerController::LaunchBombOrMine(const Template& t) {
    if (!STARTACTION) return;
    if (AudioManager* a = Audio()) a->ReleaseAudio();
    STARTACTION = false;
    GameObject& thrown = world().Instantiate(t, gameObject().position());
    if (thrown.tag == Tags::Bomb) {
        LeaderBoardManager::UpdateMedal("zarvik.bomber");
        if (auto* bomb = thrown.GetComponent<BombScript>()) bomb->LaunchBomb(actionPosition);
    } else {
        LeaderBoardManager::UpdateMedal("zarvik.miner");
        if (auto* mine = thrown.GetComponent<MineScript>()) mine->LaunchBomb(actionPosition);
    }
    EndAction();
}

std::vector<Cell> PlayerController::JumpLandingCells(Cell s, int cardBound) const {
    std::vector<Cell> out;
    for (int32_t x = std::max(0, s.x - cardBound); x <= std::min(kLastIndex, s.x + cardBound); ++x)
        for (int32_t y = std::max(0, s.y - cardBound); y <= std::min(kLastIndex, s.y + cardBound); ++y)
            if (!CellQuery({x, y}, wallLayer) && !CellQuery({x, y}, enemyLayer)) out.push_back({x, y});
    return out;
}

void PlayerController::JumpAction(int cardBound) {
    Cell s = PlayerCell();
    playerStartPos = s;
    actionPosition = s;
    std::vector<Cell> landing = JumpLandingCells(s, cardBound);
    auto isLanding = [&](Cell c) { return std::find(landing.begin(), landing.end(), c) != landing.end(); };

    for (const ObjectRef& marker : jumpGrid) {
        GameObject* m = marker.get();
        if (m && !m->activeSelf() && isLanding(CellOf(m->position()))) ShowMarker(marker, true);
    }

    const Input& input = world().input;
    if (input.touchCount == 0) return;
    const Touch& t = input.GetTouch(0);
    if (t.phase == TouchPhase::Began) {
        Cell to = CellOf(world().camera.ScreenToWorldPoint(t.position));
        if (!isLanding(to)) return;
        ResetInput();
        STARTACTION = true;
        CreateEffect(shovelExplosion, to.ToWorld());
        gameObject().SetPosition(to.ToWorld());
        if (AudioManager* a = Audio()) a->CardAudio();
        EndAction();
    } else if (t.phase == TouchPhase::Ended) {
        ResetInput();
    }
}

// ---------------------------------------------------------------------------------------------
// Supplies

bool PlayerController::GrantBenefitOnce() {
    if (singleActionMade) return false;
    if (AudioManager* a = Audio()) a->EyeBenefitAudio();
    singleActionMade = true;
    if (GameObject* fog = eyeCardFog.get()) fog->SetActive(true);
    return true;
}

void PlayerController::MakeInvisible() {
    if (GrantBenefitOnce()) invisible = 3;
    WalkAction();
}

void PlayerController::AddLifes() {
    if (GrantBenefitOnce() && lifes <= 2) lifes += 1;
    WalkAction();
}

void PlayerController::AddStamina() {
    if (GrantBenefitOnce()) stamina += 11;
    WalkAction();
}

void PlayerController::AddShield() {
    if (GrantBenefitOnce()) shieldOn = true;
    WalkAction();
}

void PlayerController::UseSyringe() {
    if (AudioManager* a = Audio()) a->KnifeAudio();
    if (GameObject* enemy = CellQuery(actionPosition, enemyLayer)) {
        LeaderBoardManager::UpdateMedal("zarvik.brainwash");
        AddScore(100);
        Vec3 at = enemy->position();
        CreateEffect(syringeEffect, at);
        world().Destroy(enemy->handle());
        BoardManager* bm = BoardManager::instance();
        ObjectHandle container = bm ? bm->boardContainer.handle() : ObjectHandle{};
        if (allyTemplate) world().Instantiate(allyTemplate, at, container);
    }
    EndAction();
}

void PlayerController::UseShovel() {
    if (AudioManager* a = Audio()) a->BombAudio();
    if (GameObject* wall = CellQuery(actionPosition, wallLayer)) {
        CreateEffect(shovelExplosion, actionPosition.ToWorld());
        // The exit monitor cannot be dug away.
        if (!wall->GetComponent<TeleTvSuppliesAndDoor>()) world().Destroy(wall->handle());
    } else {
        if (GameObject* oil = CellQuery(actionPosition, oilLayer)) world().Destroy(oil->handle());
        if (GameObject* mine = CellQuery(actionPosition, mineLayer)) world().Destroy(mine->handle());
        if (trapTemplate) world().Instantiate(trapTemplate, actionPosition.ToWorld());
        CreateEffect(shovelExplosion, actionPosition.ToWorld());
    }
    EndAction();
}

// ---------------------------------------------------------------------------------------------
// Helpers

void PlayerController::SetRun(bool on) {
    if (Animator* a = animator.get()) a->SetBool("Run", on);
}

Cell PlayerController::PlayerCell() const { return CellOf(gameObject().position()); }

void PlayerController::CreateEffect(const Template& t, Vec3 at) const {
    if (t) world().Instantiate(t, at);
}

void PlayerController::ShowMarker(const ObjectRef& marker, bool show) {
    if (GameObject* m = marker.get()) m->SetActive(show);
}

}  // namespace zarvik
