#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Cell.h"
#include "core/LabelCues.h"
#include "core/Singleton.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "platform/Vec.h"

namespace zarvik {

// Short labels over the board where a blow lands and what it did ("-1 LIFE: GUARD WITH A
// KNIFE", "SHIELD BLOCKED: BAT", "STUNNED: HIS TURN IS LOST"), a card spent on nothing ("MISSED"),
// and a move the board refuses, which also bumps the prisoner toward what stopped him ("BLOCKED:
// A WALL"). Each label rises a little and fades; labels that would overlap stack. They show only
// while a game is played on the board, and change nothing the rules read.
class BoardLabels : public Component, public Singleton<BoardLabels>, public LabelCues {
public:
    static constexpr float kLife = 1.8f;   // seconds a label shows
    static constexpr float kFade = 0.5f;   // the last of them, fading
    static constexpr float kRise = 0.45f;  // cells it rises meanwhile
    static constexpr float kBump = 0.22f;  // seconds of the prisoner's bump

    // One label: a plate and its text, on an object of its own (the scene makes a few).
    struct Slot {
        ObjectRef object;
        ComponentRef<SpriteRenderer> plate;
        ComponentRef<TextLabel> text;
    };
    std::vector<Slot> slots;

    // A label showing now.
    struct Shown {
        std::string text;
        Vec2 at;  // world point of its centre
    };

    void Awake() override;
    void Update() override;
    std::vector<Shown> shown() const;

    // The words of each label.
    static std::string StruckText(const std::string& by, bool blocked);
    static std::string HeldText(const std::string& by, int32_t cycles);
    static std::string StunnedText(int32_t turns);
    static std::string RefusedText(World& world, Cell blocked);
    static constexpr const char* kMissed = "MISSED";

    // LabelCues.
    void PrisonerStruck(const std::string& by, bool blocked) override;
    void PrisonerHeld(const GameObject& by, int32_t cycles) override;
    void CharacterStunned(const GameObject& who, int32_t turns) override;
    void Missed(Cell target) override;
    void MoveRefused(Cell from, Cell step) override;

private:
    enum class Tone { Hurt, Saved, Held, Plain };
    // A label over `cell` (over the character standing there).
    void Show(const std::string& text, Vec2 cell, Tone tone);
    void Place(size_t i, float age);
    void StartBump(Vec2 step);
    void Bump(float t);
    Vec2 PrisonerPoint() const;

    struct Live {
        std::string text;
        Vec2 at;           // where it began
        double born = -1;  // world time; below 0: free
        Color colour;
        float width = 1;  // cells
    };
    std::vector<Live> live_;
    // The prisoner's bump: his body's pictures lean toward `bumpStep_` and back, from `bumpAt_`.
    double bumpAt_ = -1;
    Vec2 bumpStep_{};
    std::vector<ComponentRef<SpriteRenderer>> bumped_;  // the pictures that lean
    Vec2 bumpShift_{};                                  // what the bump has added to their offsets
};

}  // namespace zarvik
