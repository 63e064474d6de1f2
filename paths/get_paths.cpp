/*
 * Turns relative resource paths into full paths under a root chosen once per process.
 * process_resolver looks at where the running program lies. A program in <prefix>/bin with
 * <prefix>/share/vandrel/ressources beside it gets the packaged resolver, which roots paths in the
 * home folder's Vandrel_Datas and brings that copy up to date on every resolution. Otherwise the
 * development resolver roots them in the source tree. path_manager is the entry point that logs
 * failures.
 */
#include "paths/get_paths.h"

#include "paths/log.h"
#include "paths/user_copy.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vandrel
{

PathResolver PathResolver::development(fs::path root)
{
    PathResolver r;
    r.root_ = std::move(root);
    return r;
}

PathResolver PathResolver::packaged(fs::path shipped_resources, fs::path home)
{
    PathResolver r;
    r.packaged_ = true;
    r.shipped_ = std::move(shipped_resources);
    r.root_ = std::move(home) / "Vandrel_Datas";
    return r;
}

fs::path PathResolver::resolve(std::string_view relative_path)
{
    // With root /home/u/Vandrel_Datas, "ressources/help/help.htm" becomes
    // /home/u/Vandrel_Datas/ressources/help/help.htm.
    const fs::path destination = root_ / fs::path(std::string(relative_path));
    if (!packaged_)
        return destination;
    // This runs on every packaged resolution, before the caller gets a path; install_or_upgrade
    // returns without copying when the user's version is not older.
    install_or_upgrade(shipped_, root_);
    fs::create_directories(destination.parent_path());
    return destination;
}

fs::path development_root()
{
    // __FILE__ is the path of this source recorded at compile time; two parents up from
    // paths/get_paths.cpp is the tree root.
    return fs::path(__FILE__).parent_path().parent_path();
}

fs::path shipped_resources_beside(const fs::path& exe)
{
    const fs::path bin = exe.parent_path();
    // A program outside a folder named bin counts as the development layout.
    if (bin.filename() != "bin")
        return {};
    fs::path shipped = bin.parent_path() / "share" / "vandrel" / "ressources";
    std::error_code ec;
    // The error_code overload keeps a failing check from throwing; it then reads as no shipped
    // folder.
    return fs::is_directory(shipped, ec) ? shipped : fs::path();
}

fs::path running_program()
{
    std::error_code ec;
    // /proc/self/exe is the Linux link to the running program; an empty result selects the
    // development layout.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

fs::path help_viewer_beside(const fs::path& exe)
{
    constexpr const char* kViewer = "vandrel-help-viewer";
    const fs::path folder = exe.parent_path();
    std::error_code ec;
    // A candidate must be a regular file and executable by this user; the build folder is tried
    // before libexec.
    for (const fs::path& candidate :
         {folder / kViewer, folder.parent_path() / "libexec" / "vandrel" / kViewer})
        if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    return {};
}

fs::path home_folder()
{
    // An unset or empty HOME falls back to the password database, then to the current folder.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return fs::current_path();
}

PathResolver& process_resolver()
{
    // The function-local static is built once, on the first call, so the layout stays fixed for
    // the whole process.
    static PathResolver resolver = []
    {
        const fs::path exe = running_program();
        const fs::path shipped = exe.empty() ? fs::path() : shipped_resources_beside(exe);
        if (shipped.empty())
            return PathResolver::development(development_root());
        return PathResolver::packaged(shipped, home_folder());
    }();
    return resolver;
}

std::string resolve_logged(PathResolver& resolver, std::string_view relative_path)
{
    try
    {
        return resolver.resolve(relative_path).string();
    }
    catch (const std::exception& e)
    {
        log_error(std::string("Erreur dans path_manager: ") + e.what());
        throw;
    }
}

std::string path_manager(std::string_view relative_path)
{
    return resolve_logged(process_resolver(), relative_path);
}

} // namespace vandrel
