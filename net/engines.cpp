/*
 * Translates lists of lines through the configured engines (Google, DeepL, LibreTranslate,
 * Ollama), trying them in settings order until one finishes every line that is not blank. Each
 * engine is an Engine subclass that maps the target code, cuts the lines into batches and sends
 * one batch; run halves a batch whose reply cannot be matched back to its lines.
 * Translators::translate_lines skips engines the shared BlockMemory remembers as blocked, keeps
 * the lines a failing engine finished, and goes on to the next engine only for the failures
 * next_may_pass accepts. translate_text and check_engine are built on translate_lines.
 */
#include "net/engines.h"

#include "common/utf8.h"
#include "formats/cue_batches.h"
#include "net/http_client.h"
#include "services/engine_replies.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

namespace vandrel
{
namespace
{
using json = nlohmann::json;

// Sent by headers() in DeepL's and LibreTranslate's requests; Ollama's requests set their headers
// directly and carry none.
constexpr const char* kUserAgent = "Vandrel/1.0";

/// What a batch of lines comes to: done, or a reply that cannot be cut into them.
enum class Batch
{
    Done,
    // Mismatch is not a failure: run splits the batch in two and sends each half. Every send
    // returns Done or throws for a one-line batch, so the halving ends.
    Mismatch
};

/// One engine: which languages it offers, and lines [first, last) translated into out.
class Engine
{
public:
    // Keeps references to both settings, which must outlive the engine; translate_lines makes each
    // engine and drops it within one loop pass.
    Engine(const EngineSettings& engine, const TranslateSettings& common,
           const std::atomic<bool>* cancel)
        : engine_(engine), common_(common), cancel_(cancel)
    {
    }
    virtual ~Engine() = default;

    /// The engine's own code for code; none when it lacks the language.
    virtual std::optional<std::string> code_for(const std::string& code) = 0;
    /// The batches of lines, each [first, last).
    virtual std::vector<std::pair<std::size_t, std::size_t>>
    batches(const std::vector<std::string>& lines) const = 0;
    // Fills out[first, last) and returns Done, returns Mismatch when the reply cannot be matched
    // to the lines, or throws TranslateError.
    virtual Batch send(const std::vector<std::string>& lines, std::size_t first, std::size_t last,
                       const std::string& code, std::vector<std::string>& out) = 0;

    // Translation requests sent, retries included; translate_lines adds it to the caller's count
    // whether the engine finishes or throws. Google raises it itself, since its requests bypass
    // ask.
    int requests = 0;

protected:
    /// A request; a translation's counts in requests, a language list's or model list's
    /// (once a run) does not.
    HttpResponse ask(HttpRequest request, long timeout_ms = 0, bool translation = true)
    {
        request.timeout_ms = timeout_ms ? timeout_ms : common_.timeout_ms;
        request.max_body_bytes = common_.max_reply_bytes;
        request.cancel = cancel_;
        requests += translation;
        return send_as(request,
                       TransportKinds<TranslateFailure>{
                           TranslateFailure::Network, TranslateFailure::TooLarge,
                           TranslateFailure::OffHost, TranslateFailure::Cancelled,
                           TranslateFailure::ProxyRefused, TranslateFailure::ProxyUnreachable});
    }

    /// Asked again after a pause while the engine answers "slow down" or a server fault;
    /// then the last answer stands.
    HttpResponse ask_with_backoff(const HttpRequest& request, std::initializer_list<long> again)
    {
        HttpResponse r = ask(request);
        int delay_ms = 250;
        // Up to three retries after 250, 500 and 1000 ms, so at most four requests; the status is
        // checked before each pause, so a fourth answer with a retry status is returned as it is,
        // for the caller's check_status.
        for (int attempt = 0; attempt < 3; ++attempt, delay_ms *= 2)
        {
            if (std::find(again.begin(), again.end(), r.status) == again.end())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
            // Checked after each pause, so that a cancelled run sends no further request.
            if (cancel_ && *cancel_)
                throw TranslateError(TranslateFailure::Cancelled, "cancelled");
            r = ask(request);
        }
        return r;
    }

