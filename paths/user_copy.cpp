#include "paths/user_copy.h"

#include "common/text_file.h"
#include "common/utf8.h"
#include "paths/log.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iconv.h>
#include <langinfo.h>
#include <mutex>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace vandrel
{
namespace
{
/// Guards installing and upgrading the per-user copy against concurrent resolutions.
std::mutex copy_lock;

std::runtime_error system_failure(const std::string& what, const fs::path& path)
{
    return std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

/// Bytes of text in the system's default encoding, as UTF-8.
std::string to_utf8_from_default_encoding(const std::string& bytes, const fs::path& path)
{
    locale_t env = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    const std::string charset = env ? nl_langinfo_l(CODESET, env) : "ANSI_X3.4-1968";
    if (env)
        freelocale(env);
    if (charset == "UTF-8" || charset == "utf8")
    {
        if (!utf8::is_valid(bytes))
            throw std::runtime_error("version file is not valid " + charset + ": " + path.string());
        return bytes;
    }
    iconv_t cd = iconv_open("UTF-8", charset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("unknown system encoding " + charset);
    std::string out(bytes.size() * 4 + 4, '\0');
    char* in_ptr = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    char* out_ptr = out.data();
    std::size_t out_left = out.size();
    const std::size_t rc = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1))
        throw std::runtime_error("version file is not valid " + charset + ": " + path.string());
    out.resize(out.size() - out_left);
    return out;
}

/// Copies one file with its content, permission bits and access and modification times,
/// replacing any file of that name.
void copy_with_times(const fs::path& from, const fs::path& to)
{
    struct stat st;
    if (::stat(from.c_str(), &st) != 0)
        throw system_failure("cannot read", from);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    if (::chmod(to.c_str(), st.st_mode & 07777) != 0)
        throw system_failure("cannot set the permissions of", to);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::utimensat(AT_FDCWD, to.c_str(), times, 0) != 0)
        throw system_failure("cannot set the times of", to);
}

/// The first backup name not taken: name, then name_2, name_3, ...
fs::path free_backup_name(const fs::path& folder, const std::string& name)
{
    fs::path candidate = folder / name;
    for (int n = 2; fs::exists(fs::symlink_status(candidate)); ++n)
        candidate = folder / (name + "_" + std::to_string(n));
    return candidate;
}
} // namespace

std::string read_version(const fs::path& file)
{
    // A version file is a few bytes; more is not one.
    const std::string bytes = read_file(file, 4096);
    return std::string(utf8::trim(to_utf8_from_default_encoding(bytes, file)));
}

bool version_before(const std::string& user, const std::string& current)
{
    // Byte order of UTF-8 is code point order; a prefix sorts first.
    return user < current;
}

namespace
{
/// Copies every regular file of the shipped tree into the copy, then the version file.
void copy_tree(const fs::path& shipped, const fs::path& user_data_folder, bool upgrading)
{
    const fs::path resources = user_data_folder / "ressources";
    for (const auto& entry : fs::recursive_directory_iterator(shipped))
    {
        if (!entry.is_regular_file())
            continue;
        const fs::path item = entry.path();
        const fs::path dest = resources / fs::relative(item, shipped);
        fs::create_directories(dest.parent_path());
        copy_with_times(item, dest);
        log_info(upgrading ? "Mis à jour: " + dest.string()
                           : "Copié: " + item.string() + " -> " + dest.string());
    }
    // Written last: a copy that breaks off is taken up again at the next start.
    copy_with_times(shipped / "version.txt", user_data_folder / "version.txt");
}
} // namespace

void install_or_upgrade(const fs::path& shipped, const fs::path& user_data_folder)
{
    std::lock_guard<std::mutex> lock(copy_lock);
    const fs::path version_file_source = shipped / "version.txt";
    const fs::path version_file_user = user_data_folder / "version.txt";
    if (!fs::exists(version_file_user))
    {
        log_info("Première exécution - Installation des fichiers");
        fs::create_directories(user_data_folder / "ressources");
        copy_tree(shipped, user_data_folder, false);
        return;
    }
    const std::string current = read_version(version_file_source);
    const std::string user = read_version(version_file_user);
    if (!version_before(user, current))
        return;
    log_info("Mise à jour de " + user + " vers " + current);
    // A separator in the version text would name a folder elsewhere.
    std::string name = "Vandrel_Datas_backup_" + user;
    for (char& c : name)
        if (c == '/' || c == '\\')
            c = '_';
    const fs::path backup_folder = free_backup_name(user_data_folder.parent_path(), name);
    fs::rename(user_data_folder, backup_folder);
    log_info("Backup créé: " + backup_folder.string());
    fs::create_directories(user_data_folder / "ressources");
    copy_tree(shipped, user_data_folder, true);
}

} // namespace vandrel
