/*
 * Window of the file translator. The user picks a file, which is read, checked and followed by a
 * probe of the service. On translate the file is read and probed again, translated through
 * FileTranslation, and saved where the user says. A .srt or .vtt file is parsed into cues and
 * translated cue by cue, so the result keeps its subtitle format; any other file is translated as
 * a whole. Every failure shows a warning or ends quietly, and nothing is saved.
 */
#include "programs/Files/Fframe.h"

#include "common/text_file.h"
#include "common/texts.h"
#include "programs/gtk_details.h"
#include "programs/message_boxes.h"

#include <wx/filedlg.h>

namespace vandrel
{

Fframe::Fframe(wxMDIParentFrame* parent, TranslatorPaths paths, ServiceSettings settings)
    : TranslatorWindow(parent, wxString::FromUTF8("مترجم الملفات"), std::move(paths),
                       std::move(settings))
{
    Lang_st = add_heading(
        wxString::FromUTF8(
            " مرحبا بكم في برنامج 'مترجم الملفات' ، إختر اللغة التي تودون ترجمة ملفكم إليها :"),
        wxPoint(150, 20));
    // The language list is created under the heading; load_at_creation runs only after both
    // buttons are bound.
    create_language_list(Lang_st);
    Browse_bt = new wxButton(panel, wxID_ANY, wxString::FromUTF8("إختر الملف المراد ترجمته"),
                             wxPoint(500, 200), wxSize(200, 30));
    Translate_bt =
        new wxButton(panel, wxID_ANY, wxString::FromUTF8("ترجم النص و إحفظه في ملف جديد"),
                     wxPoint(50, 200), wxSize(200, 30));
    fit_label(Browse_bt);
    fit_label(Translate_bt);
    Browse_bt->Bind(wxEVT_BUTTON, &Fframe::OpenFile, this);
    Translate_bt->Bind(wxEVT_BUTTON, &Fframe::onTranslate, this);
    load_at_creation();
    name_labels_for_screen_readers(this);
}

ProbeResult Fframe::test_connection()
{
    // probe_with_warning supplies the cancel flag and shows kOfflineFiles when the service cannot
    // be reached.
    return probe_with_warning(
        this, [this](const std::atomic<bool>& cancel) { return action_.probe(&cancel); },
        wxString::FromUTF8(texts::kOfflineFiles));
}

bool Fframe::readFile()
{
    const wxString unreadable = wxString::FromUTF8(texts::kFileUnreadable);
    // With no file chosen yet, the user sees the same warning as for an unreadable file.
    if (!InFile)
    {
        show_warning(unreadable);
        return false;
    }
    try
    {
        text = action_.read(*InFile);
        // Cues are cleared before each read, so a text file chosen after a subtitle file is not
        // translated as subtitles.
        cues.reset();
        if (const std::optional<SubtitleSyntax> syntax = subtitle_syntax(*InFile))
            cues = FileTranslation::parse_subtitles(text, *syntax);
    }
    catch (const InputError& e)
    {
        // Only TooLong has its own message; every other InputError reads as unreadable.
        show_warning(e.kind() == InputFailure::TooLong ? wxString::FromUTF8(texts::kFileTooLong)
                                                       : unreadable);
        return false;
    }
    // A probe that fails for another reason than the network ends in the reading's guard.
    if (test_connection() == ProbeResult::OtherFailure)
    {
        show_warning(unreadable);
        return false;
    }
    return true;
}

void Fframe::OpenFile(wxCommandEvent&)
{
    // A cancelled dialog keeps the earlier choice, which is read again, or warned about when there
    // is none.
    if (const auto chosen = ask_open_path(this, wxString::FromUTF8("إختر الملف ")))
        InFile = *chosen;
    readFile();
}

void Fframe::onTranslate(wxCommandEvent&)
{
    // The file is read and probed again here, so the text translated is the file as it is now.
    if (!readFile())
        return;
    const std::optional<std::string> code = selected_code();
    if (!code)
        return;
    // The stored code is what the translation lambda reads.
    SelectedCode = *code;
    try
    {
        translated_text = translate(
            [&](const std::atomic<bool>& cancel)
            {
                if (cues)
                    return action_.translate_subtitles(*cues, SelectedCode, false, &cancel).bytes;
                return action_.translate(text, SelectedCode, &cancel);
            });
    }
    catch (const std::exception&)
    {
        // Nothing is saved when the translation throws.
        return;
    }
    // A subtitle file is saved in its own format, any other as text.
    const char* wildcard = !cues ? "txt(*.txt)|*.txt|All files (*.*)|*.*"
                           : cues->syntax == SubtitleSyntax::SubRip
                               ? "srt(*.srt)|*.srt|All files (*.*)|*.*"
                               : "vtt(*.vtt)|*.vtt|All files (*.*)|*.*";
    const std::optional<std::filesystem::path> path =
        ask_save_path(this, wxString::FromUTF8("أحفظ الملف المترجم"), wildcard);
    // No success message is shown when the save dialog is cancelled or the write fails.
    if (!path || !save_text_file(*path, translated_text))
        return;
    show_success(wxString::FromUTF8("تمّت ترجمة الملف و حفظه في الملف الذي حددتموه ، بنجاح"));
}

} // namespace vandrel
