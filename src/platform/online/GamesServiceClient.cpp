/*
 * Connects the game to an HTTP games service, next to a local service that answers for itself.
 * Scores of runs, achievements and names go into the outbox first and leave it once the server has
 * taken or refused them. Pump drives it all: it delivers queued answers, hands responses to the
 * handlers in pending_, then lets Flush sign in, send one entry or ask for a verdict. session_
 * decides whether a request can go; callers without one wait in afterSignIn_. Succeeded and Failed
 * keep retryAt_, which spaces the tries.
 */
#include "platform/online/GamesServiceClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/AtomicFile.h"
#include "platform/Services.h"

namespace zarvik {

namespace fs = std::filesystem;
using nlohmann::json;
namespace Api = ServiceApi;

namespace {

// Seconds within which a board is not asked for again (a tab tapped twice); past them a tab shown
// asks again, so that a server gone since is said (its rows stay shown meanwhile).
constexpr double kBoardFresh = 2;
constexpr double kPollEvery = 3;    // seconds between two asks after a pending verdict
constexpr int kRunTimeout = 60;     // a run's recordings may take a while on a slow line
// 64 MiB, the limit for one recording file read from the outbox.
constexpr size_t kMaxRecordingRead = 64u << 20;

DeviceKey LoadKey(const GamesServiceClient::Config& c, Services& services, std::optional<std::string>& outOfReach) {
    std::vector<std::string> notes;
    std::optional<std::string> error;
    std::optional<DeviceKey> key = DeviceKey::LoadOrCreate(c.dataDir, notes, error, c.syncToDisk, &outOfReach);
    for (const std::string& n : notes) services.log.Log(n);
    if (error) services.WriteFailed("Device key write failed: " + *error);
    if (outOfReach)
        services.OutOfReach(*outOfReach, "It is left as it is; the games service is not signed in to this run");
    // Out of reach, the device's key names only this run's outbox entries, which a later launch sends.
    return key ? *key : DeviceKey::Make();
}

// Status 0 means that no HTTP answer came. A 503 whose body gives the reason "busy" becomes
// "status 503: busy".
std::string What(const HttpResponse& r) {
    if (r.status == 0) return r.error.empty() ? "no answer" : r.error;
    const std::string reason = Api::ReasonOf(r.body);
    return "status " + std::to_string(r.status) + (reason.empty() ? "" : ": " + reason);
}

}  // namespace

// Members are initialised in the order of their declaration: config_ and keyOutOfReach_ have to be
// declared before key_, whose loading reads the one and fills the other, and outbox_ after key_,
// as it takes the device id.
GamesServiceClient::GamesServiceClient(LocalGamesService& local, std::unique_ptr<HttpTransport> transport,
                                       Config config, Services& services)
    : local_(local),
      transport_(std::move(transport)),
      config_(std::move(config)),
      services_(services),
      key_(LoadKey(config_, services, keyOutOfReach_)),
      outbox_(config_.dataDir, key_.device, config_.syncToDisk) {
    for (const std::string& w : outbox_.warnings) Log(w);
    outbox_.warnings.clear();
    Keep(outbox_.writeError);
    if (outbox_.readError())
        services_.OutOfReach(*outbox_.readError(),
                             "It is left as it is; what this run tells the games service is not stored, and what "
                             "the server has not taken when the game ends is lost");
    if (!config_.dataDir.empty()) {
        std::error_code ec;
        // The error_code form keeps a failure from throwing out of the constructor.
        fs::create_directories(config_.dataDir / Outbox::kRecordingsDir, ec);
    }
    Log("Games service at " + config_.url + ", " + std::to_string(outbox_.entries().size()) + " in the outbox");
}

GamesServiceClient::~GamesServiceClient() = default;

// Retries, polls and the age of boards are measured with this clock, in seconds. Just differences
// between its values mean anything; a configured clock replaces the system's steady one.
double GamesServiceClient::Now() const {
    if (config_.clock) return config_.clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void GamesServiceClient::Log(const std::string& line) const {
    services_.log.Log(line);
}

// Takes the result of an outbox write as it is; an empty one means success and does nothing.
void GamesServiceClient::Keep(const std::optional<std::string>& writeError) {
    if (writeError) services_.WriteFailed("Outbox write failed: " + *writeError);
}

// The order of the tests matters. Before any answer or failure the link is connecting. After a 401
// has cleared the session it is offline until the next sign-in, since the server has answered
// before.
GamesServiceClient::Link GamesServiceClient::link() const {
    if (keyOutOfReach_) return Link::offline;
    if (session_ && reachable_) return Link::online;
    if (!everAnswered_ && failures_ == 0) return Link::connecting;
    return Link::offline;
}

// ---- The interface ---------------------------------------------------------------------------

void GamesServiceClient::Initialise() {
    local_.Initialise();
}

// Wraps the caller's answer for the local service. `kept` is false when the outbox could not store
// the same news, which turns a local success into a failure. The answer itself runs from ready_ in
// a later Pump.
GamesService::Answer GamesServiceClient::Later(Answer done, bool kept) {
    // Every answer comes through the same queue, so they keep the order of their requests; where
    // the data directory's writes land later (a browser's storage), only once they have.
    return [this, done = std::move(done), kept](bool ok) {
        auto deliver = [this, done, answer = ok && kept] {
            if (done) ready_.push_back([done, answer] { done(answer); });
        };
        if (services_.whenStored)
            services_.whenStored(deliver);
        else
            deliver();
    };
}

void GamesServiceClient::SignIn(Answer done) {
    // The local player is there at once; the server's sign-in goes on by itself.
    local_.SignIn(Later(std::move(done)));
}

void GamesServiceClient::ReportScore(int64_t score, const std::string& leaderboardId, Answer done) {
    local_.ReportScore(score, leaderboardId, Later(std::move(done)));
}

void GamesServiceClient::ReportProgress(const std::string& achievementId, double percent, Answer done) {
    bool kept = true;
    const auto& known = local_.achievements();
    auto it = known.find(achievementId);
    // Compared before local_ hears of the report: with 50 known, a report of 40 is no news and 75
    // is.
    const bool news = it == known.end() || it->second < percent;
    // The kind is tested first because the other kinds of entry do not carry these fields.
    const bool queued = std::any_of(outbox_.entries().begin(), outbox_.entries().end(), [&](const Outbox::Entry& e) {
        return e.kind == "achievement" && e.data["achievement"] == achievementId &&
               e.data["percent"].get<double>() >= percent;
    });
    // A bad id or a percent outside 0 to 100 gets no entry, but the report still goes to local_,
    // whose answer the caller receives.
    if (news && !queued && LocalGamesService::ValidId(achievementId) && std::isfinite(percent) && percent >= 0 &&
        percent <= 100) {
        auto err = outbox_.Add("achievement", {{"achievement", achievementId}, {"percent", percent}});
        Keep(err);
        kept = !err;
    }
    local_.ReportProgress(achievementId, percent, Later(std::move(done), kept));
}

void GamesServiceClient::ShowLeaderboard() {
    local_.ShowLeaderboard();
}

// Queued answers run before new responses are read, and Flush comes last so that it acts on what
// the handlers have just changed.
void GamesServiceClient::Pump() {
    local_.Pump();
    // Answers a callback asks for wait for the next Pump, as the local service's do.
    if (!ready_.empty()) {
        std::vector<std::function<void()>> due;
        // The swap also keeps the list being walked unchanged when an answer adds to ready_.
        due.swap(ready_);
        for (auto& answer : due) answer();
    }
    // Clears the waits before Flush, which can then try again within this Pump.
    if (transport_->NetworkReturned()) NetworkReturned();
    Answers();
    Flush();
}

void GamesServiceClient::Answers() {
    if (transport_->inFlight() == 0 && pending_.empty()) return;
    for (HttpResponse& r : transport_->Take()) {
        auto it = pending_.find(r.id);
        // A response whose request is not known is dropped.
        if (it == pending_.end()) continue;
        // The handler is taken out and its entry erased before the call, as a handler may call
        // Send, which adds to pending_.
        Handler h = std::move(it->second.handler);
        pending_.erase(it);
        h(r);
    }
}

// Blocks the caller until nothing is left to send, the link is offline or the time is up. It reads
// the steady clock directly, so a configured clock does not stretch or shorten it.
void GamesServiceClient::Drain(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        Answers();
        // Entries in taken_ are still in the outbox although the server has them: 2 entries with 2
        // taken leave nothing to send.
        if (outbox_.entries().size() == taken_.size() && sending_.empty()) return;
        if (link() == Link::offline) return;  // it waits for the next launch
        Flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// ---- Sending ---------------------------------------------------------------------------------

void GamesServiceClient::Send(const std::string& method, const std::string& path, const std::string& body,
                              bool authorised, Handler handler, int timeoutSeconds) {
    HttpRequest r;
    r.id = nextRequest_++;
    r.method = method;
    r.url = Api::Url(config_.url, path);
    r.headers.emplace_back("Accept", "application/json");
    if (!body.empty()) r.headers.emplace_back("Content-Type", "application/json");
    // Without a session an authorised request goes out with no token, so callers check session_
    // first or come from a path that has one.
    if (authorised && session_) r.headers.emplace_back("Authorization", "Bearer " + session_->token);
    r.body = body;
    r.timeoutSeconds = timeoutSeconds;
    // Registered before the request is moved into the transport, while its id can still be read.
    pending_[r.id] = Pending{std::move(handler)};
    transport_->Send(std::move(r));
}

// A 4xx means the same request would fail again, except 401 (sign in anew), 408 and 429 (try
// later). So a 404 drops an entry, while a 503 keeps it for another try.
bool GamesServiceClient::RefusedForGood(const HttpResponse& r) {
    return r.status >= 400 && r.status < 500 && r.status != 401 && r.status != 408 && r.status != 429;
}

// Also called when the server refuses something: a refusal shows that it is there, and the next
// entry need not wait.
void GamesServiceClient::Succeeded() {
    reachable_ = true;
    everAnswered_ = true;
    failures_ = 0;
    retryAt_ = 0;
}

// Schedules the next try; the entry or caller concerned is dealt with by whoever calls this.
void GamesServiceClient::Failed(const HttpResponse& r, const std::string& what) {
    if (r.status != 0) everAnswered_ = true;
    // Down, slow or busy: the next try waits longer each time, up to a minute (or what it asks).
    reachable_ = r.status != 0 && r.status < 500;
    ++failures_;
    // Doubles from 1 s: the fourth failure in a row waits 2^3 = 8 s. The inner limit keeps the
    // power at 1024 or below, however long the failures go on.
    double pause = std::min(kMaxPause, std::pow(2.0, std::min(failures_ - 1, 10)));
    // Applied after the cap, so a server that asks for 120 s gets 120 s.
    if (r.retryAfterSeconds > 0) pause = std::max(pause, static_cast<double>(r.retryAfterSeconds));
    retryAt_ = Now() + pause;
    Log("Games service: " + what + " failed (" + What(r) + "); trying again in " +
        std::to_string(static_cast<int>(pause)) + " s");
}

// failures_ is kept, so if the next try fails as well, the pause goes on growing from where it
// was.
void GamesServiceClient::NetworkReturned() {
    retryAt_ = 0;
    pollAt_ = 0;
    Log("Games service: the network is back");
}

// An empty link code is a plain sign-in. `done` may be empty, as it is when Flush starts one.
void GamesServiceClient::StartSignIn(const std::string& linkCode, Done done) {
    if (keyOutOfReach_) {
        // Never signed in this run: what waits for a session is answered as offline, between frames.
        auto waiting = std::move(afterSignIn_);
        // A moved-from vector has no promised content, so it is cleared before new callers are
        // added.
        afterSignIn_.clear();
        ready_.push_back([done, waiting] {
            if (done) done(false, "OFFLINE");
            for (auto& w : waiting) w();
        });
        return;
    }
    // Keeps Flush from starting a second sign-in, and makes LinkWithCode wait, until the answer is
    // in.
    signingIn_ = true;
    const std::string body = Api::SessionBody(key_.device, key_.secret, linkCode).dump();
    Send("POST", "/v1/session", body, false, [this, linking = !linkCode.empty(), done](const HttpResponse& r) {
        signingIn_ = false;
        auto s = Ok(r) ? Api::ParseSession(r.body) : std::nullopt;
        if (s) {
            SignedIn(*s);
            if (done) done(true, "");
            return;
        }
        // session_ is left alone, and callers in afterSignIn_ go on waiting for a later sign-in.
        if (linking && r.status != 0) {
            // A code refused leaves this device as it was.
            Succeeded();
            const std::string why = Api::ReasonOf(r.body);
            Log("Games service: link refused (" + What(r) + ")");
            if (done) done(false, why.empty() ? "THE CODE WAS NOT TAKEN" : why);
            return;
        }
        // An answer that counts as success but does not parse is passed on as a 502. With its own
        // status, Failed would mark the server as reachable.
        Failed(Ok(r) ? HttpResponse{r.id, 502, "", "a sign-in answer that does not read", -1} : r, "sign-in");
        if (done) done(false, r.status == 0 ? "OFFLINE" : What(r));
        // The waiting callers run after a failure too: they find no session and answer with that.
        // The list is moved out first, because a second waiting link code puts itself back into
        // afterSignIn_ while the first is signing in.
        auto waiting = std::move(afterSignIn_);
        afterSignIn_.clear();
        for (auto& w : waiting) w();
    });
}

void GamesServiceClient::SignedIn(const Api::Session& s) {
    Succeeded();
    // Compared before SetPlayer below overwrites the stored player.
    const bool newPlayer = s.player != outbox_.player();
    session_ = s;
    Log("Games service: signed in");
    // The stored name is carried over when the outbox had no player yet; when the player changes,
    // it is emptied, as it belonged to the other one.
    if (newPlayer) {
        // A device new to this player (or a player new to the service): the medals won here reach him too.
        Keep(outbox_.SetPlayer(s.player, outbox_.player().empty() ? outbox_.name() : ""));
        QueueLocalAchievements();
    }
    // Boards asked for before there was a session. session_ is set by now, so the requests carry
    // its token.
    for (const std::string& b : boardsWanted_) FetchBoard(b);
    boardsWanted_.clear();
    auto waiting = std::move(afterSignIn_);
    afterSignIn_.clear();
    // Last, so that the callers find the session and the stored player in place.
    for (auto& w : waiting) w();
}

// A waiting entry with the same or a higher percent covers the new one: 80 in the outbox makes 60
// needless.
bool GamesServiceClient::Queued(const std::string& achievement, double percent) const {
    return std::any_of(outbox_.entries().begin(), outbox_.entries().end(), [&](const Outbox::Entry& e) {
        return e.kind == "achievement" && e.data["achievement"] == achievement &&
               e.data["percent"].get<double>() >= percent;
    });
}

// Stops at the first entry that cannot be stored, so one failing disk is reported once and not for
// each achievement.
void GamesServiceClient::QueueLocalAchievements() {
    for (const auto& [id, percent] : local_.achievements()) {
        if (Queued(id, percent)) continue;
        if (auto err = outbox_.Add("achievement", {{"achievement", id}, {"percent", percent}})) {
            Keep(err);
            return;
        }
    }
}

// Does nothing but sign in while there is no session. With one, it settles old removals, sends at
// most one entry and may ask for one verdict.
void GamesServiceClient::Flush() {
    const double now = Now();
    if (!session_) {
        // With the key out of reach, StartSignIn is called just to give waiting callers their
        // offline answer.
        if (!signingIn_ && now >= retryAt_ && (!keyOutOfReach_ || !afterSignIn_.empty())) StartSignIn();
        return;
    }
    // Entries the server took whose removal the disk refused: taken again from the file now.
    for (auto it = taken_.begin(); it != taken_.end() && now >= retryAt_;) {
        // A removal that fails again ends the loop, and the rest stay in taken_ for a later Flush.
        if (outbox_.Remove(*it)) break;
        it = taken_.erase(it);
    }
    // One entry is under way at a time, so entries reach the server in the order of the outbox.
    if (sending_.empty() && now >= retryAt_) {
        for (const Outbox::Entry& e : outbox_.entries()) {
            // The server has this one already; its removal is what is still owed.
            if (taken_.count(e.id)) continue;
            SendEntry(e);
            // Leaving at once matters beyond sending a single entry: SendEntry may remove the
            // entry from the list this loop walks.
            break;
        }
    }
    if (now >= pollAt_) PollVerdicts();
}

void GamesServiceClient::SendEntry(const Outbox::Entry& e) {
    sending_ = e.id;
    // A copy, because the answer comes in a later call, when `e` may no longer refer to this
    // entry.
    const std::string id = e.id;
    auto answered = [this, id](const HttpResponse& r) { EntryAnswered(id, r); };
    if (e.kind == "achievement") {
        Send("PUT", Api::AchievementPath(e.data["achievement"].get<std::string>()),
             json{{"percent", e.data["percent"]}}.dump(), true, answered);
    } else if (e.kind == "name") {
        Send("PUT", "/v1/me/name", json{{"name", e.data["name"]}}.dump(), true, answered);
    } else {
        // What is neither an achievement nor a name is a run. All its recordings are read before
        // anything is sent, so a run is never sent with a part of them.
        std::vector<std::string> texts;
        for (const std::string& name : e.recordings) {
            std::string why;
            auto bytes = AtomicFile::ReadAll(outbox_.RecordingPath(name), &why, kMaxRecordingRead);
            if (!bytes) {
                // Its recording is gone: nothing can prove this run, so nothing is sent of it.
                Log("Games service: run " + id + " lost its recording (" + why + "); dropped");
                // Clearing sending_ lets the next Flush go on to another entry. The removal uses
                // the copied id, as `e` lies inside the outbox.
                sending_.clear();
                Keep(outbox_.Remove(id));
                return;
            }
            texts.emplace_back(bytes->begin(), bytes->end());
        }
        // The recordings are kept gzipped already: they travel as they are.
        const json body = Api::RunBody(e.data["board"].get<std::string>(), e.data["run"].get<std::string>(), texts,
                                       e.data["score"].get<int64_t>(), e.data["level"].get<int32_t>(),
                                       e.data["frames"].get<int64_t>());
        Send("POST", "/v1/runs", body.dump(), true, answered, kRunTimeout);
    }
}

// Decides what becomes of the entry: a 401 or a passing failure leaves it in the outbox to go
// again, an acceptance or a lasting refusal removes it.
void GamesServiceClient::EntryAnswered(const std::string& id, const HttpResponse& r) {
    // Cleared before any return, or Flush would wait for this entry and send nothing more.
    sending_.clear();
    auto it = std::find_if(outbox_.entries().begin(), outbox_.entries().end(),
                           [&](const Outbox::Entry& e) { return e.id == id; });
    if (it == outbox_.entries().end()) return;
    // A copy, since Remove below takes the entry out of the list.
    const Outbox::Entry e = *it;
    if (r.status == 401) {
        // The session ran out: sign in again, then this entry goes again.
        session_.reset();
        return;
    }
    const bool refused = RefusedForGood(r);
    // The entry stays, and Failed sets how long Flush waits before sending it again.
    if (!Ok(r) && !refused) {
        Failed(r, "sending " + e.kind);
        return;
    }
    Succeeded();
    std::optional<Outbox::Verdict> verdict;
    if (e.kind == "run") {
        Outbox::Verdict v;
        v.request = id;
        v.board = e.data["board"].get<std::string>();
        v.score = e.data["score"].get<int64_t>();
        v.level = e.data["level"].get<int32_t>();
        auto state = Ok(r) ? Api::ParseRunState(r.body) : std::nullopt;
        // The server's id for the run is preferred, then the one the entry was submitted with.
        v.run = state && !state->run.empty() ? state->run : e.data["run"].get<std::string>();
        // Stands in when neither gave an id. PollVerdicts leaves out ids with this beginning, as
        // the server knows no such run.
        if (v.run.empty()) v.run = "request-" + id;
        // Asked after at once even when it is final already (a resend): the rank comes from there.
        v.status = refused ? "rejected" : "pending";
        v.reason = refused ? Api::ReasonOf(r.body) : (state ? state->reason : "");
        if (refused && v.reason.empty()) v.reason = "the server refused it (" + std::to_string(r.status) + ")";
        if (state && state->rank) v.rank = *state->rank;
        if (state && state->total) v.total = *state->total;
        verdict = v;
        // Puts the first question about the run 3 s after this answer.
        pollAt_ = Now() + kPollEvery;
    }
    // Holds the reason of the last refused name, and is emptied when a name is accepted.
    if (e.kind == "name") nameRefusal_ = refused ? Api::ReasonOf(r.body) : "";
    if (refused) Log("Games service: " + e.kind + " " + id + " refused (" + What(r) + ")");
    if (auto err = outbox_.Remove(id, verdict)) {
        // The disk still has the entry, but the server has dealt with it: taken_ keeps it from
        // being sent twice, and Flush tries the removal again.
        taken_.insert(id);
        Keep(err);
    }
}

// The timer is renewed before the check of polling_, so a slow answer delays the next question and
// does not let several pile up.
void GamesServiceClient::PollVerdicts() {
    pollAt_ = Now() + kPollEvery;
    if (polling_) return;
    // A run on two boards has two verdicts but is asked about once.
    std::vector<std::string> runs;
    for (const Outbox::Verdict& v : outbox_.verdicts())
        if (v.status == "pending" && !v.run.starts_with("request-") &&
            std::find(runs.begin(), runs.end(), v.run) == runs.end())
            runs.push_back(v.run);
    // One a round, each in its turn: a run the verifier is slow with never keeps the others waiting.
    if (!runs.empty()) {
        // With three runs waiting, turns 0, 1, 2 and 3 ask for the first, second, third and first
        // again.
        const std::string run = runs[pollTurn_++ % runs.size()];
        polling_ = true;
        Send("GET", Api::RunPath(run), "", true, [this, run](const HttpResponse& r) {
            polling_ = false;
            auto state = Ok(r) ? Api::ParseRunState(r.body) : std::nullopt;
            // A failed question leaves the verdicts as they are and does not touch retryAt_; a
            // later round asks again.
            if (!state) return;
            // One run may stand on two boards (a ranked daily): both hear it.
            std::vector<Outbox::Verdict> news;
            // Copied first, because Update changes the verdicts this loop walks.
            for (const Outbox::Verdict& x : outbox_.verdicts())
                if (x.run == run) news.push_back(x);
            for (Outbox::Verdict& v : news) {
                v.status = state->status;
                v.reason = state->reason;
                // Values the answer leaves out keep what was known before.
                if (state->score) v.score = *state->score;
                if (state->level) v.level = *state->level;
                if (state->rank) v.rank = *state->rank;
                if (state->total) v.total = *state->total;
                Keep(outbox_.Update(v));
            }
            if (state->status != "pending") Log("Games service: run " + run + " " + state->status);
        });
    }
}

// ---- Boards ----------------------------------------------------------------------------------

const GamesServiceClient::BoardView& GamesServiceClient::board(const std::string& board) const {
    // A shared empty view, so that a board not asked for yet gives a lasting reference without an
    // entry in boards_.
    static const BoardView kNone;
    auto it = boards_.find(board);
    return it == boards_.end() ? kNone : it->second;
}

// Rows already loaded stay in the view while it loads again or goes offline. Without a session the
// board is noted in boardsWanted_, and SignedIn fetches it.
void GamesServiceClient::LoadBoard(const std::string& board) {
    BoardView& v = boards_[board];
    if (v.state == BoardView::State::loading) return;
    ++v.version;
    // Fetched at 100 s, a board is not asked for again at 101.5 s, but it is at 102 s.
    if (v.state == BoardView::State::ready && Now() - v.fetchedAt < kBoardFresh) return;
    if (!session_) {
        if (link() == Link::offline) {
            v.state = BoardView::State::offline;
            retryAt_ = std::min(retryAt_, Now());  // the player asked: try again now
        } else {
            // The first sign-in is still under way, so the board shows as loading and not as
            // offline.
            v.state = BoardView::State::loading;
        }
        boardsWanted_.insert(board);
        return;
    }
    FetchBoard(board);
}

void GamesServiceClient::FetchBoard(const std::string& board) {
    boards_[board].state = BoardView::State::loading;
    ++boards_[board].version;
    // Both handlers hold their own copy of `settle`, so the count of parts still open has to be
    // shared between them.
    auto parts = std::make_shared<int>(2);
    auto settle = [this, board, parts](const HttpResponse& r, bool top) {
        BoardView& v = boards_[board];
        if (v.state != BoardView::State::loading) return;  // the other part failed already
        ++v.version;
        // One failed part puts the whole board offline; the state is then no longer loading, which
        // makes the other part's answer be ignored.
        if (r.status == 0 || r.status >= 500) {
            Failed(r, "loading a board");
            v.state = BoardView::State::offline;
            v.error = What(r);
            return;
        }
        Succeeded();
        // A board nobody has played yet, or a player not on it: no rows.
        auto page = Ok(r) ? Api::ParsePage(r.body) : std::optional<Api::Page>(Api::Page{});
        // A 4xx was given an empty page above; a body that does not parse gets one here.
        if (!page) page = Api::Page{};
        if (top) {
            v.top = page->entries;
            if (page->total) v.total = page->total;
        } else {
            v.around = page->entries;
            v.rank = page->rank;
            // When the page has no rank of its own, it is taken from the player's row.
            if (!v.rank)
                for (const Api::Row& row : page->entries)
                    if (row.player == player()) v.rank = row.rank;
            if (page->total) v.total = page->total;
        }
        // The name on the server replaces the stored one unless a name entry still waits in the
        // outbox: that one is newer, and the old name would overwrite it.
        for (const Api::Row& row : page->entries)
            if (row.player == player() && !row.name.empty() && row.name != outbox_.name() &&
                std::none_of(outbox_.entries().begin(), outbox_.entries().end(),
                             [](const Outbox::Entry& e) { return e.kind == "name"; }))
                Keep(outbox_.SetPlayer(player(), row.name));
        // The board is ready when both parts are in, in whichever order they come. fetchedAt
        // starts the time in which LoadBoard does not ask again.
        if (--*parts == 0) {
            v.state = BoardView::State::ready;
            v.fetchedAt = Now();
        }
    };
    Send("GET", Api::EntriesPath(board, kTopRows), "", true, [settle](const HttpResponse& r) { settle(r, true); });
    Send("GET", Api::AroundMePath(board, kAroundRows), "", true, [settle](const HttpResponse& r) { settle(r, false); });
}

// ---- Runs ------------------------------------------------------------------------------------

void GamesServiceClient::AskDailyRun(const std::string& date, DailyAnswer answer, int seconds) {
    // `seconds` covers the whole wait, sign-in included, so the start is noted before anything is
    // queued.
    const double asked = Now();
    auto ask = [this, date, answer, asked, seconds] {
        // Also reached after a failed sign-in. The caller then hears "timeout" if the whole time
        // has gone by, and "offline" otherwise.
        if (!session_) {
            answer(std::nullopt, Now() - asked >= seconds ? "timeout" : "offline");
            return;
        }
        // Of 10 s with 4 spent on signing in, the request gets 6; it gets at least 1, even when
        // the time is already used up.
        const int left = std::max(1, seconds - static_cast<int>(Now() - asked));
        Send(
            "POST", Api::DailyRunPath(date), "{}", true,
            [this, answer](const HttpResponse& r) {
                auto run = Ok(r) ? Api::ParseDailyRun(r.body) : std::nullopt;
                if (run) {
                    Succeeded();
                    answer(run, "");
                    return;
                }
                // A 4xx is an answer about this request alone, so it does not slow down the
                // others.
                if (r.status == 0 || r.status >= 500) Failed(r, "asking for the day's run");
                const std::string why = Api::ReasonOf(r.body);
                // Leaving out the first letter matches both "Timed out" and "timed out".
                const bool timedOut = r.status == 0 && r.error.find("imed out") != std::string::npos;
                answer(std::nullopt, r.status == 0 ? (timedOut ? "timeout" : "offline") : (why.empty() ? What(r) : why));
            },
            left);
    };
    if (session_) {
        ask();
    } else if (link() == Link::offline && !signingIn_) {
        // Answered at the next Pump, never inside the call.
        afterSignIn_.push_back(ask);
        // Brings a later try forward to now, so the next Flush signs in without waiting out the
        // pause.
        retryAt_ = std::min(retryAt_, Now());
    } else {
        afterSignIn_.push_back(ask);
    }
}

// Stores the run and returns; Flush sends it later. The returned request ids are what NewsOf takes
// to follow each board's entry.
GamesServiceClient::Submitted GamesServiceClient::SubmitRun(const RunClaim& claim) {
    Submitted out;
    std::vector<Outbox::Entry> entries;
    // One entry for each board, all with the same figures and recordings. They go to the outbox in
    // a single Add, so there is one error to report for the whole run.
    for (const auto& [board, run] : claim.boards) {
        json data = {
            {"board", board}, {"run", run}, {"score", claim.score}, {"level", claim.level}, {"frames", claim.frames}};
        entries.push_back({"", "run", std::move(data), claim.recordings});
    }
    // New entries are found by their place: with 3 in the outbox before and 2 boards, the ids are
    // read from places 3 and 4. This relies on Add putting them at the end.
    const size_t before = outbox_.entries().size();
    if (auto err = outbox_.Add(std::move(entries))) {
        Keep(err);
        out.error = *err;
        return out;
    }
    for (size_t i = before; i < outbox_.entries().size(); ++i) out.requests.push_back(outbox_.entries()[i].id);
    Log("Games service: a run in the outbox for " + std::to_string(out.requests.size()) + " board(s)");
    return out;
}

// An entry in taken_ no longer counts as waiting, as the server has answered it although it is
// still stored.
GamesServiceClient::RunNews GamesServiceClient::NewsOf(const std::string& request) const {
    RunNews n;
    n.waiting = std::any_of(outbox_.entries().begin(), outbox_.entries().end(),
                            [&](const Outbox::Entry& e) { return e.id == request && !taken_.count(e.id); });
    for (const Outbox::Verdict& v : outbox_.verdicts())
        if (v.request == request) n.verdict = v;
    return n;
}

// Searches from the back of the list and passes over verdicts still pending. The pointer leads
// into the outbox, so it is to be used before the verdicts change; null means there is nothing to
// tell.
const Outbox::Verdict* GamesServiceClient::Untold() const {
    for (auto it = outbox_.verdicts().rbegin(); it != outbox_.verdicts().rend(); ++it)
        if (!it->told && it->status != "pending") return &*it;
    return nullptr;
}

// `run` is taken by value because it may come from the very verdict Untold returned, which Update
// changes here.
void GamesServiceClient::MarkTold(std::string run) {
    std::vector<Outbox::Verdict> told;
    // Pending verdicts are left out, so that their outcome can still be told later. Copies are
    // collected first, as Update changes the list.
    for (const Outbox::Verdict& v : outbox_.verdicts())
        if (v.run == run && !v.told && v.status != "pending") told.push_back(v);
    for (Outbox::Verdict& v : told) {
        v.told = true;
        Keep(outbox_.Update(v));
    }
}

// ---- The player ------------------------------------------------------------------------------

std::optional<std::string> GamesServiceClient::SetName(const std::string& name) {
    auto clean = Api::CleanName(name);
    if (!clean) return "A NAME IS 1 TO 16 LETTERS, DIGITS OR SIGNS";
    // Queued before the stored name changes: if the outbox refuses the entry, the old name stays
    // and the caller gets the reason.
    if (auto err = outbox_.Add("name", {{"name", *clean}})) {
        Keep(err);
        return "IT COULD NOT BE STORED: " + *err;
    }
    nameRefusal_.clear();
    // The new name shows from now on, before the server has answered.
    Keep(outbox_.SetPlayer(outbox_.player(), *clean));
    return std::nullopt;
}

void GamesServiceClient::AskLinkCode(CodeAnswer answer) {
    auto ask = [this, answer] {
        // Without a session here the sign-in this call waited for has failed.
        if (!session_) {
            answer(std::nullopt, "offline");
            return;
        }
        Send("POST", "/v1/me/link-code", "{}", true, [this, answer](const HttpResponse& r) {
            auto code = Ok(r) ? Api::ParseLinkCode(r.body) : std::nullopt;
            if (code) {
                Succeeded();
                answer(code, "");
                return;
            }
            // The server being away counts towards the pause; a refusal is just passed on to the
            // caller.
            if (r.status == 0 || r.status >= 500) Failed(r, "asking for a link code");
            answer(std::nullopt, r.status == 0 ? "offline" : What(r));
        });
    };
    if (session_)
        ask();
    else
        afterSignIn_.push_back(ask);
}

void GamesServiceClient::LinkWithCode(const std::string& code, Done done) {
    // Two sign-ins at once would mix up their answers, so the call repeats itself when the present
    // one has ended, well or badly.
    if (signingIn_) {
        afterSignIn_.push_back([this, code, done] { LinkWithCode(code, done); });
        return;
    }
    // Goes ahead even when there is a session; if the code is taken, SignedIn replaces it and the
    // stored player.
    StartSignIn(code, std::move(done));
}

// Asks at once with a session, otherwise after the next sign-in attempt. The answer has either the
// text or a reason, not both.
void GamesServiceClient::FetchRecording(const std::string& run, RecordingAnswer answer) {
    auto ask = [this, run, answer] {
        if (!session_) {
            answer(std::nullopt, "offline");
            return;
        }
        Send(
            "GET", Api::RecordingPath(run), "", true,
            [this, answer](const HttpResponse& r) {
                if (!Ok(r)) {
                    if (r.status == 0 || r.status >= 500) Failed(r, "downloading a recording");
                    answer(std::nullopt, r.status == 0 ? "offline" : What(r));
                    return;
                }
                // Called before the body is looked at: the server did answer, even if the
                // recording then does not read.
                Succeeded();
                // The limit is handed on with the body, and no text comes back when it cannot be
                // read.
                auto text = Api::RecordingText(r.body, kMaxRecordingDownload);
                answer(text, text ? "" : "the recording does not read");
            },
            kRunTimeout);
    };
    if (session_)
        ask();
    else
        afterSignIn_.push_back(ask);
}

}  // namespace zarvik
