#include "programs/SubTitle/Transcframe.h"

#include "actions/subtitle_files.h"
#include "common/text_file.h"
#include "common/texts.h"
#include "formats/cue_batches.h"
#include "formats/language_lists.h"
#include "programs/connectivity.h"
#include "programs/gtk_details.h"
#include "programs/message_boxes.h"
#include "programs/waiting.h"

namespace vandrel
{
namespace
{
void show_notice(const wxString& message)
{
    show_box(message, wxString::FromUTF8("إعــلام"), wxICON_INFORMATION);
}
} // namespace

Transcframe::Transcframe(wxMDIParentFrame* parent, ServiceSettings settings,
                         TranslatorPaths text_lists)
    : ToolWindow(parent, wxString::FromUTF8("ترجمة الشاشة SubTitle")), action_(settings),
      rtl_marks_(settings.subtitles.rtl_marks)
{
    st1 = add_heading(
        wxString::FromUTF8(
            "مرحبا بكم في برنامج 'ترجمة الشاشة'،ضـع رابـط الفـيديـو هـنا ثم إضغط أنتر :"),
        wxPoint(100, 100), 20);
    tc1 = new wxTextCtrl(panel, 2, wxEmptyString, wxPoint(200, 140), wxSize(350, 30),
                         wxTE_MULTILINE | wxTE_PROCESS_ENTER | wxTE_NO_VSCROLL);
    Original_bt =
        new wxButton(panel, wxID_ANY, wxString::FromUTF8("حفظ الترجمة بكل التفاصيل في ملف"),
                     wxPoint(450, 220), wxSize(200, 30));
    Text_bt = new wxButton(panel, wxID_ANY, wxString::FromUTF8("حفظ النص فقط في ملف "),
                           wxPoint(100, 220), wxSize(150, 30));
    fit_label(Original_bt);
    fit_label(Text_bt);
    name_for_screen_readers(tc1, st1->GetLabel());
    tc1->Bind(wxEVT_TEXT_ENTER, &Transcframe::Verify_Links, this);
    Original_bt->Bind(wxEVT_BUTTON, &Transcframe::Original_subtitle, this);
    Text_bt->Bind(wxEVT_BUTTON, &Transcframe::Text_subtitle, this);

    // Below the buttons, clear of every control: the language the dialogue is translated
    // into before it is saved, the label at the right as it reads.
    Dialogue_choice = new wxChoice(panel, wxID_ANY, wxPoint(250, 275), wxSize(190, 30));
    Dialogue_st = new wxStaticText(panel, wxID_ANY, wxString::FromUTF8("ترجمة الحوار إلى:"),
                                   wxPoint(450, 280));
    Dialogue_choice->Append(wxString::FromUTF8("بدون ترجمة"));
    try
    {
        for (const auto& language : read_language_list(text_lists.user_languages))
        {
            Dialogue_choice->Append(from_utf8(language.name));
            dialogue_codes_.push_back(language.code);
        }
    }
    catch (const std::exception&)
    {
        // Without the list, the dialogue is saved as it is.
    }
    Dialogue_choice->SetSelection(0);
    set_right_to_left(Dialogue_st);
    set_right_to_left(Dialogue_choice);
    name_for_screen_readers(Dialogue_choice, Dialogue_st->GetLabel());
    name_labels_for_screen_readers(this);
}

std::optional<FetchedSubtitles> Transcframe::to_export()
{
    FetchedSubtitles kept;
    kept.listing = *transcript_list;
    kept.track = track_;
    kept.transcript = *transcript;
    const int chosen = Dialogue_choice->GetSelection();
    if (chosen <= 0 || static_cast<std::size_t>(chosen) > dialogue_codes_.size())
        return kept;
    FetchOptions options;
    options.translate_to = dialogue_codes_[static_cast<std::size_t>(chosen - 1)];
    try
    {
        return wait_for(this, wxString::FromUTF8("جارٍ ترجمة الحوار…"),
                        [&](const std::atomic<bool>& cancel)
                        {
                            // The site's own translation where it answers, as the command
                            // line gets it; else our service translates the transcript kept.
                            try
                            {
                                return action_.fetch(id, options, &cancel);
                            }
                            catch (const TranscriptError&)
                            {
                                FetchedSubtitles own = kept;
                                own.translations = action_.translate_cues(
                                    kept.transcript, options.translate_to, &cancel);
                                own.translated =
                                    translated_transcript(kept.transcript, own.translations);
                                own.translated_by = TranslatedBy::Service;
                                return own;
                            }
                        });
    }
    catch (const std::exception&)
    {
        show_warning(wxString::FromUTF8("تعذّرت ترجمة الحوار، لم يُحفظ أي ملف"));
        return std::nullopt;
    }
}

void Transcframe::Verify_Links(wxCommandEvent&)
{
    // The event is not skipped: Enter never adds a line break to the field.
    url = to_utf8(tc1->GetValue());
    try
    {
        id = SubtitleFetch::check_link(url);
    }
    catch (const InputError&)
    {
        show_box(wxString::FromUTF8(texts::kBadLink), wxString::FromUTF8("تنـبيـه"));
        return;
    }
    test_connection();
}

void Transcframe::test_connection()
{
    // Any failure of the probe, not only a missing network, warns and ends here.
    if (probe_with_warning(
            this, [this](const std::atomic<bool>& cancel) { return action_.probe(&cancel); },
            wxString::FromUTF8(texts::kOfflineVideo), WarnWhen::AnyFailure) != ProbeResult::Online)
        return;
    get_transcript();
}

void Transcframe::get_transcript()
{
    try
    {
        // Listed and fetched off the interface thread; the window changes only after.
        FetchedSubtitles fetched = wait_for(
            this, wxString::FromUTF8("جارٍ جلب ترجمة الشاشة من يوتيوب…"),
            [&](const std::atomic<bool>& cancel) { return action_.fetch(id, {}, &cancel); });
        transcript_list = std::move(fetched.listing);
        track_ = std::move(fetched.track);
        transcript = std::move(fetched.transcript);
        show_notice(wxString::FromUTF8(
            "هذا الفيديو يحتوي على 'ترجمة شاشة' و يمكنك تحميل ملف الترجمة الآن "));
    }
    catch (const TranscriptError& e)
    {
        // Each refusal by its name: a private video or a block is not a video without
        // subtitles, and another link would not help.
        show_notice(wxString::FromUTF8(failure_text(e.kind())));
    }
    catch (const std::exception&)
    {
        show_notice(wxString::FromUTF8(texts::kNoSubtitles));
    }
}

void Transcframe::save(const wxString& message, const wxString& wildcard,
                       const std::function<std::string(const std::filesystem::path& path)>& render)
{
    const std::optional<std::filesystem::path> path = ask_save_path(this, message, wildcard);
    if (!path || !save_text_file(*path, render(*path)))
        return;
    show_success(wxString::FromUTF8("تمّ حفظ ترجمة الشاشة في الملف المحدد ، بنجاح"));
}

void Transcframe::Original_subtitle(wxCommandEvent&)
{
    if (!transcript)
        return;
    const std::optional<FetchedSubtitles> shown = to_export();
    if (!shown)
        return;
    // A name ending in .srt or .vtt gets a subtitle file that players read; any other the
    // whole transcript as JSON.
    save(wxString::FromUTF8("إحفظ الحوار بكل تفاصيله"), "json(*.json)|*.json|All files (*.*)|*.*",
         [&shown, this](const std::filesystem::path& path)
         { return subtitle_file(*shown, format_for_file_name(path), false, rtl_marks_); });
}

void Transcframe::Text_subtitle(wxCommandEvent&)
{
    if (!transcript)
        return;
    const std::optional<FetchedSubtitles> shown = to_export();
    if (!shown)
        return;
    const std::string text = subtitle_file(*shown, SubtitleFormat::Txt, false, rtl_marks_);
    save(wxString::FromUTF8("إحفظ نص الحوار فقط"), "txt(*.txt)|*.txt|All files (*.*)|*.*",
         [&text](const std::filesystem::path&) { return text; });
}

} // namespace vandrel