    [[noreturn]] void refused(TranslateFailure kind, const std::string& what) const
    {
        // The engine's label leads the message; translate_lines looks for it so as not to label a
        // refusal twice.
        throw TranslateError(kind, engine_label(engine_) + ": " + what);
    }

    /// The engine's language list, read once a run for its address.
    std::vector<std::string> languages(const std::string& path, const char* field)
    {
        static std::mutex mutex;
        // Shared by every engine and Translators for the whole run, keyed by address and key, so
        // two keys on one server are fetched apart. The lock is not held during the request: two
        // callers may both fetch, and the later store replaces the first. A refused fetch throws
        // in check_status and stores nothing.
        static std::map<std::string, std::vector<std::string>> kept;
        const std::string url = engine_url(engine_) + path;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (const auto it = kept.find(url + " " + engine_.key); it != kept.end())
                return it->second;
        }
        HttpRequest request;
        request.url = url;
        request.headers = headers();
        const HttpResponse r = ask(request, 0, false);
        check_status(r);
        std::vector<std::string> codes = listed_codes(r.body, field);
        std::lock_guard<std::mutex> lock(mutex);
        return kept[url + " " + engine_.key] = std::move(codes);
    }

    virtual std::vector<std::string> headers() const
    {
        return {"User-Agent: " + std::string(kUserAgent)};
    }
    virtual void check_status(const HttpResponse& r) const = 0;

    /// A JSON POST to the engine's path with its headers.
    HttpRequest json_post(const std::string& path, const json& body) const
    {
        HttpRequest request;
        request.method = HttpMethod::Post;
        request.url = engine_url(engine_) + path;
        request.headers = headers();
        request.headers.push_back("Content-Type: application/json");
        request.body = body.dump();
        return request;
    }

    /// Lines [first, last) as a JSON array.
    static json texts_of(const std::vector<std::string>& lines, std::size_t first, std::size_t last)
    {
        json texts = json::array();
        for (std::size_t i = first; i < last; ++i)
            texts.push_back(lines[i]);
        return texts;
    }

    const EngineSettings& engine_;
    const TranslateSettings& common_;
    const std::atomic<bool>* cancel_;
};

class Google : public Engine
{
public:
    Google(const EngineSettings& e, const TranslateSettings& c, const std::atomic<bool>* cancel,
           BlockMemory& memory)
        : Engine(e, c, cancel), client_(c, memory)
    {
        client_.set_cancel(cancel);
    }
    // Google's requests go through client_, never through ask or languages, so codes pass
    // unchanged and check_status has nothing to check.
    std::optional<std::string> code_for(const std::string& code) override { return code; }
    std::vector<std::pair<std::size_t, std::size_t>>
    batches(const std::vector<std::string>& lines) const override
    {
        return batch_cues(lines);
    }
    Batch send(const std::vector<std::string>& lines, std::size_t first, std::size_t last,
               const std::string& code, std::vector<std::string>& out) override
    {
        std::string text;
        for (std::size_t i = first; i < last; ++i)
            text += (i > first ? "\n" : "") + lines[i];
        ++requests;
        const std::string answer = client_.translate(text, code);
        return fill(answer, first, last, out);
    }
    // The text in one request without batching, used by translate_text when Google is the only
    // engine.
    std::string whole(const std::string& text, const std::string& code)
    {
        ++requests;
        return client_.translate(text, code);
    }

