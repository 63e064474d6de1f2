#include "main/help_viewer.h"

#include "common/text_file.h"
#include "programs/wx_utf8.h"

#include <wx/app.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/process.h>
#include <wx/utils.h>

namespace vandrel
{
namespace
{
/// The desktop's opener, watched: it can start and then find no browser behind it, which
/// it tells only by its exit status. The viewer opens then.
class Opener : public wxProcess
{
public:
    explicit Opener(std::string path) : path_(std::move(path)) {}
    void OnTerminate(int, int status) override
    {
        if (status != 0)
        {
            const std::string path = path_;
            wxTheApp->CallAfter([path] { (new HelpViewer(path))->Show(); });
        }
        delete this;
    }

private:
    std::string path_;
};

/// Starts xdg-open on the page without waiting for it; false when it cannot be started.
bool open_with_desktop(const std::string& path)
{
    wxLogNull quiet; // a failure is handled here; wx would show its own error box
    const wxString program = "xdg-open", page = from_utf8(path);
    const wchar_t* argv[] = {program.wc_str(), page.wc_str(), nullptr};
    auto* opener = new Opener(path);
    if (wxExecute(argv, wxEXEC_ASYNC, opener) > 0)
        return true;
    delete opener;
    return false;
}

BrowserLauncher& launcher()
{
    static BrowserLauncher current = open_with_desktop;
    return current;
}
} // namespace

void set_browser_launcher(BrowserLauncher l)
{
    launcher() = l ? std::move(l) : BrowserLauncher(open_with_desktop);
}

std::string help_page_for_viewer(const std::string& html, const std::string& folder)
{
    std::string out;
    out.reserve(html.size());
    constexpr std::string_view marker = "src=\"";
    std::size_t from = 0;
    for (std::size_t at; (at = html.find(marker, from)) != std::string::npos;)
    {
        const std::size_t value = at + marker.size();
        out.append(html, from, value - from);
        const bool relative =
            html.compare(value, 1, "/") != 0 && html.find("://", value) > html.find('"', value);
        if (relative)
            out += folder + "/";
        from = value;
    }
    out.append(html, from, std::string::npos);
    return out;
}

HelpViewer::HelpViewer(const std::string& path)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("طريقة الإستخدام"), wxDefaultPosition,
              wxSize(820, 640))
{
    SetLayoutDirection(wxLayout_RightToLeft);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    page = new wxHtmlWindow(this);
    page->SetLayoutDirection(wxLayout_RightToLeft);
    std::string html;
    try
    {
        html = read_file(std::filesystem::u8path(path), 4 * 1024 * 1024);
    }
    catch (const std::exception&)
    {
        html = "<html><body><p>" + path + "</p></body></html>";
    }
    // The HTML window reads no charset from the page: hand it the text already decoded.
    wxLogNull quiet;
    page->SetPage(from_utf8(
        help_page_for_viewer(html, std::filesystem::u8path(path).parent_path().u8string())));
}

void open_help(const std::string& path)
{
    if (launcher()(path))
        return;
    (new HelpViewer(path))->Show();
}

} // namespace vandrel
