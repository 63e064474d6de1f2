/*
 * Puts a language list into a wxListBox, with each code kept as wxStringClientData, and reads the
 * code back by entry index.
 */
#include "programs/language_list_box.h"

#include "programs/wx_utf8.h"

#include <wx/clntdata.h>
#include <wx/listbox.h>

namespace vandrel
{

void fill_list_box(wxListBox* box, const LanguageList& languages)
{
    for (const auto& language : languages)
        box->Append(from_utf8(language.name), new wxStringClientData(from_utf8(language.code)));
}

std::string entry_code(const wxListBox* box, int index)
{
    const auto* code = static_cast<const wxStringClientData*>(box->GetClientObject(index));
    return code ? to_utf8(code->GetData()) : std::string();
}

} // namespace vandrel
