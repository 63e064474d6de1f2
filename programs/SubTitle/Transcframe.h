#pragma once
/// The subtitle window: a video link in, the video's transcript fetched, then saved whole as
/// JSON or as its spoken text wrapped into long lines.

#include "actions/subtitle_fetch.h"
#include "paths/startup_paths.h"
#include "programs/tool_window.h"

#include <functional>
#include <optional>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace vandrel
{

class Transcframe : public ToolWindow
{
public:
    /// text_lists: the text translator's lists, whose languages the dialogue can be
    /// translated into.
    Transcframe(wxMDIParentFrame* parent, ServiceSettings settings, TranslatorPaths text_lists);

    /// Checks the link in tc1 and, when it is a video link, probes and fetches.
    void Verify_Links(wxCommandEvent& event);
    /// Probes the video site; warns on any failure, fetches on a reply.
    void test_connection();
    /// Lists the video's transcripts and fetches one; tells the user which way it went.
    void get_transcript();
    /// Saves transcript as JSON.
    void Original_subtitle(wxCommandEvent& event);
    /// Saves transcript's spoken text, music cues left out, wrapped into lines of 280.
    void Text_subtitle(wxCommandEvent& event);

    wxStaticText* st1;
    wxTextCtrl* tc1;
    wxButton* Original_bt;
    wxButton* Text_bt;
    /// "ترجمة الحوار إلى:" and its choice: none, or a language of the text translator's list
    /// that both exports translate the transcript into first.
    wxStaticText* Dialogue_st;
    wxChoice* Dialogue_choice;

    std::string url;
    std::string id; ///< the identifier that the link check found in url
    std::optional<TranscriptList> transcript_list;
    std::optional<Transcript> transcript;
    CaptionTrack track_; ///< the track of transcript

private:
    /// The transcript to export: the current one, translated first into the chosen language
    /// behind the wait; nothing, after the failure's box, when the translation fails.
    std::optional<FetchedSubtitles> to_export();
    /// The language codes of Dialogue_choice's entries after the first ("بدون ترجمة").
    std::vector<std::string> dialogue_codes_;
    /// Asks where to save and writes what render makes for that path there; the success box
    /// when it was written.
    void save(const wxString& message, const wxString& wildcard,
              const std::function<std::string(const std::filesystem::path& path)>& render);

    const SubtitleFetch action_;
    const RtlMarks rtl_marks_;
};

} // namespace vandrel
