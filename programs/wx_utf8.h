#pragma once
/// The window edge's conversions between wxString and the UTF-8 text the rest of the
/// program speaks.

#include <string>
#include <wx/string.h>

namespace vandrel
{

inline wxString from_utf8(const std::string& s)
{
    return wxString::FromUTF8(s.data(), s.size());
}

inline std::string to_utf8(const wxString& s)
{
    const wxScopedCharBuffer b = s.utf8_str();
    return std::string(b.data(), b.length());
}

} // namespace vandrel
