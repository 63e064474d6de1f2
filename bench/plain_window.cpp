// The window that Vandrel shows at start-up, built from plain wxWidgets calls and nothing of
// Vandrel's: the main window with its two menus and, maximised in it, the text translator's
// page with its heading, its list of the shipped languages, two labels and two text fields.
// It tells how much of the start-up is the toolkit drawing that content.
//
//   plain_window LANGUAGE_LIST_FILE

#include <fstream>
#include <nlohmann/json.hpp>
#include <wx/app.h>
#include <wx/listbox.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

wxString u(const char* text)
{
    return wxString::FromUTF8(text);
}

class PlainApp : public wxApp
{
public:
    bool OnInit() override
    {
        auto* main = new wxMDIParentFrame(nullptr, wxID_ANY, "Plain window", wxPoint(50, 10),
                                          wxSize(800, 600), wxCAPTION | wxSYSTEM_MENU);
        auto* programs = new wxMenu;
        programs->Append(5000, u("&مترجم الملفات"), "Program 1");
        programs->Append(5001, u("&مترجم النصوص"), "Program 2");
        programs->Append(5002, u("&ترجمة الشاشة SubTitle"), "Program 3");
        programs->Append(5003, u("&خروج"), "Exit");
        auto* help = new wxMenu;
        help->Append(6000, u("&طريقة الإستخدام"), "Help");
        auto* bar = new wxMenuBar;
        bar->Append(programs, u("&البرامج"));
        bar->Append(help, u("&المساعدة "));
        main->SetMenuBar(bar);

        auto* page = new wxMDIChildFrame(main, wxID_ANY, u("مترجم النصوص"), wxPoint(0, 0),
                                         wxSize(900, 600), wxCAPTION | wxSYSTEM_MENU);
        page->SetBackgroundColour(wxColour("CADET BLUE"));
        auto* panel = new wxPanel(page);
        auto* heading = new wxStaticText(
            panel, wxID_ANY,
            u("مرحبا بكم في برنامج 'مترجم النصوص'، إختر اللغة التي تودون ترجمة نصكم إليها :"),
            wxPoint(130, 20));
        heading->SetFont(wxFont(wxFontInfo(16).FaceName("Noto Naskh Arabic").Bold()));
        auto* list = new wxListBox(panel, wxID_ANY, wxPoint(350, 58), wxSize(100, 131));
        list->SetBackgroundColour(wxColour("WHITE"));
        std::ifstream file(argc > 1 ? argv[1].ToStdString() : std::string());
        const nlohmann::ordered_json languages =
            nlohmann::ordered_json::parse(file, nullptr, false);
        if (languages.is_object())
            for (const auto& entry : languages.items())
                list->Append(wxString::FromUTF8(entry.key()));
        list->SetSelection(0);
        new wxStaticText(panel, wxID_ANY, u("أكتب هنا النص المراد ترجمته ثم إضغط أنتر : "),
                         wxPoint(500, 200));
        new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxPoint(430, 220), wxSize(280, 250),
                       wxTE_MULTILINE | wxVSCROLL | wxTE_PROCESS_ENTER);
        new wxStaticText(panel, wxID_ANY, u("هنا سيتمّ عرض النص المترجم :"), wxPoint(100, 200));
        new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxPoint(50, 220), wxSize(280, 250),
                       wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL);
        page->Show();
        page->Maximize();
        main->Show();
        return true;
    }
};

} // namespace

wxIMPLEMENT_APP(PlainApp);
