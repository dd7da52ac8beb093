/*
 * Answers the HTTP requests of a games service: sign-in, names, achievements, leaderboards, daily
 * runs and submitted runs. Handle makes one Call for a request, settles preflight and the limit by
 * address, then lets Dispatch split the target, pick a route, parse the body and, for all routes
 * but Session, have SignedIn fill in the player before the route's method runs. The methods check
 * their input themselves and leave lasting state to the Store, which gets tokens, device secrets
 * and link codes only as SHA-256 hashes. A submitted run is stored and answered at once, and a
 * callback is told when it is pending.
 */
#include "server/Api.h"

#include <chrono>
#include <cmath>

#include "server/Crypto.h"
#include "server/PlayerName.h"
#include "server/RecordingCodec.h"
#include "server/StrictJson.h"

namespace zarvik::server {

using json = nlohmann::json;

namespace {

// Call::now, session and link-code expiries and what the store is given are in microseconds, while
// the calendar, its Instant texts and the rate limiters take seconds: divide by this at each
// crossing.
constexpr int64_t kMicro = 1000000;

HttpResponse Answer(int status, const json& body) {
    // A reason may quote what the request sent (a field's name, a query's key), cut short or not
    // UTF-8 at all: such bytes are shown as U+FFFD rather than failing the answer.
    return {status, body.dump(-1, ' ', false, json::error_handler_t::replace), {}};
}
// Gives refusals one shape, {"reason": "..."}. Headers such as Retry-After are added by the caller
// afterwards.
HttpResponse Refuse(int status, const std::string& reason) {
    return Answer(status, json{{"reason", reason}});
}

// Cuts a path at its slashes, skipping the first character, which Dispatch has checked to be '/'.
// Empty parts are kept: "/v1/boards/" gives "v1", "boards" and "", three parts, so it does not
// match the two-part route for "/v1/boards".
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> out;
    size_t at = 1;
    // At at == path.size() one last empty part is still taken, which is how a trailing slash shows
    // up; the step past the end then stops the loop.
    while (at <= path.size()) {
        size_t next = path.find('/', at);
        if (next == std::string::npos) next = path.size();
        out.push_back(path.substr(at, next - at));
        at = next + 1;
    }
    return out;
}

// Compares with ASCII ranges rather than isalnum, so the answer does not depend on the locale and
// bytes above 127 are refused.
bool IdChars(const std::string& s, size_t max) {
    if (s.empty() || s.size() > max) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
              c == '-'))
            return false;
    return true;
}

// A whole number from a query, within [lo, hi].
std::optional<int64_t> Number(const std::string& s, int64_t lo, int64_t hi) {
    // Eighteen digits at most stay below 10^18, which fits in int64_t, so the sum below cannot
    // overflow. Signs and spaces are refused by the digit check, while leading zeros pass: "007"
    // is 7.
    if (s.empty() || s.size() > 18) return std::nullopt;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

// A JSON whole number within [lo, hi] (a float with no fraction is not one).
std::optional<int64_t> WholeNumber(const json& v, int64_t lo, int64_t hi) {
    int64_t n = 0;
    if (v.is_number_integer())
        n = v.get<int64_t>();
    else
        return std::nullopt;
    // A number above INT64_MAX is held as unsigned and would have wrapped to a negative value in
    // the conversion above; a range that allows negatives, as the score's does, could then let it
    // through.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    if (n < lo || n > hi) return std::nullopt;
    return n;
}

// Fields a body may hold: any other is refused, so a client's typo is not silently dropped.
std::optional<std::string> OnlyFields(const json& body, std::initializer_list<const char*> allowed) {
    // Returns the reason for the first unknown field, or nothing when all are allowed. An empty
    // allowed list means the body must be an empty object.
    for (auto it = body.begin(); it != body.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) return "the field \"" + it.key().substr(0, 40) + "\" is not one this request takes";
    }
    return std::nullopt;
}

// The keyset cursor: the last entry's place in the board's order, as base64 without padding,
// so a client treats it as the opaque text it is.
std::string EncodeCursor(const EntryKey& k) {
    // The four parts are joined by commas in the order DecodeCursor reads them, for example
    // "-1200,35,1700000000000000,ab12". A change to either function must be made in both, and
    // cursors already given out would stop reading.
    std::string plain = std::to_string(k.negScore) + "," + std::to_string(k.turnCycles) + "," +
                        std::to_string(k.submitted) + "," + k.player;
    std::string b = RecordingCodec::Base64Encode(plain);
    // '+' and '/' become '-' and '_' so that the cursor can stand in a query as it is: Dispatch
    // does not decode percent escapes.
    for (char& c : b) c = c == '+' ? '-' : c == '/' ? '_' : c;
    while (!b.empty() && b.back() == '=') b.pop_back();
    return b;
}

