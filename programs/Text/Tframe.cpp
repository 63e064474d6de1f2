#include "programs/Text/Tframe.h"

#include "common/texts.h"
#include "programs/gtk_details.h"
#include "programs/message_boxes.h"

#include <wx/clipbrd.h>

namespace vandrel
{

Tframe::Tframe(wxMDIParentFrame* parent, TranslatorPaths paths, ServiceSettings settings)
    : TranslatorWindow(parent, wxString::FromUTF8("مترجم النصوص"), std::move(paths),
                       std::move(settings))
{
    Lang_st = add_heading(
        wxString::FromUTF8(
            "مرحبا بكم في برنامج 'مترجم النصوص'، إختر اللغة التي تودون ترجمة نصكم إليها :"),
        wxPoint(130, 20));
    create_language_list(Lang_st);
    st1 = new wxStaticText(panel, wxID_ANY,
                           wxString::FromUTF8("أكتب هنا النص المراد ترجمته ثم إضغط أنتر : "),
                           wxPoint(500, 200));
    tc1 = new wxTextCtrl(panel, 2, wxEmptyString, wxPoint(430, 220), wxSize(280, 250),
                         wxTE_MULTILINE | wxVSCROLL | wxTE_PROCESS_ENTER);
    st2 = new wxStaticText(panel, wxID_ANY, wxString::FromUTF8("هنا سيتمّ عرض النص المترجم :"),
                           wxPoint(100, 200));
    tc2 = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxPoint(50, 220), wxSize(280, 250),
                         wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL);
    name_for_screen_readers(tc1, st1->GetLabel());
    name_for_screen_readers(tc2, st2->GetLabel());
    Bind(wxEVT_TEXT_ENTER, &Tframe::onTranslate, this, 2);
    load_at_creation();
    name_labels_for_screen_readers(this);
}

ProbeResult Tframe::test_connection()
{
    return probe_with_warning(
        this, [this](const std::atomic<bool>& cancel) { return action_.probe(&cancel); },
        wxString::FromUTF8(texts::kOfflineText));
}

void Tframe::onTranslate(wxCommandEvent&)
{
    // Offline still attempts the translation; a failure of another kind ends the action.
    if (test_connection() == ProbeResult::OtherFailure)
        return;
    const std::optional<std::string> code = selected_code();
    if (!code)
        return;
    SelectedCode = *code;
    const std::string text = to_utf8(tc1->GetValue());
    EngineKind engine = EngineKind::Google;
    try
    {
        translated_text = translate(
            [&](const std::atomic<bool>& cancel)
            {
                Translated t = action_.translate_by(text, SelectedCode, &cancel);
                engine = t.engine;
                return std::move(t.texts.at(0));
            });
    }
    catch (const std::exception&)
    {
        return;
    }
    st2->SetLabel(wxString::FromUTF8("النص المترجم و قد تمّ نسخه في الحافظة أيضا :"));
    // The field's accessible name follows its label; the focus moves there once the text is
    // in, so that a screen reader announces the field and reads the result.
    name_for_screen_readers(tc2, st2->GetLabel());
    tc2->ChangeValue(from_utf8(translated_text));
    // Another engine than Google's reads differently: the field says which one answered.
    const wxString by = engine == EngineKind::Google ? wxString()
                                                     : wxString::FromUTF8("ترجمه محرّك ") +
                                                           wxString::FromUTF8(engine_title(engine));
    if (by.empty())
        tc2->UnsetToolTip();
    else
        tc2->SetToolTip(by);
    describe_for_screen_readers(tc2, by);
    // The focus moves there once the screen reader has taken in the new text, so that it
    // announces the field by its new name and reads the result.
    give_focus_later(tc2, 400);
    if (!wxTheClipboard->Open())
        return;
    const bool copied = wxTheClipboard->SetData(new wxTextDataObject(from_utf8(translated_text)));
    wxTheClipboard->Close();
    if (!copied)
        return;
    tc1->ChangeValue(wxEmptyString);
}

} // namespace vandrel