    /// The lines of answer into out[first, last), or a mismatch; one line takes the answer
    /// whatever its lines.
    static Batch fill(const std::string& answer, std::size_t first, std::size_t last,
                      std::vector<std::string>& out)
    {
        std::vector<std::string> got = answer_lines(answer);
        // A one-line batch takes the whole answer through cue_line, however many lines it has, so
        // it never mismatches.
        if (last - first == 1)
        {
            out[first] = cue_line(answer);
            return Batch::Done;
        }
        // E.g. three lines answered with two: Mismatch, and run sends [first, first + 1) and
        // [first + 1, last).
        if (got.size() != last - first)
            return Batch::Mismatch;
        for (std::size_t i = first; i < last; ++i)
            out[i] = std::move(got[i - first]);
        return Batch::Done;
    }

private:
    void check_status(const HttpResponse&) const override {}
    TranslateClient client_;
};

class DeepL : public Engine
{
public:
    using Engine::Engine;
    std::optional<std::string> code_for(const std::string& code) override
    {
        return engine_code(languages("/v2/languages?type=target", "language"), code);
    }
    std::vector<std::pair<std::size_t, std::size_t>>
    batches(const std::vector<std::string>& lines) const override
    {
        // At most 50 texts and 128 KiB a request.
        std::vector<std::pair<std::size_t, std::size_t>> out;
        std::size_t first = 0, bytes = 0;
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            // The line's size as a JSON string, quotes and escapes included, plus one for the
            // separating comma.
            const std::size_t size = json(lines[i]).dump().size() + 1;
            // The cut falls at 120 KiB, under the limit above. i > first keeps an oversized line
            // as a batch of its own instead of an empty batch. E.g. 120 short lines give [0, 50),
            // [50, 100), [100, 120).
            if (i > first && (i - first >= 50 || bytes + size > 120 * 1024))
            {
                out.emplace_back(first, i);
                first = i;
                bytes = 0;
            }
            bytes += size;
        }
        if (first < lines.size())
            out.emplace_back(first, lines.size());
        return out;
    }
    Batch send(const std::vector<std::string>& lines, std::size_t first, std::size_t last,
               const std::string& code, std::vector<std::string>& out) override
    {
        const HttpRequest request = json_post(
            "/v2/translate", {{"text", texts_of(lines, first, last)}, {"target_lang", code}});
        // A 429 that persists through the retries is then Blocked in check_status.
        const HttpResponse r = ask_with_backoff(request, {429, 500, 504, 529});
        // A multi-line batch too large for a request is halved; one line cannot be, so it is
        // Rejected, which ends the call instead of trying the next engine.
        if (r.status == 413 || r.status == 414)
        {
            if (last - first == 1)
                refused(TranslateFailure::Rejected, "the text is too long for one request");
            return Batch::Mismatch;
        }
        check_status(r);
        const std::vector<std::string> got = deepl_translations(r.body, last - first);
        std::copy(got.begin(), got.end(), out.begin() + static_cast<std::ptrdiff_t>(first));
        return Batch::Done;
    }

private:
    // The key travels in the Authorization header, not in the body.
    std::vector<std::string> headers() const override
    {
        return {"Authorization: DeepL-Auth-Key " + engine_.key,
                "User-Agent: " + std::string(kUserAgent)};
    }
    void check_status(const HttpResponse& r) const override
    {
        const std::string why = error_text(r.body);
        // refused never returns, so no case falls through. Blocked, QuotaUsed and KeyRefused let
        // translate_lines try the next engine; Rejected and ServiceError end the call.
        switch (r.status)
        {
        case 200:
            return;
        case 400:
            refused(TranslateFailure::Rejected, "400 " + why);
        case 403:
            refused(TranslateFailure::KeyRefused, "the key was refused (403 " + why + ")");
        case 429:
            refused(TranslateFailure::Blocked, "too many requests (429)");
        case 456:
            refused(TranslateFailure::QuotaUsed, "the monthly quota is used up (456)");
        default:
            refused(TranslateFailure::ServiceError, "HTTP " + std::to_string(r.status) + " " + why);
        }
    }
};

