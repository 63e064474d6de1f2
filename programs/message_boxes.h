#pragma once
/// The program's message boxes and save dialog, shared by every tool window.

#include <optional>
#include <string>
#include <wx/string.h>

class wxWindow;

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

/// Modal box with an OK button, centred on the screen, without a parent window.
void show_box(const wxString& message, const wxString& caption);

/// The warning box, captioned "تنبيه".
void show_warning(const wxString& message);

/// The success box, captioned "تهنئة", shown after a file has been written.
void show_success(const wxString& message);

/// The save dialog owned by owner, opening in the current working folder with no file name
/// and no overwrite prompt. The chosen path, or nothing when cancelled.
std::optional<std::string> ask_save_path(wxWindow* owner, const wxString& message,
                                         const wxString& wildcard);

/// Writes text as UTF-8 without a byte-order mark, line feeds as the platform's line end,
/// replacing path atomically. False when the file could not be written.
bool save_text_file(const std::string& path, const std::string& text);

} // namespace vandrel
