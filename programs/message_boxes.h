#pragma once
/// The program's message boxes and save dialog, shared by every tool window.

#include "programs/wx_utf8.h"

#include <filesystem>
#include <optional>
#include <string>
#include <wx/defs.h>
#include <wx/string.h>

class wxWindow;

namespace vandrel
{

/// Modal box with an OK button ("موافق"), centred on the screen, without a parent window,
/// right to left.
void show_box(const wxString& message, const wxString& caption, long icon = 0);

/// The warning box, captioned "تنبيه".
void show_warning(const wxString& message);

/// The success box, captioned "تهنئة", shown after a file has been written.
void show_success(const wxString& message);

/// A box with the buttons "نعم" and "لا"; true for yes.
bool ask_yes_no(const wxString& message, const wxString& caption);

/// A text prompt with the buttons "موافق" and "إلغاء", without a parent; the text typed,
/// or an empty text when cancelled.
wxString ask_text(const wxString& message, const wxString& caption, const wxString& value);

/// The open dialog owned by owner; the chosen path, or nothing when cancelled.
std::optional<std::filesystem::path> ask_open_path(wxWindow* owner, const wxString& message);

/// The save dialog owned by owner, opening in the current working folder with no file name
/// and no overwrite prompt. The chosen path, or nothing when cancelled.
std::optional<std::filesystem::path> ask_save_path(wxWindow* owner, const wxString& message,
                                                   const wxString& wildcard);

} // namespace vandrel
