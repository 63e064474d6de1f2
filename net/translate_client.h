#pragma once
/// Client of the translation service's keyless web endpoint.

#include "net/service_settings.h"
#include "net/translate_error.h"

#include <string>

namespace vandrel
{

/// Translates one text into one destination language; the service detects the source.
/// Made anew for every request.
class TranslateClient
{
public:
    explicit TranslateClient(TranslateSettings settings);

    /// The translated text; throws TranslateError.
    std::string translate(const std::string& text, const std::string& target_code) const;

private:
    TranslateSettings settings_;
};

} // namespace vandrel
