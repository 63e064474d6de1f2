#pragma once
/// Resolution of resource paths ("ressources/...") into full paths, in the development layout
/// (the source tree) or the packaged layout (a per-user copy in the home folder).

#include <filesystem>
#include <string>
#include <string_view>

namespace vandrel
{

/// Turns relative resource paths into full paths under one resource root.
class PathResolver
{
public:
    /// Development layout: resources read and written in place under root.
    static PathResolver development(std::filesystem::path root);
    /// Packaged layout: shipped resources only read; the per-user copy lives in
    /// home/"Vandrel_Datas" and is installed or upgraded on resolution.
    static PathResolver packaged(std::filesystem::path shipped_resources,
                                 std::filesystem::path home);

    /// Full path of a relative resource path; throws std::exception on failure.
    std::filesystem::path resolve(std::string_view relative_path);

private:
    PathResolver() = default;

    bool packaged_ = false;
    std::filesystem::path root_;    // resource root: source tree or user_data_folder
    std::filesystem::path shipped_; // packaged only: the shipped resources folder
};

/// The source tree that holds paths/ and ressources/: two levels above this file.
std::filesystem::path development_root();

/// If exe is <prefix>/bin/vandrel beside <prefix>/share/vandrel/ressources, that folder.
std::filesystem::path shipped_resources_beside(const std::filesystem::path& exe);

/// The running program's file; empty when the platform does not tell it.
std::filesystem::path running_program();

/// The help viewer's program for the program exe: beside it (a build folder), else in
/// <prefix>/libexec/vandrel when exe is <prefix>/bin/vandrel; empty when neither holds it.
std::filesystem::path help_viewer_beside(const std::filesystem::path& exe);

/// The user's home folder, asked of the platform.
std::filesystem::path home_folder();

/// The resolver of this process, chosen from where the running program lies.
PathResolver& process_resolver();

/// Resolves through resolver; logs "Erreur dans path_manager: {e}" and rethrows on failure.
std::string resolve_logged(PathResolver& resolver, std::string_view relative_path);

/// Resolves through the process resolver; logs "Erreur dans path_manager: {e}" and rethrows
/// on failure.
std::string path_manager(std::string_view relative_path);

} // namespace vandrel
