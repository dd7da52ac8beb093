/*
 * Keeps the owner's count of updating components in step as they rest and wake, and hands delayed
 * calls to the world, which holds them.
 */
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace zarvik {

void Component::Update() {
    SetUpdating(false);
}

void Component::SetUpdating(bool on) {
    // Returning on an unchanged state lets a component rest or wake twice without the count moving
    // twice.
    if (updates_ == on || !owner_) return;  // a component not yet on an object starts updating
    updates_ = on;
    if (on)
        ++owner_->updating_;
    else
        --owner_->updating_;
    owner_->world().WorkChanged(*owner_);
}
ObjectHandle Component::handle() const { return owner_->handle(); }

void Component::Invoke(const std::string& name, std::function<void()> call, float seconds) {
    world().ScheduleCall(*this, name, std::move(call), seconds);
}

bool Component::IsInvoking(const std::string& name) const { return world().IsInvoking(*this, name); }

void Component::CancelInvoke(const std::string& name) { world().CancelCall(*this, name); }

}  // namespace zarvik
