#include "main/frame.h"

#include "main/help.h"
#include "programs/gtk_details.h"

#include "programs/Files/Fframe.h"
#include "programs/SubTitle/Transcframe.h"
#include "programs/Text/Tframe.h"
#include "programs/message_boxes.h"

#include <wx/log.h>
#include <wx/menu.h>
#include <wx/utils.h>

namespace vandrel
{
namespace
{
/// Every tool command makes a new window of its kind, shown and maximised.
template <class Window, class... Args> Window* open_tool(Args&&... args)
{
    auto* window = new Window(std::forward<Args>(args)...);
    window->Show();
    window->Maximize();
    return window;
}
} // namespace

frame::frame(wxWindow* parent, wxWindowID id, const wxString& title, AppConfig config)
    : wxMDIParentFrame(parent, id, title, wxPoint(50, 10), wxSize(800, 600),
                       wxCAPTION | wxSYSTEM_MENU),
      config_(std::move(config))
{
    SetMinSize(wxSize(800, 600));
    SetMaxSize(wxSize(800, 600));

    auto* programs = new wxMenu;
    programs->Append(kFileTranslatorId, wxString::FromUTF8("&مترجم الملفات"), "Program 1");
    programs->Append(kTextTranslatorId, wxString::FromUTF8("&مترجم النصوص"), "Program 2");
    programs->Append(kSubtitleId, wxString::FromUTF8("&ترجمة الشاشة SubTitle"), "Program 3");
    programs->Append(kExitId, wxString::FromUTF8("&خروج"), "Exit");
    auto* help = new wxMenu;
    help->Append(kHelpId, wxString::FromUTF8("&طريقة الإستخدام"), "Help");
    auto* bar = new wxMenuBar;
    bar->Append(programs, wxString::FromUTF8("&البرامج"));
    bar->Append(help, wxString::FromUTF8("&المساعدة "));
    SetMenuBar(bar);
    set_menus_right_to_left(bar);
    // 5000-5003 are the toolkit's stock open, close, new and save: GTK would give them
    // Ctrl+O, Ctrl+W, Ctrl+N and Ctrl+S, and Ctrl+S would end the program.
    remove_stock_shortcuts(this, {kFileTranslatorId, kTextTranslatorId, kSubtitleId, kExitId});
    remove_shortcut_marks(bar, {kFileTranslatorId, kTextTranslatorId, kSubtitleId, kExitId});

    Bind(wxEVT_MENU, &frame::OnFTrans, this, kFileTranslatorId);
    Bind(wxEVT_MENU, &frame::OnTTrans, this, kTextTranslatorId);
    Bind(wxEVT_MENU, &frame::OnTransc, this, kSubtitleId);
    Bind(wxEVT_MENU, &frame::OnExit, this, kExitId);
    Bind(wxEVT_MENU, &frame::OnHelp, this, kHelpId);
}

void frame::OnFTrans(wxCommandEvent&)
{
    open_tool<Fframe>(this, config_.paths.files, config_.services);
}

void frame::OnTTrans(wxCommandEvent&)
{
    open_text_translator();
}

void frame::open_text_translator()
{
    open_tool<Tframe>(this, config_.paths.text, config_.services);
}

void frame::OnTransc(wxCommandEvent&)
{
    open_tool<Transcframe>(this, config_.services, config_.paths.text);
}

void frame::OnHelp(wxCommandEvent&)
{
    open_help(config_.paths.help_file);
}

void frame::OnExit(wxCommandEvent&)
{
    Close(true);
}

void warn_about_settings(const std::string& file, const std::string& reason)
{
    show_warning(wxString::FromUTF8("تعذّر استعمال ملف إعدادات الخدمات، فسيعمل البرنامج "
                                    "بالإعدادات الافتراضية:\n") +
                 from_utf8(file + "\n" + reason));
}

frame* start_main_window(const AppConfig& config)
{
    skip_theme_animations();
    auto* main_window = new frame(nullptr, wxID_ANY, "Vandrel V1.0 ", config);
    // Realized before the first tool window is laid out in it: the toolkit would otherwise
    // lay the page area out at no size when the window manager reports its frame, and GTK
    // complains of a notebook of negative size.
    realize_now(main_window);
    main_window->open_text_translator();
    main_window->Show();
    return main_window;
}

} // namespace vandrel

namespace vandrel
{

frame* start_program(const AppConfig& config, const std::optional<std::string>& settings_error)
{
    if (settings_error)
        warn_about_settings(config.services_file.u8string(), *settings_error);
    return start_main_window(config);
}

} // namespace vandrel