class Libre : public Engine
{
public:
    using Engine::Engine;
    std::optional<std::string> code_for(const std::string& code) override
    {
        return engine_code(languages("/languages", "code"), code);
    }
    std::vector<std::pair<std::size_t, std::size_t>>
    batches(const std::vector<std::string>& lines) const override
    {
        return batch_cues(lines);
    }
    Batch send(const std::vector<std::string>& lines, std::size_t first, std::size_t last,
               const std::string& code, std::vector<std::string>& out) override
    {
        json body = {{"q", texts_of(lines, first, last)},
                     {"source", "auto"},
                     {"target", code},
                     {"format", "text"}};
        // A keyless setting sends no api_key field.
        if (!engine_.key.empty())
            body["api_key"] = engine_.key;
        const HttpRequest request = json_post("/translate", body);
        const HttpResponse r = ask_with_backoff(request, {429});
        // An over-long batch is halved; a single line goes on to check_status.
        if (r.status == 400 && error_text(r.body).find("exceeds text limit") != std::string::npos &&
            last - first > 1)
            return Batch::Mismatch;
        check_status(r);
        const std::vector<std::string> got = libre_translations(r.body, last - first);
        std::copy(got.begin(), got.end(), out.begin() + static_cast<std::ptrdiff_t>(first));
        return Batch::Done;
    }

private:
    void check_status(const HttpResponse& r) const override
    {
        const std::string why = error_text(r.body);
        if (r.status == 200)
            return;
        // Order matters: a 400 or 403 naming the API key is KeyRefused; another 400 is Rejected
        // unless it says not supported or not available, which gives NoEngine so the next engine
        // may try; any other 403, or a 429, is Blocked.
        if ((r.status == 400 || r.status == 403) && why.find("API key") != std::string::npos)
            refused(TranslateFailure::KeyRefused, why);
        if (r.status == 400 && why.find("not supported") == std::string::npos &&
            why.find("not available") == std::string::npos)
            refused(TranslateFailure::Rejected, why);
        if (r.status == 400)
            refused(TranslateFailure::NoEngine, why);
        if (r.status == 403 || r.status == 429)
            refused(TranslateFailure::Blocked, "HTTP " + std::to_string(r.status) + " " + why);
        refused(TranslateFailure::ServiceError, "HTTP " + std::to_string(r.status) + " " + why);
    }
};

class Ollama : public Engine
{
public:
    using Engine::Engine;
    // Asks /api/tags once per engine object; checked_ is set only when the model is listed, since
    // missing throws. translate_lines makes a new engine for each attempt, so each call checks
    // again.
    std::optional<std::string> code_for(const std::string& code) override
    {
        // A local model takes any language; the model itself must be there.
        if (!checked_)
        {
            HttpRequest request;
            request.url = engine_url(engine_) + "/api/tags";
            // reach turns a failed connection into a message that Ollama is not running; false
            // keeps the check out of requests.
            const HttpResponse r = reach(request, common_.timeout_ms, false);
            check_status(r);
            if (!lists_model(r.body, engine_.model))
                missing();
            checked_ = true;
        }
        return code;
    }
    std::vector<std::pair<std::size_t, std::size_t>>
    batches(const std::vector<std::string>& lines) const override
    {
        std::vector<std::pair<std::size_t, std::size_t>> out;
        // Each cue batch is cut into chunks of batch_lines: [0, 25) with batch_lines 10 gives [0,
        // 10), [10, 20), [20, 25).
        for (const auto& [first, last] : batch_cues(lines))
            for (std::size_t i = first; i < last; i += engine_.batch_lines)
                out.emplace_back(i, std::min(last, i + engine_.batch_lines));
        return out;
    }
    Batch send(const std::vector<std::string>& lines, std::size_t first, std::size_t last,
               const std::string& code, std::vector<std::string>& out) override
    {
        HttpRequest request;
        request.method = HttpMethod::Post;
        request.url = engine_url(engine_) + "/api/chat";
        request.headers = {"Content-Type: application/json"};
        const std::vector<std::string> batch(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                             lines.begin() + static_cast<std::ptrdiff_t>(last));
        // With stream false the reply comes as one JSON document; keep_alive keeps the model
        // loaded between batches.
        request.body = json{
            {"model", engine_.model},
            {"messages", {{{"role", "user"}, {"content", ollama_prompt(engine_, code, batch)}}}},
            {"stream", false},
            {"think", false},
            {"options", {{"temperature", 0}}},
            {"keep_alive",
             "10m"}}.dump();
        // The first request loads the model: minutes, not seconds.
        const HttpResponse r = reach(request, std::max(common_.timeout_ms, 300000L));
        check_status(r);
        bool cut = false;
        // When ollama_answer sets cut, a multi-line batch is halved; a single line is filled from
        // what came.
        const std::string answer = ollama_answer(r.body, cut);
        if (cut && last - first > 1)
            return Batch::Mismatch;
        return Google::fill(answer, first, last, out);
    }

private:
    // Only a Network failure is rewritten, keeping its kind so the next engine may still try; any
    // other kind is rethrown as it was.
    HttpResponse reach(const HttpRequest& request, long timeout_ms, bool translation = true)
    {
        try
        {
            return ask(request, timeout_ms, translation);
        }
        catch (const TranslateError& e)
        {
            if (e.kind() != TranslateFailure::Network)
                throw;
            refused(TranslateFailure::Network,
                    "Ollama is not running at " + engine_url(engine_) + " (" + e.what() + ")");
        }
    }
    [[noreturn]] void missing() const
    {
        refused(TranslateFailure::ModelMissing,
                "model not installed: run `ollama pull " + engine_.model + "`");
    }
    void check_status(const HttpResponse& r) const override
    {
        if (r.status == 200)
            return;
        // A 404 is taken as the model being absent: ModelMissing, which lets the next engine try.
        if (r.status == 404)
            missing();
        const std::string why = error_text(r.body);
        refused(r.status == 400 ? TranslateFailure::Rejected : TranslateFailure::ServiceError,
                "HTTP " + std::to_string(r.status) + " " + why);
    }
    bool checked_ = false;
};

