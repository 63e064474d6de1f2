#include "fakes/fake_services.h"

#include <sstream>

namespace fake
{
namespace
{
std::string json_string(const std::string& s)
{
    std::string out = "\"";
    for (const char c : s)
    {
        if (c == '"' || c == '\\')
            out += '\\', out += c;
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out + "\"";
}

/// Splits after each line feed, as the service splits sentences.
std::vector<std::string> segments(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
        {
            out.push_back(text.substr(start, i + 1 - start));
            start = i + 1;
        }
    if (start < text.size())
        out.push_back(text.substr(start));
    return out;
}

std::string replace_all(std::string s, const std::string& from, const std::string& to)
{
    for (std::size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size())
        s.replace(p, from.size(), to);
    return s;
}

Reply json(std::string body, int status = 200)
{
    return {status, "application/json; charset=UTF-8", std::move(body), Reply::Mode::Normal};
}
} // namespace

std::string Translator::translation_of(const std::string& text, const std::string& tl)
{
    std::string out;
    for (const auto& s : segments(text))
        out += tl + ":" + s;
    return out;
}

Translator::Translator()
    : server(
          [this](const Request& r) -> Reply
          {
              const Mode m = mode.load();
              if (r.path == "/")
                  return {200, "text/html", "<html>home</html>", Reply::Mode::Normal};
              if (m == Mode::Silent)
                  return {200, "", "", Reply::Mode::Silent};
              const std::string sorry = fixture("service-replies/google/sorry_429.html");
              if (r.path == "/translate_a/t")
              {
                  if (m == Mode::BlockedBoth)
                      return {429, "text/html", sorry, Reply::Mode::Normal};
                  return json("[[" + json_string(translation_of(r.param("q"), r.param("tl"))) +
                              ",\"en\"]]");
              }
              if (r.path != "/translate_a/single")
                  return {404, "text/html", "<html>not found</html>", Reply::Mode::Normal};
              switch (m)
              {
              case Mode::Blocked:
              case Mode::BlockedBoth:
                  return {429, "text/html", sorry, Reply::Mode::Normal};
              case Mode::Html200:
                  return {200, "text/html", "<html><body>Error</body></html>", Reply::Mode::Normal};
              case Mode::ServerError:
                  return {500, "text/html", "<html>oops</html>", Reply::Mode::Normal};
              case Mode::Huge:
                  return json("[[[\"" + std::string(2 << 20, 'x') + "\"]]]");
              default:
                  break;
              }
              const std::string text = r.param("q");
              const std::string tl = r.param("tl");
              if (text == "Hello world.\nHow are you?" && tl == "ar")
                  return json(fixture("service-replies/google/single_gtx_array.json"));
              std::string rows;
              for (const auto& s : segments(text))
                  rows += (rows.empty() ? "" : ",") + std::string("[") + json_string(tl + ":" + s) +
                          "," + json_string(s) + ",null,null,10]";
              if (m == Mode::NullSegment)
                  rows += std::string(rows.empty() ? "" : ",") + "[null,null,\"translit\"]";
              return json("[[" + rows + "],null,\"en\"]");
          })
{
}

vandrel::TranslateSettings Translator::settings() const
{
    vandrel::TranslateSettings s;
    s.endpoint = server.origin() + "/translate_a/single";
    s.fallback_endpoint = server.origin() + "/translate_a/t";
    s.timeout_ms = 2000;
    s.max_reply_bytes = 1 << 20;
    return s;
}

VideoSite::VideoSite()
    : server(
          [this](const Request& r) -> Reply
          {
              const std::string base = server.origin();
              if (r.path == "/")
                  return {200, "text/html", "<html>videos</html>", Reply::Mode::Normal};
              if (r.path == "/watch")
              {
                  const std::string v = r.param("v");
                  const std::string cookie =
                      r.headers.count("cookie") ? r.headers.at("cookie") : std::string();
                  if (v == "CaptchaVid1")
                      return {200, "text/html",
                              fixture("service-replies/youtube/watch_recaptcha.html"),
                              Reply::Mode::Normal};
                  if (v == "ConsentVid1" && cookie.find("CONSENT=YES+") == std::string::npos)
                      return {200, "text/html",
                              fixture("service-replies/youtube/watch_consent.html"),
                              Reply::Mode::Normal};
                  if (v == "ConsentLoop")
                      return {200, "text/html",
                              fixture("service-replies/youtube/watch_consent.html"),
                              Reply::Mode::Normal};
                  return {200, "text/html", fixture("service-replies/youtube/watch.html"),
                          Reply::Mode::Normal};
              }
              if (r.path == "/youtubei/v1/player")
              {
                  if (r.param("key") != "FAKE_innertube_key-0123456789")
                      return json(fixture("service-replies/youtube/player_400.json"), 400);
                  const std::string& b = r.body;
                  const auto has = [&](const char* id) {
                      return b.find(std::string("\"videoId\":\"") + id + "\"") != std::string::npos;
                  };
                  if (b.find("\"clientVersion\":\"1.0\"") != std::string::npos)
                      return json(fixture("service-replies/youtube/player_400.json"), 400);
                  if (has("AgeLimited1"))
                      return json(fixture("service-replies/youtube/player_age.json"));
                  if (has("BotCheck123"))
                      return json(fixture("service-replies/youtube/player_bot.json"));
                  if (has("Unavailabl1"))
                      return json(fixture("service-replies/youtube/player_unavailable.json"));
                  if (has("Unplayable1"))
                      return json(fixture("service-replies/youtube/player_unplayable.json"));
                  if (has("NoCaptions1"))
                      return json(fixture("service-replies/youtube/player_nocaptions.json"));
                  if (has("PotRequired"))
                      return json(replace_all(fixture("service-replies/youtube/player_xpe.json"),
                                              "{BASE}", base));
                  if (has("BadJson0001"))
                      return json("{\"playabilityStatus\":");
                  if (has("Throttled01"))
                      return {429, "text/html", "<html>Too many</html>", Reply::Mode::Normal};
                  std::string player = replace_all(
                      fixture("service-replies/youtube/player_ok.json"), "{BASE}", base);
                  if (has("EmptyTrack1"))
                      player = replace_all(player, "v=GoodVideo01", "v=EmptyTrack1");
                  if (has("ForeignHost"))
                      player = replace_all(player, base, "https://evil.example");
                  return json(player);
              }
              if (r.path == "/api/timedtext")
              {
                  if (r.param("v") == "EmptyTrack1")
                      return {200, "text/xml", "", Reply::Mode::Normal};
                  if (r.query.find("fmt=srv3") != std::string::npos)
                      return {200, "text/xml",
                              fixture("service-replies/youtube/timedtext_srv3.xml"),
                              Reply::Mode::Normal};
                  if (r.param("lang") == "de")
                      return {200, "text/xml",
                              fixture("service-replies/youtube/timedtext_srv1_ar.xml"),
                              Reply::Mode::Normal};
                  const bool generated = r.param("kind") == "asr";
                  std::string xml = fixture("service-replies/youtube/timedtext_srv1.xml");
                  if (generated)
                      xml = replace_all(xml, "Hello &amp;amp; welcome", "hello and welcome");
                  return {200, "text/xml", xml, Reply::Mode::Normal};
              }
              return {404, "text/html", "<html>not found</html>", Reply::Mode::Normal};
          })
{
}

vandrel::TranscriptSettings VideoSite::settings() const
{
    vandrel::TranscriptSettings s;
    s.origin = server.origin();
    s.timeout_ms = 2000;
    return s;
}

vandrel::ServiceSettings settings_for(const Translator* translator, const VideoSite* video,
                                      bool online)
{
    vandrel::ServiceSettings s;
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(closed_port());
    s.translate = translator ? translator->settings() : vandrel::TranslateSettings{};
    if (!translator)
    {
        s.translate.endpoint = nowhere + "/translate_a/single";
        s.translate.fallback_endpoint = nowhere + "/translate_a/t";
    }
    s.transcript = video ? video->settings() : vandrel::TranscriptSettings{};
    if (!video)
        s.transcript.origin = nowhere;
    const std::string page =
        online && translator ? translator->server.origin() + "/" : nowhere + "/";
    s.probe.search_engine_page = page;
    s.probe.translation_site = page;
    s.probe.video_site = online && video ? video->server.origin() + "/" : nowhere + "/";
    s.probe.timeout_ms = 2000;
    return s;
}

} // namespace fake
