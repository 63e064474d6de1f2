#pragma once
/// A list box that shows a language list: display names as entries, each code kept as the
/// entry's client data.

#include "formats/language_lists.h"

#include <string>

class wxListBox;

namespace vandrel
{

/// Appends an entry per language, in order.
void fill_list_box(wxListBox* box, const LanguageList& languages);

/// The code attached to entry index; empty when it has none.
std::string entry_code(const wxListBox* box, int index);

} // namespace vandrel
