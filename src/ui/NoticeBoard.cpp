#include "ui/NoticeBoard.h"

#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/TextWords.h"
#include "platform/World.h"

namespace zarvik {

void NoticeBoard::Awake() {
    if (!RegisterSingleton(this)) return;
    Show(false);
    ComponentRef<NoticeBoard> self(this);
    world().services().noticeGiven = [self] {
        if (NoticeBoard* b = self.get()) b->TakeNext();
    };
}

void NoticeBoard::OnDestroy() {
    if (In(world()) != this) return;
    Services& services = world().services();
    services.noticeGiven = nullptr;
    // A notice the scene goes with before the player could read it is the next scene's to show.
    if (!shown_.empty() && world().time().time < until_ - seconds + 1.0) services.notices.push_front(shown_);
}

void NoticeBoard::Update() {
    TakeNext();
}

void NoticeBoard::TakeNext() {
    const double now = world().time().time;
    if (!shown_.empty() && now < until_) return;
    auto& notices = world().services().notices;
    if (notices.empty()) {
        if (!shown_.empty()) Show(false);
        return;
    }
    shown_ = notices.front();
    notices.pop_front();
    until_ = now + seconds;
    // Broken into lines where its plate needs it, as large as the plate lets it be.
    if (TextLabel* l = label.get()) l->text = shown_;
    Show(true);
}

void NoticeBoard::Show(bool on) {
    if (!on) shown_.clear();
    if (GameObject* p = plate.get()) p->SetActive(on);
}

// At width 10, "Progress cannot be saved" becomes "Progress", "cannot be" and "saved": adding "be"
// makes 9 characters, adding "saved" would make 15.
std::string NoticeBoard::Wrap(const std::string& text, size_t width) {
    std::string out, line;
    for (std::string_view word : SplitWords(text)) {
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + '\n';
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    return out + line;
}

}  // namespace zarvik