// Google also serves any kind not listed; only Google takes the block memory, handed to its
// client.
std::unique_ptr<Engine> make_engine(const EngineSettings& e, const TranslateSettings& c,
                                    const std::atomic<bool>* cancel, BlockMemory& memory)
{
    switch (e.kind)
    {
    case EngineKind::DeepL:
        return std::make_unique<DeepL>(e, c, cancel);
    case EngineKind::LibreTranslate:
        return std::make_unique<Libre>(e, c, cancel);
    case EngineKind::Ollama:
        return std::make_unique<Ollama>(e, c, cancel);
    case EngineKind::Google:
        break;
    }
    return std::make_unique<Google>(e, c, cancel, memory);
}

/// Failures after which the next engine may do better: this one cannot be used now.
bool next_may_pass(TranslateFailure kind)
{
    // Any other kind, such as Rejected, ServiceError or Cancelled, is rethrown by translate_lines
    // and no later engine is tried.
    return kind == TranslateFailure::Blocked || kind == TranslateFailure::HtmlPage ||
           kind == TranslateFailure::AllBlocked || kind == TranslateFailure::QuotaUsed ||
           kind == TranslateFailure::KeyRefused || kind == TranslateFailure::Network ||
           kind == TranslateFailure::ModelMissing || kind == TranslateFailure::NoEngine;
}

/// The block memory's entry for an engine, as for one of Google's shapes.
TranslateShape memory_entry(const EngineSettings& e)
{
    // The key enters as its std::hash, not as text; the model separates Ollama models on one
    // server.
    TranslateShape s;
    s.name = engine_name(e.kind);
    // Each key apart: one refused or out of quota says nothing of another.
    s.endpoint = std::string("engine ") + engine_name(e.kind) + " " + engine_url(e) + " " +
                 std::to_string(std::hash<std::string>{}(e.key)) + " " + e.model;
    return s;
}

/// Lines [first, last) through engine, halved on a mismatch down to single lines.
void run(Engine& engine, const std::vector<std::string>& lines, std::size_t first, std::size_t last,
         const std::string& code, std::vector<std::string>& out, std::vector<bool>& done)
{
    // Each sub-range that comes back Done is marked at once, so when a later half throws,
    // translate_lines still keeps the halves already done.
    if (engine.send(lines, first, last, code, out) == Batch::Done)
    {
        std::fill(done.begin() + static_cast<std::ptrdiff_t>(first),
                  done.begin() + static_cast<std::ptrdiff_t>(last), true);
        return;
    }
    // E.g. [4, 9) splits into [4, 6) and [6, 9).
    const std::size_t middle = first + (last - first) / 2;
    run(engine, lines, first, middle, code, out, done);
    run(engine, lines, middle, last, code, out, done);
}
} // namespace

