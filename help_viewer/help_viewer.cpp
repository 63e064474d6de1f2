#include "help_viewer/help_viewer.h"

#include "common/text_file.h"
#include "programs/wx_utf8.h"

#include <filesystem>
#include <string_view>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/log.h>

namespace vandrel
{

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
    // The page fills the frame, but a window manager maps the frame at a few pixels first:
    // laid out at that size, the page's scroll bars would get a negative length and GTK would
    // say so on standard error. Such a passing size leaves the page as it was.
    Bind(wxEVT_SIZE,
         [this](wxSizeEvent&)
         {
             const wxSize room = GetClientSize();
             if (room.x >= 64 && room.y >= 64)
                 page->SetSize(room);
         });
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

} // namespace vandrel
