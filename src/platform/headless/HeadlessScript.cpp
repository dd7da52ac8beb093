/*
 * Turns the text of a headless script into a list of commands, or into one error naming the first
 * bad line. Parse cuts a line's comment, splits the rest at blanks and picks the command by its
 * first word. The small helpers turn the other words into numbers and points and refuse a word
 * that is not wholly a number. Nothing is run here: a name or a count is checked while the text is
 * read, so a mistake late in a script shows before its first command could be played. No state is
 * kept between calls except the fixed list of button names.
 */
#include "platform/headless/HeadlessScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/KeyNames.h"

namespace zarvik {

namespace {
// Splits at any run of whitespace, so tabs, double blanks and the '\r' of a Windows line end never
// become part of a word. A blank line gives an empty list.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// The whole word must be the number: "12x" stops at 'x' and is refused, as are "", "+5" and a
// value too large for an int.
bool ParseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseFloat(const std::string& s, float& out) {
    // from_chars for float is in g++ 12; reject what is not a finite number.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also reads "inf" and "nan", hence the finite test. The limit is exclusive, so
    // 999999 passes and 1000000 does not.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out) && std::abs(out) < 1e6f;
}

// Reads the words from `from` on as X Y pairs and appends them to `out`. The caller must check
// first that w has at least `from` words, since the subtraction is unsigned. On failure `out` may
// hold the points read before the bad word, which does no harm as the command is then dropped.
bool ParsePoints(const std::vector<std::string>& w, size_t from, std::vector<Vec2>& out) {
    if ((w.size() - from) % 2 != 0) return false;
    for (size_t i = from; i + 1 < w.size(); i += 2) {
        Vec2 p;
        if (!ParseFloat(w[i], p.x) || !ParseFloat(w[i + 1], p.y)) return false;
        out.push_back(p);
    }
    return true;
}
}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. The letters panel's keys are not in it; IsLetterKey accepts those by pattern.
const std::vector<std::string>& HeadlessScript::ButtonNames() {
    static const std::vector<std::string> names = {"start",
                                                   "pause",
                                                   "tips",
                                                   "close-tips",
                                                   "retry",
                                                   "main-menu",
                                                   "restart",
                                                   "close-intro",
                                                   "daily",
                                                   "history",
                                                   "close-history",
                                                   "settings",
                                                   "close-settings",
                                                   "records",
                                                   "close-records",
                                                   "new-game",
                                                   "music",
                                                   "sound",
                                                   "quit",
                                                   "yes",
                                                   "no",
                                                   "skip-tutorial",
                                                   "records-yours",
                                                   "records-all-time",
                                                   "records-today",
                                                   "watch",
                                                   "name",
                                                   "link-device",
                                                   "text-ok",
                                                   "text-delete",
                                                   "text-cancel",
                                                   "records-previous",
                                                   "records-next"};
    return names;
}

namespace {
// The letters panel's keys, by the names a script gives them.
bool IsLetterKey(const std::string& name) {
    // "key-A" leaves "A" and passes; "key-a" fails, as lower case is not taken. A bare "key-"
    // leaves an empty string, which the size test refuses before k[0] is read.
    if (!name.starts_with("key-")) return false;
    const std::string k = name.substr(4);
    if (k == "minus" || k == "dot" || k == "space") return true;
    return k.size() == 1 && ((k[0] >= 'A' && k[0] <= 'Z') || (k[0] >= '0' && k[0] <= '9'));
}
}  // namespace

// The result holds either the commands or an error, never both. Parsing stops at the first bad
// line, and an empty script is valid and gives no commands.
ScriptParseResult HeadlessScript::Parse(std::string_view text) {
    ScriptParseResult r;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    // Drops the commands already read, so a caller cannot play the good beginning of a bad script.
    // It reads lineNo when called, so the message names the current line.
    auto fail = [&](const std::string& why) {
        r.error = "line " + std::to_string(lineNo) + ": " + why;
        r.commands.clear();
        return r;
    };
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++lineNo;
        // A '#' cuts the line wherever it stands, even inside a word, so a dump file name cannot
        // contain one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        auto w = Words(line);
        if (w.empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        const std::string& op = w[0];
        if (op == "wait") {
            c.kind = ScriptCommand::Kind::Wait;
            // The size test comes first in this and the later conditions, because w[1] may be read
            // only when it exists. A count of 0 is allowed.
            if (w.size() != 2 || !ParseInt(w[1], c.count) || c.count < 0 || c.count > 100000000)
                return fail("wait takes one frame count");
        } else if (op == "wait-service") {
            if (w.size() != 1) return fail(op + " takes no argument");
            c.kind = ScriptCommand::Kind::WaitService;
        } else if (op == "start" || op == "until-player-turn") {
            if (w.size() != 1) return fail(op + " takes no argument");
            c.kind = op == "start" ? ScriptCommand::Kind::Start : ScriptCommand::Kind::UntilPlayerTurn;
        } else if (op == "drag") {
            c.kind = ScriptCommand::Kind::Drag;
            // Five words are the command and two points. A longer path needs whole pairs: six
            // words leave five numbers, which ParsePoints refuses as odd.
            if (w.size() < 5 || !ParsePoints(w, 1, c.points)) return fail("drag takes two or more points X Y");
        } else if (op == "swipe" || op == "cancel-drag") {
            // A swipe becomes a Drag with exactly two points, so whatever plays the commands needs
            // no separate case for it.
            c.kind = op == "swipe" ? ScriptCommand::Kind::Drag : ScriptCommand::Kind::CancelDrag;
            if (w.size() != 5 || !ParsePoints(w, 1, c.points)) return fail(op + " takes two points X0 Y0 X1 Y1");
        } else if (op == "hold") {
            c.kind = ScriptCommand::Kind::Hold;
            if (w.size() < 3 || !ParsePoints(w, 1, c.points)) return fail("hold takes one or more points X Y");
        } else if (op == "release") {
            c.kind = ScriptCommand::Kind::Release;
            if (w.size() != 1) return fail("release takes no argument");
        } else if (op == "tap") {
            c.kind = ScriptCommand::Kind::Tap;
            if (w.size() != 3 || !ParsePoints(w, 1, c.points)) return fail("tap takes one point X Y");
        } else if (op == "tap-slot") {
            c.kind = ScriptCommand::Kind::TapSlot;
            // Slot 4 is refused although it lies between the allowed ones: 0 to 3 are the hand and
            // 5 is the selected card.
            if (w.size() != 2 || !ParseInt(w[1], c.count) || !((c.count >= 0 && c.count <= 3) || c.count == 5))
                return fail("tap-slot takes a hand slot 0..3 or 5");
        } else if (op == "tap-button") {
            c.kind = ScriptCommand::Kind::TapButton;
            auto& names = ButtonNames();
            if (w.size() != 2 || (std::find(names.begin(), names.end(), w[1]) == names.end() && !IsLetterKey(w[1]))) {
                std::string list;
                // Puts the separator before each name but the first, which gives "start, pause,
                // tips" with no comma left at the end.
                for (auto& n : names) list += (list.empty() ? "" : ", ") + n;
                return fail("tap-button takes one of " + list +
                            ", or a letters key key-A..key-Z, key-0..key-9, key-minus, key-dot, key-space");
            }
            c.text = w[1];
        } else if (op == "key") {
            c.kind = ScriptCommand::Kind::Key;
            if (w.size() != 2 || !IsKeyName(w[1])) {
                std::string list;
                for (auto& n : KeyNames()) list += (list.empty() ? "" : ", ") + n;
                return fail("key takes one of " + list);
            }
            c.text = w[1];
        } else if (op == "long-press") {
            c.kind = ScriptCommand::Kind::LongPress;
            if (w.size() != 3 || !ParsePoints(w, 1, c.points)) return fail("long-press takes one point X Y");
        } else if (op == "dump") {
            c.kind = ScriptCommand::Kind::Dump;
            if (w.size() != 2) return fail("dump takes one file name");
            c.text = w[1];
        } else {
            return fail("unknown command '" + op + "'");
        }
        r.commands.push_back(std::move(c));
    }
    return r;
}

}  // namespace zarvik