std::string engine_label(const EngineSettings& e)
{
    std::string label = engine_name(e.kind);
    // Only keys of eight or more characters show their last four, e.g. "(key …1234)"; a shorter
    // one shows only that a key is set.
    if (e.key.size() >= 8)
        label += " (key \u2026" + e.key.substr(e.key.size() - 4) + ")";
    else if (!e.key.empty())
        label += " (key set)";
    if (e.kind == EngineKind::Ollama)
        label += " " + e.model;
    return label;
}

// memory is kept by reference and must outlive the Translators.
Translators::Translators(TranslateSettings settings, BlockMemory& memory)
    : settings_(std::move(settings)), memory_(memory)
{
}

// texts line up with lines, and engine names the engine that finished. requests, when given, gains
// the count of every engine tried, failed ones included.
Translated Translators::translate_lines(const std::vector<std::string>& lines,
                                        const std::string& code, int* requests) const
{
    Translated result;
    result.texts.assign(lines.size(), std::string());
    std::vector<bool> done(lines.size(), false);
    // Lines of only spaces and tabs are done from the start and come back empty; if all are, no
    // engine is asked.
    for (std::size_t i = 0; i < lines.size(); ++i)
        done[i] = lines[i].find_first_not_of(" \t") == std::string::npos;
    if (std::all_of(done.begin(), done.end(), [](bool d) { return d; }))
        return result;
    const auto span = std::chrono::seconds(settings_.block_memory_s);
    const auto& engines = settings_.engines;
    // An engine remembered as blocked is skipped, unless all of them are.
    const bool all_remembered = std::all_of(engines.begin(), engines.end(),
                                            [&](const EngineSettings& e) {
                                                // Google counts as remembered here because it is
                                                // never skipped: when every other engine is
                                                // remembered, or only Google is set, none is
                                                // skipped. With no engines the loop does not run and
                                                // the call throws NoEngine.
                                                return e.kind == EngineKind::Google ||
                                                       memory_.blocked(memory_entry(e), span);
                                            });
    std::vector<std::string> refusals;
    std::optional<TranslateError> first_refusal;
    for (const auto& e : engines)
    {
        if (e.kind != EngineKind::Google && !all_remembered &&
            memory_.blocked(memory_entry(e), span))
        {
            refusals.push_back(engine_label(e) + ": blocked a short while ago");
            continue;
        }
        // A fresh engine for each attempt: its requests count and Ollama's model check start anew.
        const std::unique_ptr<Engine> engine = make_engine(e, settings_, cancel_, memory_);
        try
        {
            // code_for can send requests itself (a language list, Ollama's model check); its
            // failures reach the same catch as the batches'.
            const std::optional<std::string> own = engine->code_for(code);
            if (!own)
                throw TranslateError(TranslateFailure::NoEngine,
                                     engine_label(e) + ": does not translate into " + code);
            // Only the lines still to do, in the engine's own batches.
            std::vector<std::size_t> todo;
            std::vector<std::string> rest;
            for (std::size_t i = 0; i < lines.size(); ++i)
                if (!done[i])
                {
                    todo.push_back(i);
                    rest.push_back(lines[i]);
                }
            std::vector<std::string> out(rest.size());
            std::vector<bool> rest_done(rest.size(), false);
            try
            {
                for (const auto& [first, last] : engine->batches(rest))
                    run(*engine, rest, first, last, *own, out, rest_done);
            }
            catch (...)
            {
                // On any exception the lines finished so far are kept and the requests counted
                // before rethrowing; a TranslateError goes on to the outer catch, anything else
                // leaves the call.
                for (std::size_t k = 0; k < rest.size(); ++k)
                    if (rest_done[k])
                    {
                        result.texts[todo[k]] = out[k];
                        done[todo[k]] = true;
                    }
                if (requests)
                    *requests += engine->requests;
                throw;
            }
            for (std::size_t k = 0; k < rest.size(); ++k)
            {
                result.texts[todo[k]] = out[k];
                done[todo[k]] = true;
            }
            if (requests)
                *requests += engine->requests;
            // Success clears a remembered block for this engine's entry.
            if (e.kind != EngineKind::Google)
                memory_.forget(memory_entry(e));
            result.engine = e.kind;
            return result;
        }
        catch (const TranslateError& failure)
        {
            if (!next_may_pass(failure.kind()))
                throw;
            // Only Blocked and QuotaUsed are remembered, and never for Google; the other passing
            // kinds move on without memory.
            if (e.kind != EngineKind::Google && (failure.kind() == TranslateFailure::Blocked ||
                                                 failure.kind() == TranslateFailure::QuotaUsed))
                memory_.remember(memory_entry(e));
            // NoEngine is not kept as the first refusal, so the final error carries a real
            // refusal's kind when there was one.
            if (!first_refusal && failure.kind() != TranslateFailure::NoEngine)
                first_refusal = failure;
            // A message that already starts with the engine's label, as refused writes it, is
            // kept; any other gets the label and the kind's name in front.
            refusals.push_back(std::string(failure.what()).rfind(engine_label(e), 0) == 0
                                   ? failure.what()
                                   : engine_label(e) + ": " + failure_name(failure.kind()) + ": " +
                                         failure.what());
        }
    }
    // One engine: its own failure, as it always was.
    if (engines.size() == 1 && first_refusal)
        throw *first_refusal;
    // Reached with several engines, or with one that failed with NoEngine; the refusals are joined
    // with "; ".
    std::string all;
    for (const auto& r : refusals)
        all += (all.empty() ? "" : "; ") + r;
    // NoEngine when every refusal was NoEngine or skipped, or no engine was set.
    throw TranslateError(first_refusal ? first_refusal->kind() : TranslateFailure::NoEngine,
                         "every engine refused: " + all);
}

