#include "services/service_settings_file.h"

#include "common/text_file.h"
#include "services/url.h"
#include "test_files.h"

#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace vandrel;
namespace fs = std::filesystem;

namespace
{
std::string dump(const ServiceSettings& s)
{
    return service_settings_to_json(s).dump();
}

/// A settings file with bytes in a folder of its own; no file for no bytes.
struct SettingsFile
{
    explicit SettingsFile(const std::string& bytes)
    {
        if (!bytes.empty())
            test::write_file(path(), bytes);
    }
    fs::path path() const { return dir / "services.json"; }
    test::TempDir dir{"settings"};
};
} // namespace

TEST(ServiceSettings, TheShippedFileHoldsTheDefaults)
{
    const std::string shipped =
        read_file(fs::path(VANDREL_SOURCE_ROOT) / "ressources/services.json");
    EXPECT_EQ(nlohmann::ordered_json::parse(shipped), service_settings_to_json({}));
    const SettingsLoad load =
        load_service_settings(fs::path(VANDREL_SOURCE_ROOT) / "ressources/services.json");
    EXPECT_FALSE(load.error) << *load.error;
    EXPECT_EQ(dump(load.settings), dump({}));
    const ServiceSettings d;
    EXPECT_EQ(d.translate.chain.at(0).client, "dict-chrome-ex");
    EXPECT_EQ(d.translate.chain.at(2).client, "gtx");
    EXPECT_EQ(d.translate.chain.at(1).client, "at");
    EXPECT_EQ(d.translate.chain.at(3).method, ShapeMethod::Get);
    EXPECT_EQ(d.transcript.clients.at(0).name, "VISIONOS");
    EXPECT_EQ(d.transcript.clients.at(1).version, "21.26.364");
}

TEST(ServiceSettings, OnlyThePresentKeysOverride)
{
    const ServiceSettings s = apply_service_settings(
        {}, R"({"translate": {"timeout_ms": 1234, "chain": [{}, {"client": "webapp"}]},
               "transcript": {"clients": [{}, {"version": "22.01.1"}, {},
                              {"name": "TVHTML5", "version": "7.0", "fields": {"hl": "ar"}}]},
               "unknown": [1, 2], "probe": {"other": true}})");
    EXPECT_EQ(s.translate.timeout_ms, 1234);
    ASSERT_EQ(s.translate.chain.size(), 2u);
    EXPECT_EQ(s.translate.chain[0].client, "dict-chrome-ex");
    EXPECT_EQ(s.translate.chain[1].client, "webapp");
    EXPECT_EQ(s.translate.chain[1].endpoint, ServiceSettings().translate.chain[1].endpoint);
    ASSERT_EQ(s.transcript.clients.size(), 4u);
    EXPECT_EQ(s.transcript.clients[1].name, "ANDROID");
    EXPECT_EQ(s.transcript.clients[1].version, "22.01.1");
    EXPECT_EQ(s.transcript.clients[1].fields["androidSdkVersion"], 30);
    EXPECT_EQ(s.transcript.clients[3].fields["hl"], "ar");
    EXPECT_EQ(s.probe.video_site, ProbeSettings().video_site);
    EXPECT_EQ(s.transcript.max_reply_bytes, TranscriptSettings().max_reply_bytes);
}