// Undoes EncodeCursor, answering nothing for text that does not have its form. The cursor comes
// from the client, so the length, the alphabet and each part are checked before use.
std::optional<EntryKey> DecodeCursor(std::string text) {
    if (text.empty() || text.size() > 200) return std::nullopt;
    for (char& c : text) {
        // Only the altered alphabet is taken: the standard characters and padding are never in a
        // cursor this server wrote.
        if (c == '+' || c == '/' || c == '=') return std::nullopt;
        c = c == '-' ? '+' : c == '_' ? '/' : c;
    }
    while (text.size() % 4) text += '=';
    auto plain = RecordingCodec::Base64Decode(text);
    if (!plain) return std::nullopt;
    std::vector<std::string> parts;
    size_t at = 0;
    for (;;) {
        size_t comma = plain->find(',', at);
        parts.push_back(plain->substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    // Exactly four parts are needed, and the last must be a non-empty hexadecimal player id, the
    // form Session gives new players.
    if (parts.size() != 4 || !crypto::IsHex(parts[3]) || parts[3].empty()) return std::nullopt;
    EntryKey k;
    // stoll throws on text with no number or one out of range, and stops quietly at the first
    // character it cannot use. Comparing used with the part's length catches the second case:
    // "12x" reads as 12 but uses 2 of its 3 characters.
    try {
        size_t used = 0;
        k.negScore = std::stoll(parts[0], &used);
        if (used != parts[0].size()) return std::nullopt;
        k.turnCycles = std::stoll(parts[1], &used);
        if (used != parts[1].size()) return std::nullopt;
        k.submitted = std::stoll(parts[2], &used);
        if (used != parts[2].size()) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    k.player = parts[3];
    return k;
}

}  // namespace

// The working state of one request, passed by reference from step to step. It refers to the
// caller's request, so it must not outlive Handle.
struct Api::Call {
    const HttpRequest& request;
    std::vector<std::string> path;
    // Keys and values as they were sent, without percent-decoding.
    std::map<std::string, std::string> query;
    // Filled only for POST and PUT; for other methods it stays null.
    json body;
    // SignedIn sets this; in Session, which runs without that step, it is empty.
    std::string player;  // once signed in
    // Read from the clock once in Handle, so that each check and each stored time in a request
    // uses the same instant.
    int64_t now = 0;     // microseconds
};

// The limiters read their rates from settings_, not from the parameter that was moved from, so
// settings_ must stay declared before them in the class: members are initialised in order of
// declaration.
Api::Api(Store& store, const DailyCalendar& calendar, ApiSettings settings, std::function<void()> submitted)
    : store_(store),
      calendar_(calendar),
      settings_(std::move(settings)),
      submitted_(std::move(submitted)),
      byAddress_(settings_.addressRate, settings_.addressBurst),
      byToken_(settings_.tokenRate, settings_.tokenBurst) {
    // The default time source is the wall clock in microseconds since the Unix epoch. Sessions and
    // daily boards are judged against it, so a replacement must keep the same unit and epoch.
    clock = [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
}

// Chooses how large a body may be from the method and target alone, so it can be asked before a
// body is read. The match is by prefix because the target may carry a query.
size_t Api::BodyLimit(const std::string& method, const std::string& target) {
    if (method == "POST" && target.rfind("/v1/runs", 0) == 0) return kRunBodyLimit;
    return kSmallBodyLimit;
}

// Gives an answer on each path, with the cross-origin headers added last so that refusals carry
// them too; otherwise a browser would hide the reason from the page. Only DbUnavailable is caught
// here: other exceptions go on to the caller.
HttpResponse Api::Handle(const HttpRequest& r) {
    Call c{r, {}, {}, {}, {}, clock()};
    HttpResponse out;
    // The test for an empty setting matters: without it, a request with no origin would equal an
    // unset one and count as allowed.
    const bool allowedOrigin = !settings_.origin.empty() && r.origin == settings_.origin;
    if (r.method == "OPTIONS") {
        // A browser's preflight: only the site's own origin is answered.
        out = allowedOrigin ? HttpResponse{204, "", {}} : Refuse(403, "this origin may not call the service");
        if (allowedOrigin) {
            out.headers.emplace_back("Access-Control-Allow-Methods", "GET, POST, PUT");
            out.headers.emplace_back("Access-Control-Allow-Headers", "Authorization, Content-Type");
            out.headers.emplace_back("Access-Control-Max-Age", "600");
        }
    } else if (int64_t wait = byAddress_.Take(RateLimiter::AddressKey(r.address), static_cast<double>(c.now) / kMicro);
               wait > 0) {
        // The limiter's positive result is the wait in seconds, sent on as Retry-After. Preflights
        // were answered above and take nothing from the address's bucket.
        out = Refuse(429, "too many requests: try again in a moment");
        out.headers.emplace_back("Retry-After", std::to_string(wait));
    } else {
        try {
            out = Dispatch(c);
        } catch (const DbUnavailable&) {
            out = Refuse(503, "the service is briefly unavailable: try again in a moment");
            out.headers.emplace_back("Retry-After", "5");
        }
    }
    if (allowedOrigin) {
        out.headers.emplace_back("Access-Control-Allow-Origin", settings_.origin);
        // A page reads only the headers it is shown: without this, a 429's or a 503's wait.
        out.headers.emplace_back("Access-Control-Expose-Headers", "Retry-After");
        out.headers.emplace_back("Vary", "Origin");
    }
    return out;
}

// Works from the cheapest check to the dearest: path, query, route, body, then the token, which
// needs the store. A malformed body is therefore answered with 400 even when the caller is not
// signed in.
HttpResponse Api::Dispatch(Call& c) {
    const std::string& target = c.request.target;
    size_t q = target.find('?');
    std::string path = target.substr(0, q);
    if (path.empty() || path[0] != '/') return Refuse(400, "the path must start with /");
    c.path = Split(path);
    if (q != std::string::npos) {
        std::string query = target.substr(q + 1);
        size_t at = 0;
        // Empty pieces, as in "a=1&&b=2", have an empty key and are passed over. A key without '='
        // gets an empty value, so "limit" alone later fails Number and is refused rather than
        // taking the default.
        while (at <= query.size()) {
            size_t amp = query.find('&', at);
            if (amp == std::string::npos) amp = query.size();
            std::string pair = query.substr(at, amp - at);
            size_t eq = pair.find('=');
            std::string key = pair.substr(0, eq), value = eq == std::string::npos ? "" : pair.substr(eq + 1);
            if (!key.empty() && !c.query.emplace(key, value).second)
                return Refuse(400, "the query gives \"" + key.substr(0, 20) + "\" twice");
            at = amp + 1;
        }
    }
    const std::string& m = c.request.method;
    const auto& p = c.path;
    // Two variables tell two failures apart: an unknown path gives 404, while a known path with
    // the wrong method leaves route null and gives 405. A new route has to set route to null, not
    // pathKnown to false, for a method it does not take.
    Route route = nullptr;
    bool pathKnown = true;
    if (p.size() < 2 || p[0] != "v1") {
        pathKnown = false;
    } else if (p.size() == 2 && p[1] == "session") {
        route = m == "POST" ? &Api::Session : nullptr;
    } else if (p.size() == 3 && p[1] == "me" && p[2] == "name") {
        route = m == "PUT" ? &Api::SetName : nullptr;
    } else if (p.size() == 3 && p[1] == "me" && p[2] == "link-code") {
        route = m == "POST" ? &Api::LinkCode : nullptr;
    } else if (p.size() == 3 && p[1] == "me" && p[2] == "achievements") {
        route = m == "GET" ? &Api::GetAchievements : nullptr;
    } else if (p.size() == 4 && p[1] == "me" && p[2] == "achievements") {
        route = m == "PUT" ? &Api::PutAchievement : nullptr;
    } else if (p.size() == 2 && p[1] == "boards") {
        route = m == "GET" ? &Api::Boards : nullptr;
    } else if (p.size() == 4 && p[1] == "boards" && p[3] == "entries") {
        route = m == "GET" ? &Api::Entries : nullptr;
    } else if (p.size() == 4 && p[1] == "boards" && p[3] == "around-me") {
        route = m == "GET" ? &Api::AroundMe : nullptr;
    } else if (p.size() == 4 && p[1] == "daily" && p[3] == "run") {
        route = m == "POST" ? &Api::DailyRun : nullptr;
    } else if (p.size() == 2 && p[1] == "runs") {
        route = m == "POST" ? &Api::SubmitRun : nullptr;
    } else if (p.size() == 3 && p[1] == "runs") {
        route = m == "GET" ? &Api::RunStatus : nullptr;
    } else if (p.size() == 4 && p[1] == "runs" && p[3] == "recording") {
        route = m == "GET" ? &Api::Recording : nullptr;
    } else {
        pathKnown = false;
    }
    if (!pathKnown) return Refuse(404, "there is nothing at this path");
    if (!route) return Refuse(405, "this path does not take " + m.substr(0, 10));

    if (m == "POST" || m == "PUT") {
        StrictJson::Limits limits;
        // A submitted run carries whole recordings as base64 strings, so one string may be as long
        // as the entire body; the other requests hold only short texts.
        limits.members = route == &Api::SubmitRun ? 64 : 16;
        limits.string = route == &Api::SubmitRun ? kRunBodyLimit : 256;
        std::string error;
        // An empty body is read as {}, so requests that take no fields, such as LinkCode and
        // DailyRun, can be sent without one.
        auto body =
            StrictJson::ParseObject(c.request.body.empty() ? std::string_view("{}") : c.request.body, limits, error);
        if (!body) return Refuse(400, error);
        c.body = std::move(*body);
    }
    // Session is the one route open without a token, since it is where tokens are given. A route
    // added above is behind SignedIn unless it is excepted here.
    if (route != &Api::Session)
        if (auto refused = SignedIn(c)) return *refused;
    return (this->*route)(c);
}

// Returns a refusal, or nothing once c.player is set. The order is form of the header, form of the
// token, the store, the ban, then the player's rate limit, so the limit is counted by a player id
// the store has confirmed.
std::optional<HttpResponse> Api::SignedIn(Call& c) {
    const std::string& auth = c.request.authorization;
    const std::string scheme = "Bearer ";
    if (auth.size() <= scheme.size() || auth.compare(0, scheme.size(), scheme) != 0) {
        HttpResponse r = Refuse(401, "sign in first: this request needs Authorization: Bearer TOKEN");
        r.headers.emplace_back("WWW-Authenticate", "Bearer");
        return r;
    }
    std::string token = auth.substr(scheme.size());
    // Session gives out tokens of 64 hexadecimal digits, so text of another form is refused
    // without asking the store.
    if (token.size() != 64 || !crypto::IsHex(token)) return Refuse(401, "the token is not one this server gives");
    // The store knows a token only by its hash; this must be the same hash Session passes to
    // AddSession.
    auto who = store_.PlayerForToken(crypto::Sha256Hex(token), c.now);
    if (!who) {
        HttpResponse r = Refuse(401, "the session has expired or is unknown: sign in again");
        r.headers.emplace_back("WWW-Authenticate", "Bearer");
        return r;
    }
    if (who->banned) return Refuse(403, "this player is banned");
    // One bucket a player, whichever of his sessions asks: signing in again gives a new token,
    // never a fresh bucket.
    if (int64_t wait = byToken_.Take(who->player, static_cast<double>(c.now) / kMicro); wait > 0) {
        HttpResponse r = Refuse(429, "too many requests: try again in a moment");
        r.headers.emplace_back("Retry-After", std::to_string(wait));
        return r;
    }
    c.player = who->player;
    return std::nullopt;
}

// Signs a device in by its id and secret, optionally joining it to the player whose link code it
// brings, and opens a new session. SignIn decides which player that is; the token and its expiry
// are made here.
HttpResponse Api::Session(Call& c) {
    if (auto bad = OnlyFields(c.body, {"device", "secret", "link"})) return Refuse(400, *bad);
    const json& b = c.body;
    if (!b.contains("device") || !b["device"].is_string() || !IdChars(b["device"].get<std::string>(), 64))
        return Refuse(400, "device must be an id of 1 to 64 letters, digits, '_', '.' or '-'");
    if (!b.contains("secret") || !b["secret"].is_string() || b["secret"].get<std::string>().size() != 64 ||
        !crypto::IsHex(b["secret"].get<std::string>()))
        return Refuse(400, "secret must be 256 random bits as 64 hexadecimal digits");
    std::optional<std::string> linkHash;
    if (b.contains("link")) {
        if (!b["link"].is_string()) return Refuse(400, "link must be the code another device showed");
        std::string code;
        for (char ch : b["link"].get<std::string>()) {
            // The code may be typed with spaces, dashes or small letters: "ab-cd 12" becomes
            // "ABCD12". The length is checked after this, so separators do not count towards the
            // 16.
            if (ch == ' ' || ch == '-') continue;
            code += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
        }
        if (code.empty() || code.size() > 16) return Refuse(400, "link must be the code another device showed");
        // The prefix must match the one LinkCode hashes with. It also keeps a link code's hash
        // apart from a device secret's, which has its own prefix.
        linkHash = crypto::Sha256Hex("link " + code);
    }
    std::string secret = b["secret"].get<std::string>();
    // Hexadecimal digits may come in either case, so they are lowered before hashing: otherwise
    // the same secret sent as "AB..." and "ab..." would give two hashes and fail to match.
    for (char& ch : secret) ch = static_cast<char>(ch >= 'A' && ch <= 'F' ? ch + 32 : ch);
    // An id offered to SignIn in case a new player is needed, with a default name from its first
    // four digits: 3fa9... gives PRISONER-3fa9. What follows uses result.player, which need not be
    // this id.
    const std::string newPlayer = crypto::RandomHex(16);
    auto result = store_.SignIn(b["device"].get<std::string>(), crypto::Sha256Hex("device " + secret), linkHash,
                                newPlayer, "PRISONER-" + newPlayer.substr(0, 4), c.now);
    if (result.refused) return Refuse(result.refused->status, result.refused->reason);
    // The plain token appears only in this answer. The store gets its hash, so a lost token cannot
    // be read back and the client must sign in again.
    const std::string token = crypto::RandomHex(32);
    const int64_t expires = c.now + settings_.sessionSeconds * kMicro;
    store_.AddSession(crypto::Sha256Hex(token), result.player, b["device"].get<std::string>(), c.now, expires);
    return Answer(
        200, json{{"player", result.player}, {"token", token}, {"expires", DailyCalendar::Instant(expires / kMicro)}});
}

HttpResponse Api::SetName(Call& c) {
    if (auto bad = OnlyFields(c.body, {"name"})) return Refuse(400, *bad);
    if (!c.body.contains("name") || !c.body["name"].is_string()) return Refuse(400, "name must be a text");
    std::string reason;
    // Clean returns the name to keep or fills in the reason. The cleaned name is both stored and
    // answered, so the client can show what others will see.
    auto name = PlayerName::Clean(c.body["name"].get<std::string>(), reason);
    if (!name) return Refuse(400, reason);
    store_.SetName(c.player, *name);
    return Answer(200, json{{"player", c.player}, {"name", *name}});
}

HttpResponse Api::LinkCode(Call& c) {
    if (auto bad = OnlyFields(c.body, {})) return Refuse(400, *bad);
    // Session upper-cases the typed code and drops its spaces and dashes before hashing, and takes
    // at most 16 characters. A code format with small letters or separators would therefore never
    // match.
    const std::string code = crypto::RandomCode(8);
    const int64_t expires = c.now + settings_.linkCodeSeconds * kMicro;
    store_.AddLinkCode(crypto::Sha256Hex("link " + code), c.player, c.now, expires);
    return Answer(200, json{{"code", code}, {"expires", DailyCalendar::Instant(expires / kMicro)}});
}

// A board that does not exist yet is shown with this server's current rules; one that does keeps
// the version it was made with.
std::string Api::RulesOf(const std::string& board) {
    auto b = store_.FindBoard(board);
    return b ? b->rulesVersion : settings_.rulesVersion;
}

HttpResponse Api::Boards(Call& c) {
    const int64_t now = c.now / kMicro;
    json boards = json::array();
    boards.push_back({{"id", "best"},
                      {"rulesVersion", RulesOf("best")},
                      {"nextReset", nullptr},
                      {"total", store_.BoardSize("best")}});
    // Each open day is listed whether or not its board exists in the store; nothing is created
    // here. DailyRun creates the board when a run is first asked for.
    for (int64_t day : calendar_.OpenDays(now)) {
        std::string id = DailyCalendar::BoardOf(day);
        boards.push_back({{"id", id},
                          {"date", DailyCalendar::FormatDate(day)},
                          {"rulesVersion", RulesOf(id)},
                          {"nextReset", DailyCalendar::Instant(DailyCalendar::Ends(day))},
                          {"closes", DailyCalendar::Instant(calendar_.Closes(day))},
                          {"total", store_.BoardSize(id)}});
    }
    return Answer(200, json{{"boards", boards}});
}

HttpResponse Api::DailyRun(Call& c) {
    if (auto bad = OnlyFields(c.body, {})) return Refuse(400, *bad);
    auto day = DailyCalendar::ParseDate(c.path[2]);
    if (!day) return Refuse(400, "the date must be a real date, YYYY-MM-DD");
    const int64_t now = c.now / kMicro;
    // Asked before Accepting so that a day still to come gets its own reason instead of being
    // called closed.
    if (!calendar_.Issued(*day, now)) return Refuse(403, "this day has not begun anywhere on Earth yet");
    if (!calendar_.Accepting(*day, now)) return Refuse(403, "this day's board is closed");
    // The answer below takes the seed and rules from the returned board, not from the settings, so
    // that the player gets what the board holds. The seed is dereferenced, so a daily board must
    // have one.
    Board board = store_.EnsureBoard(DailyCalendar::BoardOf(*day), settings_.rulesVersion, calendar_.Seed(*day), c.now);
    // The random id is only a candidate: the client is given the id the store returns.
    std::string run = store_.IssueDailyRun(board.id, c.player, crypto::RandomHex(16), c.now);
    return Answer(200, json{{"run", run},
                            {"seed", *board.seed},
                            {"board", board.id},
                            {"rulesVersion", board.rulesVersion},
                            {"closes", DailyCalendar::Instant(calendar_.Closes(*day))}});
}

bool Api::KnownBoardId(const std::string& id) const {
    return id == "best" || DailyCalendar::DayOfBoard(id);
}

// Checks the claim's form, unpacks the recordings to measure and digest them, then hands all to
// Store::Submit, which accepts or refuses. The score, level and frames are stored as the client's
// claim; no replay is run here.
HttpResponse Api::SubmitRun(Call& c) {
    const json& b = c.body;
    if (auto bad = OnlyFields(b, {"board", "run", "recordings", "score", "level", "frames"})) return Refuse(400, *bad);
    if (!b.contains("board") || !b["board"].is_string() || !KnownBoardId(b["board"].get<std::string>()))
        return Refuse(400, "board must be \"best\" or \"daily-YYYY-MM-DD\"");
    const std::string boardId = b["board"].get<std::string>();
    auto day = DailyCalendar::DayOfBoard(boardId);
    std::optional<std::string> run;
    if (b.contains("run")) {
        if (!b["run"].is_string() || !IdChars(b["run"].get<std::string>(), 64))
            return Refuse(400, "run must be the id the day's run was given");
        run = b["run"].get<std::string>();
    }
    if (day && !run) return Refuse(400, "a daily run needs its run id (POST /v1/daily/DATE/run gives it)");
    if (!day && run) return Refuse(400, "only a daily run brings a run id: a best-board run gets its id here");
    // A missing field and one of the wrong kind or range both become nothing, so one refusal below
    // covers them. A score may be negative; a level may not.
    std::optional<int64_t> score = b.contains("score") ? WholeNumber(b["score"], INT32_MIN, INT32_MAX) : std::nullopt;
    std::optional<int64_t> level = b.contains("level") ? WholeNumber(b["level"], 0, INT32_MAX) : std::nullopt;
    std::optional<int64_t> frames = b.contains("frames") ? WholeNumber(b["frames"], 1, kMaxRunFrames) : std::nullopt;
    if (!score) return Refuse(400, "score must be a whole number");
    if (!level) return Refuse(400, "level must be a whole number, 0 or more");
    // The text repeats the limit held in kMaxRunFrames, so the two must change together: 4 hours x
    // 3600 seconds x 60 frames is 864000.
    if (!frames) return Refuse(400, "frames must be a whole number from 1 to 864000 (four hours of play)");
    if (!b.contains("recordings") || !b["recordings"].is_array() || b["recordings"].empty())
        return Refuse(400, "recordings must be a list of one or more base64 texts of gzipped replays");
    // Both sizes are totals over the whole list, so splitting a run into many recordings does not
    // raise the limits.
    size_t compressed = 0, inflated = 0;
    std::string digestInput;
    for (const auto& r : b["recordings"]) {
        if (!r.is_string()) return Refuse(400, "each recording must be a base64 text");
        auto gz = RecordingCodec::Base64Decode(r.get<std::string>());
        if (!gz) return Refuse(400, "a recording is not valid base64");
        compressed += gz->size();
        if (compressed > RecordingCodec::kMaxCompressed)
            return Refuse(413, "the recordings are larger than 1 MiB compressed");
        std::string error;
        // Each recording may inflate only to what the earlier ones left of the budget. The
        // subtraction is unsigned and relies on Gunzip keeping within the limit it is given.
        auto text = RecordingCodec::Gunzip(*gz, RecordingCodec::kMaxInflated - inflated, error);
        if (!text) return Refuse(400, "a recording does not inflate: " + error);
        inflated += text->size();
        // The length before each text keeps the division into recordings in the digest: "ab","c"
        // gives "2:ab1:c" and "a","bc" gives "1:a2:bc", where plain joining would make both "abc".
        // It is taken over the inflated text, so the same run compressed differently has the same
        // digest.
        digestInput += std::to_string(text->size()) + ":" + *text;
    }
    // A board that takes no new run (its day closed, its rules no longer this server's) still
    // answers a retry of one it took: the client learns where its run stands.
    std::optional<StoreRefusal> refuseNew;
    if (day) {
        const int64_t now = c.now / kMicro;
        if (!calendar_.Accepting(*day, now))
            refuseNew = StoreRefusal{403, calendar_.Issued(*day, now) ? "this day's board is closed"
                                                                      : "this day has not begun anywhere on Earth yet"};
    }
    // A daily board is only looked up, since DailyRun makes it when it issues a run. The best
    // board has no such step and is created here if needed, without a seed.
    Board board = day ? store_.FindBoard(boardId).value_or(Board{})
                      : store_.EnsureBoard("best", settings_.rulesVersion, std::nullopt, c.now);
    if (board.id.empty()) return Refuse(404, "no such run of yours");  // a day nobody was given a run of
    // An earlier refusal for a closed day is kept rather than replaced by the one about rules.
    if (!refuseNew && board.rulesVersion != settings_.rulesVersion)
        refuseNew =
            StoreRefusal{409, "this board's rules (" + board.rulesVersion + ") are no longer verified by this server"};
    SubmitRequest s;
    s.refuseNew = refuseNew;
    s.player = c.player;
    s.board = boardId;
    s.run = run;
    s.newRunId = crypto::RandomHex(16);
    s.digest = crypto::Sha256Hex(digestInput);
    // Kept as the JSON list the client sent, still compressed and in base64; Recording parses this
    // text back into a list.
    s.recordings = b["recordings"].dump();
    s.score = *score;
    s.level = *level;
    s.frames = *frames;
    s.now = c.now;
    SubmitResult result = store_.Submit(s);
    if (result.refused) {
        HttpResponse r = Refuse(result.refused->status, result.refused->reason);
        if (result.refused->status == 429) r.headers.emplace_back("Retry-After", "5");
        return r;
    }
    // The callback may be unset, and calling an empty std::function throws. A retry whose run is
    // no longer pending does not call it.
    if (submitted_ && result.status == "pending") submitted_();
    return Answer(202, json{{"run", result.run}, {"status", result.status}});
}

// Other players may ask about a run too. Values not known yet are sent as null, so the answer has
// the same fields at each stage.
HttpResponse Api::RunStatus(Call& c) {
    auto run = store_.FindRun(c.path[2]);
    // A hidden run gets the same 404 as a missing one, so other players cannot tell that it
    // exists; its owner still sees it.
    if (!run || (run->hidden && run->player != c.player)) return Refuse(404, "there is no such run");
    json out{{"run", run->id}, {"board", run->board}, {"status", run->status}, {"player", run->player}};
    out["score"] = run->score ? json(*run->score) : json(nullptr);
    out["level"] = run->level ? json(*run->level) : json(nullptr);
    out["turnCycles"] = run->turnCycles ? json(*run->turnCycles) : json(nullptr);
    std::optional<int64_t> rank;
    // Only a verified run is ranked; for the others the rank stays null without asking the store.
    if (run->status == "verified") rank = store_.RankOfRun(run->board, run->id);
    out["rank"] = rank ? json(*rank) : json(nullptr);
    out["total"] = store_.BoardSize(run->board);
    out["reason"] = run->reason ? json(*run->reason) : json(nullptr);
    return Answer(200, out);
}

HttpResponse Api::Recording(Call& c) {
    auto recordings = store_.Recordings(c.path[2]);
    if (!recordings) return Refuse(404, "there is no verified run with this id");
    // The stored text is parsed so that the answer holds a real JSON list, not a string with JSON
    // inside.
    return Answer(200, json{{"run", c.path[2]}, {"recordings", json::parse(*recordings)}});
}

json Api::EntryJson(const Entry& e) const {
    return json{{"rank", e.rank}, {"player", e.player},        {"name", e.name}, {"score", e.score}, {"level", e.level},
                {"run", e.run},   {"turnCycles", e.turnCycles}};
}

HttpResponse Api::Entries(Call& c) {
    const std::string& board = c.path[2];
    if (!KnownBoardId(board)) return Refuse(404, "there is no such board");
    for (const auto& [k, v] : c.query)
        if (k != "limit" && k != "after") return Refuse(400, "entries take limit and after");
    int64_t limit = 50;
    if (c.query.count("limit")) {
        auto n = Number(c.query["limit"], 1, 100);
        if (!n) return Refuse(400, "limit must be a whole number from 1 to 100");
        limit = *n;
    }
    std::optional<EntryKey> after;
    if (c.query.count("after")) {
        after = DecodeCursor(c.query["after"]);
        if (!after) return Refuse(400, "after must be a cursor this board's pages gave");
    }
    // One entry more than the page is asked for, only to learn whether another page follows. With
    // a limit of 50, 51 rows mean there is more: 50 are listed, and the cursor is made from
    // entries[49], the last one shown, so the next page starts right after it.
    auto entries = store_.Entries(board, static_cast<size_t>(limit) + 1, after);
    json list = json::array();
    json next = nullptr;
    for (size_t i = 0; i < entries.size() && i < static_cast<size_t>(limit); ++i) list.push_back(EntryJson(entries[i]));
    if (entries.size() > static_cast<size_t>(limit)) next = EncodeCursor(Store::KeyOf(entries[limit - 1]));
    return Answer(200, json{{"entries", list}, {"next", next}, {"total", store_.BoardSize(board)}});
}

HttpResponse Api::AroundMe(Call& c) {
    const std::string& board = c.path[2];
    if (!KnownBoardId(board)) return Refuse(404, "there is no such board");
    for (const auto& [k, v] : c.query)
        if (k != "n") return Refuse(400, "around-me takes n");
    int64_t n = 5;
    if (c.query.count("n")) {
        auto v = Number(c.query["n"], 0, 50);
        if (!v) return Refuse(400, "n must be a whole number from 0 to 50");
        n = *v;
    }
    std::vector<Entry> rows;
    // Fills rows with the entries around the player and returns his rank, or nothing, which is
    // sent as null.
    auto rank = store_.AroundPlayer(board, c.player, static_cast<size_t>(n), rows);
    json list = json::array();
    for (const auto& e : rows) list.push_back(EntryJson(e));
    return Answer(
        200, json{{"entries", list}, {"rank", rank ? json(*rank) : json(nullptr)}, {"total", store_.BoardSize(board)}});
}

HttpResponse Api::PutAchievement(Call& c) {
    const std::string& id = c.path[3];
    if (!IdChars(id, 64)) return Refuse(400, "an achievement id is 1 to 64 letters, digits, '_', '.' or '-'");
    if (auto bad = OnlyFields(c.body, {"percent"})) return Refuse(400, *bad);
    // A missing percent becomes a null value, which is not a number, so the next check refuses it
    // with the same reason as a wrong one.
    const json& p = c.body.contains("percent") ? c.body["percent"] : json();
    if (!p.is_number() || !std::isfinite(p.get<double>()) || p.get<double>() < 0 || p.get<double>() > 100)
        return Refuse(400, "percent must be a number from 0 to 100");
    // Percents are kept as whole hundredths, rounded to the nearest: 12.5 is stored as 1250 and
    // divided by 100 again on the way out. A false result is answered as the player's limit on
    // achievements.
    if (!store_.RaiseAchievement(c.player, id, std::llround(p.get<double>() * 100)))
        return Refuse(409, "a player keeps at most " + std::to_string(Store::kMaxAchievements) + " achievements");
    // The value is read back so that the answer shows what the store holds, which may differ from
    // the percent just sent.
    for (const auto& [got, hundredths] : store_.Achievements(c.player))
        if (got == id) return Answer(200, json{{"id", id}, {"percent", static_cast<double>(hundredths) / 100}});
    return Refuse(500, "the achievement was not kept");
}

HttpResponse Api::GetAchievements(Call& c) {
    json list = json::array();
    for (const auto& [id, hundredths] : store_.Achievements(c.player))
        list.push_back({{"id", id}, {"percent", static_cast<double>(hundredths) / 100}});
    return Answer(200, json{{"achievements", list}});
}

}  // namespace zarvik::server
