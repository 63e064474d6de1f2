#include "paths/get_paths.h"

#include "paths/log.h"

#include <cstdlib>
#include <system_error>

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
    const fs::path destination = root_ / fs::path(std::string(relative_path));
    if (!packaged_)
        return destination;
    install_or_upgrade();
    fs::create_directories(destination.parent_path());
    return destination;
}

void PathResolver::install_or_upgrade() {}

fs::path development_root()
{
    return fs::path(__FILE__).parent_path().parent_path();
}

fs::path shipped_resources_beside(const fs::path& exe)
{
    const fs::path bin = exe.parent_path();
    if (bin.filename() != "bin")
        return {};
    fs::path shipped = bin.parent_path() / "share" / "vandrel" / "ressources";
    std::error_code ec;
    return fs::is_directory(shipped, ec) ? shipped : fs::path();
}

PathResolver& process_resolver()
{
    static PathResolver resolver = []
    {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        const fs::path shipped = ec ? fs::path() : shipped_resources_beside(exe);
        if (shipped.empty())
            return PathResolver::development(development_root());
        const char* home = std::getenv("HOME");
        return PathResolver::packaged(shipped, home ? fs::path(home) : fs::current_path());
    }();
    return resolver;
}

std::string path_manager(std::string_view relative_path)
{
    try
    {
        return process_resolver().resolve(relative_path).string();
    }
    catch (const std::exception& e)
    {
        log_error(std::string("Erreur dans path_manager: ") + e.what());
        throw;
    }
}

} // namespace vandrel