TEST(ServiceSettings, AtStartUp)
{
    struct Case
    {
        const char* bytes; ///< "" for no file at all
        const char* error; ///< a part of the reason, or nullptr when the file is used
    };
    const Case cases[] = {
        {"", nullptr},
        {R"({"translate": {"timeout_ms": 99}})", nullptr},
        {R"({"translate": {"timeout_ms": 99)", "parse error at line 1, column 32"},
        {"{\"translate\": {\"user_agent\": \"\xC3\x28\"}}", "not valid UTF-8 JSON"},
        {R"({"transcript": {"clients": [{}, {"version": 2}]}})",
         "the key `transcript.clients[1].version` must be a string"},
        {R"({"probe": {"timeout_ms": -5}})", "the key `probe.timeout_ms` must be a positive"},
        {R"({"translate": {"chain": [{"endpoint": "http://translate.example/x"}]}})",
         "the key `translate.chain[0].endpoint` must be an https address"},
        {R"({"transcript": {"origin": "http://127.0.0.1:8080"}})", nullptr},
        {R"({"translate": {"chain": [{}, {}, {}, {"method": "POST"}]}})",
         "the key `translate.chain[3].method` must be \"GET\" for a shape whose reply is \"t\""},
        {R"({"translate": {"chain": [{"method": "PUT"}]}})",
         "the key `translate.chain[0].method` must be \"GET\" or \"POST\""},
        {R"({"translate": {"block_memory_s": 30}})", nullptr},
        {R"([1])", "the key `(top level)` must be an object"},
    };
    for (const auto& c : cases)
    {
        const SettingsFile file(c.bytes);
        const SettingsLoad load = load_service_settings(file.path());
        if (!c.error)
        {
            EXPECT_FALSE(load.error) << c.bytes << ": " << load.error.value_or("");
            continue;
        }
        ASSERT_TRUE(load.error) << c.bytes;
        EXPECT_NE(load.error->find(c.error), std::string::npos) << *load.error;
        EXPECT_EQ(dump(load.settings), dump({})) << "a bad file is not half-used: " << c.bytes;
    }
    EXPECT_EQ(load_service_settings(SettingsFile(R"({"translate": {"timeout_ms": 99}})").path())
                  .settings.translate.timeout_ms,
              99);
}

TEST(ServiceSettings, PlainHttpOnlyOnLoopback)
{
    for (const char* ok : {"https://a.example/x", "http://127.0.0.1:5/x", "http://localhost/",
                           "http://[::1]:80/", "http://127.9.9.9"})
        EXPECT_TRUE(is_allowed_service_url(ok)) << ok;
    for (const char* bad : {"http://example.com/", "http://127.0.0.1.evil.example/",
                            "ftp://127.0.0.1/", "http://localhost.evil/", "file:///etc"})
        EXPECT_FALSE(is_allowed_service_url(bad)) << bad;
    // This machine's own name reaches no other computer either.
    char own[256] = {};
    ASSERT_EQ(::gethostname(own, sizeof own - 1), 0);
    EXPECT_TRUE(is_allowed_service_url(std::string("http://") + own + ":5000/"));
}

TEST(ServiceSettings, AProxyAndTheUsersCookies)
{
    EXPECT_EQ(apply_service_settings({}, R"({"network": {"proxy": "socks5h://127.0.0.1:9050"}})")
                  .network.proxy,
              "socks5h://127.0.0.1:9050");
    for (const char* bad : {"ftp://proxy:21", "proxy:8080", "socks4://p:1", "http://"})
        EXPECT_THROW(
            apply_service_settings({}, std::string(R"({"network": {"proxy": ")") + bad + "\"}}"),
            SettingsError)
            << bad;
    // A password in a proxy's address is never shown.
    EXPECT_EQ(without_credentials("http://user:s3cret@proxy.example:8080/x"),
              "http://proxy.example:8080/x");
    EXPECT_EQ(without_credentials("socks5h://proxy:1080"), "socks5h://proxy:1080");

    // A Netscape cookies file, relative to the settings file; comments and blank lines out.
    const SettingsFile file(R"({"transcript": {"cookies_file": "cookies.txt"}})");
    const std::string secret = "SECRET-SESSION-VALUE";
    test::write_file(file.dir / "cookies.txt",
                     "# Netscape HTTP Cookie File\n\n.youtube.com\tTRUE\t/\tTRUE\t0\tSID\t" +
                         secret + "\r\n#HttpOnly_.youtube.com\tTRUE\t/\tTRUE\t0\tHSID\tx\n");
    const SettingsLoad load = load_service_settings(file.path());
    EXPECT_FALSE(load.error);
    EXPECT_FALSE(load.cookies_error);
    EXPECT_EQ(load.settings.transcript.cookie_lines,
              (std::vector<std::string>{".youtube.com\tTRUE\t/\tTRUE\t0\tSID\t" + secret,
                                        "#HttpOnly_.youtube.com\tTRUE\t/\tTRUE\t0\tHSID\tx"}));
    EXPECT_EQ(service_settings_to_json(load.settings).dump().find(secret), std::string::npos);

    // A file that is not one: the rest of the settings hold, the cookies do not, and the
    // reason never holds the file's contents.
    struct Case
    {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
        {"too large",
         [](const fs::path& p) { test::write_file(p, std::string((1 << 20) + 1, 'a')); },
         "larger than 1 MiB"},
        {"malformed", [&](const fs::path& p) { test::write_file(p, "SID=" + secret + "\n"); },
         "not in the Netscape format (line 1)"},
        {"missing", [](const fs::path&) {}, "cannot be read"},
    };
    for (const auto& c : cases)
    {
        const SettingsFile bad(R"({"translate": {"timeout_ms": 77},
                                   "transcript": {"cookies_file": "cookies.txt"}})");
        c.make(bad.dir / "cookies.txt");
        const SettingsLoad l = load_service_settings(bad.path());
        EXPECT_FALSE(l.error) << c.name;
        ASSERT_TRUE(l.cookies_error) << c.name;
        EXPECT_NE(l.cookies_error->find(c.reason), std::string::npos) << *l.cookies_error;
        EXPECT_EQ(l.cookies_error->find(secret), std::string::npos) << c.name;
        EXPECT_TRUE(l.settings.transcript.cookie_lines.empty()) << c.name;
        EXPECT_EQ(l.settings.translate.timeout_ms, 77) << c.name;
    }
}

TEST(ServiceSettings, TranslationEngines)
{
    const ServiceSettings s = apply_service_settings({}, R"({"translate": {"engines": [
        {"engine": "deepl", "key": "0123-4567:fx"},
        {"engine": "libretranslate", "url": "http://localhost:5000", "key": ""},
        {"engine": "ollama", "model": "translategemma:4b"},
        {"engine": "google"}]}})");
    ASSERT_EQ(s.translate.engines.size(), 4u);
    EXPECT_EQ(engine_url(s.translate.engines[0]), "https://api-free.deepl.com");
    EXPECT_EQ(engine_url(EngineSettings{EngineKind::DeepL, "0123-4567", "", "", "", "", 20}),
              "https://api.deepl.com");
    EXPECT_EQ(engine_url(s.translate.engines[2]), "http://localhost:11434");
    EXPECT_EQ(s.translate.engines[3].kind, EngineKind::Google);
    // A key is never written back.
    EXPECT_EQ(service_settings_to_json(s).dump().find("0123-4567"), std::string::npos);
    // The default is Google alone.
    EXPECT_EQ(ServiceSettings{}.translate.engines.size(), 1u);
    for (const char* bad :
         {R"({"engine": "deepl"})",                                       // no key
          R"({"engine": "libretranslate"})",                              // no address
          R"({"engine": "libretranslate", "url": "http://example.com"})", // plain http away
          R"({"engine": "ollama", "url": "http://192.168.1.9:11434", "model": "m"})",
          R"({"engine": "ollama"})", // no model
          R"({"engine": "bing"})"})
        EXPECT_THROW(
            apply_service_settings({}, std::string(R"({"translate": {"engines": [)") + bad + "]}}"),
            SettingsError)
            << bad;
}
