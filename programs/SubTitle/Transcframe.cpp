#include "programs/SubTitle/Transcframe.h"

#include "common/text_file.h"
#include "net/transcript_client.h"
#include "programs/SubTitle/subtitle_export.h"
#include "programs/SubTitle/video_link.h"
#include "programs/connectivity.h"
#include "programs/message_boxes.h"
#include "programs/texts.h"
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

Transcframe::Transcframe(wxMDIParentFrame* parent, ServiceSettings settings)
    : ToolWindow(parent, wxString::FromUTF8("ترجمة الشاشة SubTitle")),
      settings_(std::move(settings))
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
    tc1->Bind(wxEVT_TEXT_ENTER, &Transcframe::Verify_Links, this);
    Original_bt->Bind(wxEVT_BUTTON, &Transcframe::Original_subtitle, this);
    Text_bt->Bind(wxEVT_BUTTON, &Transcframe::Text_subtitle, this);
}

void Transcframe::Verify_Links(wxCommandEvent&)
{
    // The event is not skipped: Enter never adds a line break to the field.
    url = to_utf8(tc1->GetValue());
    const std::optional<std::string> checked = video_id_from_link(url);
    if (!checked)
    {
        show_box(wxString::FromUTF8(texts::kBadLink), wxString::FromUTF8("تنـبيـه"));
        return;
    }
    id = *checked;
    test_connection();
}

void Transcframe::test_connection()
{
    if (probe_connection(this, settings_.probe.video_site, settings_.probe.timeout_ms) !=
        ProbeResult::Online)
    {
        show_warning(wxString::FromUTF8(texts::kOfflineVideo));
        return;
    }
    get_transcript();
}

void Transcframe::get_transcript()
{
    try
    {
        // Listed and fetched off the interface thread; the window changes only after.
        auto [listing, fetched] =
            wait_for(this, wxString::FromUTF8("جارٍ جلب ترجمة الشاشة من يوتيوب…"),
                     [&](const std::atomic<bool>& cancel)
                     {
                         TranscriptClient client(settings_.transcript);
                         client.set_cancel(&cancel);
                         TranscriptList list = client.list(id);
                         Transcript got = client.fetch(list, default_codes(list));
                         return std::make_pair(std::move(list), std::move(got));
                     });
        transcript_list = std::move(listing);
        transcript = std::move(fetched);
        show_notice(wxString::FromUTF8(
            "هذا الفيديو يحتوي على 'ترجمة شاشة' و يمكنك تحميل ملف الترجمة الآن "));
    }
    catch (const TranscriptError& e)
    {
        // A refusal of the site is not a video without subtitles: another link would only
        // make the block last longer.
        show_notice(wxString::FromUTF8(failure_class(e.kind()) == FailureClass::Blocked
                                           ? texts::kSiteRefuses
                                           : texts::kNoSubtitles));
    }
    catch (const std::exception&)
    {
        show_notice(wxString::FromUTF8(texts::kNoSubtitles));
    }
}

void Transcframe::save(const wxString& message, const wxString& wildcard,
                       const std::function<std::string(const std::string& path)>& render)
{
    const std::optional<std::string> path = ask_save_path(this, message, wildcard);
    if (!path || !save_text_file(*path, render(*path)))
        return;
    show_success(wxString::FromUTF8("تمّ حفظ ترجمة الشاشة في الملف المحدد ، بنجاح"));
}

void Transcframe::Original_subtitle(wxCommandEvent&)
{
    if (!transcript)
        return;
    // A name ending in .srt or .vtt gets a subtitle file that players read; any other the
    // whole transcript as JSON.
    save(wxString::FromUTF8("إحفظ الحوار بكل تفاصيله"), "json(*.json)|*.json|All files (*.*)|*.*",
         [this](const std::string& path) { return export_for_file_name(*transcript, path); });
}

void Transcframe::Text_subtitle(wxCommandEvent&)
{
    if (!transcript)
        return;
    const std::string text = subtitle_plain_text(*transcript);
    save(wxString::FromUTF8("إحفظ نص الحوار فقط"), "txt(*.txt)|*.txt|All files (*.*)|*.*",
         [&text](const std::string&) { return text; });
}

} // namespace vandrel
