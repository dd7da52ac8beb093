#include "ui/AimReach.h"

#include <algorithm>

#include "core/GameState.h"
#include "core/Tags.h"
#include "flow/GameManager.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "player/CursorController.h"
#include "player/PlayerController.h"

namespace zarvik {

void AimReach::Update() {
    // Nothing to read without a finger down, nor anything shown to take away.
    if (!shown_ && world().input.touchCount == 0) return;
    // The prisoner moves his aim in his own step of this frame, before or after this one.
    if (!IsInvoking("Refresh")) ZK_INVOKE(Refresh, 0.0f);
}

std::vector<Cell> AimReach::Reachable() const {
    const GameManager* gm = GameManager::In(world());
    const Input& in = world().input;
    if (!gm || !gm->PlayerMayAim() || in.touchCount == 0) return {};
    const TouchPhase phase = in.GetTouch(0).phase;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) return {};
    const PrisonerState& p = State(world()).prisoner;
    GameObject* o = world().FindWithTag(Tags::Player);
    auto* pc = o ? o->GetComponent<PlayerController>() : nullptr;
    // A card aimed along a direction: its limits are those the aim has just measured.
    if (!pc || !pc->gridHitted || !p.cardScript.get() || p.direction == Cell{} || p.ACTION == CardSubject::shoes)
        return {};
    const Cell d = p.direction;
    const Cell limit = d.x > 0 ? pc->horMax : d.x < 0 ? pc->horMin : d.y > 0 ? pc->vertMax : pc->vertMin;
    std::vector<Cell> cells;
    // From the cell past the aimed one (or past him, aimed back on his own cell) to the limit.
    for (Cell c = p.actionPosition + d; (limit - c).x * d.x + (limit - c).y * d.y >= 0; c = c + d) cells.push_back(c);
    return cells;
}

void AimReach::Refresh() {
    Place(Reachable());
}

void AimReach::Place(const std::vector<Cell>& cells) {
    shown_ = !cells.empty();
    // The aim's own picture, as the prisoner's markers take it.
    std::string picture;
    if (shown_)
        if (GameObject* o = world().FindWithTag(Tags::Player))
            if (auto* pc = o->GetComponent<PlayerController>(); pc && !pc->cursors.empty())
                if (GameObject* m = pc->cursors.front().get())
                    if (auto* cc = m->GetComponent<CursorController>()) picture = cc->CursorSprite();
    for (size_t i = 0; i < markers.size(); ++i) {
        GameObject* m = markers[i].get();
        if (!m) continue;
        const bool on = i < cells.size() && !picture.empty();
        if (on) {
            m->SetPosition(cells[i].ToWorld());
            if (auto* sr = m->GetComponent<SpriteRenderer>()) {
                sr->sprite = picture;
                sr->color.a = kAlpha;
            }
        }
        if (m->activeSelf() != on) m->SetActive(on);
    }
}

std::vector<Cell> AimReach::marked() const {
    std::vector<Cell> out;
    for (const ObjectRef& r : markers)
        if (const GameObject* m = r.get(); m && m->activeSelf()) out.push_back(CellOf(m->position()));
    return out;
}

}  // namespace zarvik
