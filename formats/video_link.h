#pragma once
/// Recognising a video link and cutting its identifier out of it.

#include <optional>
#include <string>
#include <string_view>

namespace vandrel
{

/// Exactly 11 characters of A-Z a-z 0-9 _ -.
bool is_video_id(std::string_view text);

/// The identifier of a video link: a watch link's v parameter (wherever it stands), the
/// segment after youtu.be/, /shorts/, /embed/, /live/ or /v/, on the video site's hosts,
/// with or without the scheme; or a bare identifier. Surrounding white space is ignored.
std::optional<std::string> video_id_from_link(std::string_view text);

} // namespace vandrel
