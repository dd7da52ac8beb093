#pragma once
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/TextLabel.h"

namespace zarvik {

class GamesService;
class LocalGamesService;

// The local games service's own view, opened by the menu's RECORDS button (the medal keeper asks
// the service for its leaderboard view; this panel is that view): the best score and level, the
// leaderboard of the best runs, and every medal with its progress ("Knifer 37 / 100").
class RecordsPanel : public Component, public Singleton<RecordsPanel> {
public:
    static constexpr size_t kBestRuns = 5;

    ObjectRef view;
    ComponentRef<Button> closeButton;
    ComponentRef<TextLabel> bestLabel;
    std::vector<ComponentRef<TextLabel>> runLines;    // kBestRuns, best first
    std::vector<ComponentRef<TextLabel>> medalLines;  // one per medal of Medals()

    struct Medal {
        std::string name;
        int32_t count = 0;
        int32_t goal = 0;
    };
    // Each medal with its count and the count it asks for, from the medal keeper's counters.
    static std::vector<Medal> Medals(World& world);
    static std::vector<Medal> Medals();  // the current world's
    static std::string MedalLine(const Medal& m);

    void Awake() override;
    void Update() override;

    void Open();
    void Close();
    bool isOpen() const;

private:
    void Fill();
    GamesService* askedService_ = nullptr;  // the services' games service when last looked at...
    LocalGamesService* local_ = nullptr;    // ...and it as the local one, when it is
};

}  // namespace zarvik
