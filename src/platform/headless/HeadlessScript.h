#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Vec.h"

namespace zarvik {

// The headless script language, one command per line ('#' starts a comment):
//   wait N                      N frames with no touch
//   start                       press the start/continue button
//   drag X0 Y0 X1 Y1 [X2 Y2..]  finger down at world point (X0,Y0), through each further point over a
//                               few frames, lifted at the last (world units, one per cell)
//   swipe X0 Y0 X1 Y1           drag with two points
//   cancel-drag X0 Y0 X1 Y1     as swipe, but the touch ends Cancelled
//   tap X Y                     finger down and up at a world point
//   hold X0 Y0 [X1 Y1..]        finger down at (X0,Y0), through each further point, and kept down
//                               (still) until `release` or the next touch command lifts it
//   release                     lift the held finger where it is
//   tap-slot I                  tap a hand slot (0..3) or the selected-card slot (5)
//   tap-button NAME             tap a named button (start, pause, tips, close-tips, retry, main-menu,
//                               restart, close-intro, daily, history, close-history, settings,
//                               close-settings, records, close-records, new-game, music, sound, quit,
//                               yes, no, skip-tutorial, records-yours, records-all-time, records-today,
//                               watch, name, link-device, text-ok, text-delete, text-cancel, and the
//                               letters panel's keys key-A..key-Z, key-0..key-9, key-minus, key-dot,
//                               key-space); it must be shown and interactive
//   key NAME                    press a key (up, down, left, right, w, a, s, d, enter, space, 1..5,
//                               esc, tab, shift-tab): the touches it makes, frame by frame (a
//                               held finger is lifted first)
//   long-press X Y              finger down at (X,Y), kept still for a long press, then lifted
//   until-player-turn           step until the prisoner may aim (fails after 10,000 frames)
//   wait-service                step at the window's pace until the games service has nothing on
//                               its way, nothing to send and no run waiting for its verdict
//                               (fails after 60 seconds; does nothing without a games service)
//   dump FILE                   write the dump now
struct ScriptCommand {
    enum class Kind {
        Wait,
        Start,
        Drag,
        CancelDrag,
        Tap,
        TapSlot,
        TapButton,
        UntilPlayerTurn,
        Dump,
        Hold,
        Release,
        Key,
        LongPress,
        WaitService
    };
    Kind kind = Kind::Wait;
    int line = 0;
    int count = 0;              // wait frames, slot index
    std::vector<Vec2> points;   // drag, tap
    std::string text;           // button name, dump file, key name
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::optional<std::string> error;  // "line N: ..." for the first bad line
};

class HeadlessScript {
public:
    static ScriptParseResult Parse(std::string_view text);
    static const std::vector<std::string>& ButtonNames();
};

}  // namespace zarvik
