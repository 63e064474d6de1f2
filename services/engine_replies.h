#pragma once
/// The other translation engines' requests and replies, without a network: DeepL's and
/// LibreTranslate's language lists and translations, Ollama's models, prompt and answer.

#include "services/service_settings.h"
#include "services/translate_error.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel
{

/// The engine's own spelling of a catalogue code, from the codes it lists; none when it
/// lacks the language. Case and "_"/"-" are matched loosely; Google's zh-CN, zh-TW, pt, en
/// and iw find DeepL's ZH-HANS, ZH-HANT, PT-BR, EN-US and HE, LibreTranslate's zh-Hans (or
/// zh), zh-Hant (or zt), pt-BR (or pt) and he.
std::optional<std::string> engine_code(const std::vector<std::string>& listed,
                                       const std::string& code);

/// The codes of DeepL's /v2/languages ([{"language":"AR",…}]) or LibreTranslate's
/// /languages ([{"code":"ar",…}]); throws TranslateError (BadReply).
std::vector<std::string> listed_codes(std::string_view json, const char* field);

/// The translations of a DeepL reply ({"translations":[{"text":…}]}) or a LibreTranslate
/// one ({"translatedText":[…]}), count of them; throws TranslateError (BadReply).
std::vector<std::string> deepl_translations(std::string_view json, std::size_t count);
std::vector<std::string> libre_translations(std::string_view json, std::size_t count);

/// The "message" (DeepL) or "error" (LibreTranslate, Ollama) of an error reply, or "".
std::string error_text(std::string_view json);

/// Whether Ollama's /api/tags lists model ("name" alone meaning "name:latest").
bool lists_model(std::string_view tags_json, const std::string& model);

/// Ollama's answer: message.content trimmed, any <think>…</think> removed; cut says the
/// output was cut off (done_reason "length"). Throws TranslateError (BadReply) for an
/// empty or missing content.
std::string ollama_answer(std::string_view json, bool& cut);

/// A language's English name for a prompt, "Arabic"; the code itself for one not known.
std::string english_name(const std::string& code);

/// The prompt for lines into target: the engine's own, else TranslateGemma's template for
/// translategemma models, else the default that asks for exactly as many lines.
std::string ollama_prompt(const EngineSettings& engine, const std::string& target,
                          const std::vector<std::string>& lines);

} // namespace vandrel