Translated Translators::translate_text(const std::string& text, const std::string& code) const
{
    // Google alone takes the text whole, as it always did.
    if (settings_.engines.size() == 1 && settings_.engines[0].kind == EngineKind::Google)
    {
        // One request for the whole text, returned as a single text.
        Google google(settings_.engines[0], settings_, cancel_, memory_);
        return {{google.whole(text, code)}, EngineKind::Google};
    }
    std::vector<std::string> lines;
    for (std::size_t start = 0;;)
    {
        // Split on each newline: "a\n\nb" gives "a", "", "b"; a final newline gives a last empty
        // line, which is blank and stays empty.
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    Translated t = translate_lines(lines, code);
    std::string joined;
    for (std::size_t i = 0; i < t.texts.size(); ++i)
        joined += (i ? "\n" : "") + t.texts[i];
    return {{joined}, t.engine};
}

std::string check_engine(const EngineSettings& engine, const TranslateSettings& settings)
{
    // A copy holding only this engine, so translate_lines reports its own failure; the probe is
    // one real translation of "Hello" into "ar".
    TranslateSettings one = settings;
    one.engines = {engine};
    BlockMemory memory; // asked whatever the run has seen
    try
    {
        Translators(one, memory).translate_lines({"Hello"}, "ar");
        return "works";
    }
    catch (const TranslateError& e)
    {
        // check_word gives the word first when it has one for the kind. NoEngine arrives through
        // the every-engine-refused error, whose kind is also NoEngine.
        if (const char* word = check_word(e.kind()))
            return word;
        switch (e.kind())
        {
        case TranslateFailure::Network:
            return "unreachable";
        case TranslateFailure::Blocked:
            return "blocked";
        case TranslateFailure::NoEngine:
            return "no Arabic";
        default:
            return failure_name(e.kind());
        }
    }
}

} // namespace vandrel
